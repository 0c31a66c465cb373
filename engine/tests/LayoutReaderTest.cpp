/*
 * Checks how LayoutReader turns JSON files into widget trees, and what can then be done with such
 * a tree: finding widgets by name or tag, cloning, resizing and playing named actions. Most tests
 * go through read(), which writes the JSON to dialog.json and loads it, so the log lines and
 * LayoutActions refer to that name. A problem anywhere in a file gives null for the whole tree and
 * a log line that names the file and the fault. The action test also needs a running scene,
 * because actions advance with the frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetsTest.h"
#include "LogCapture.h"
#include "TestImages.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutActions.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::testing::TestImages;

// Shared by the reading, cloning and texture tests, so a change here touches the expectations of
// each. Several pictures it names, such as ok_on.png and digits.png, are not written by SetUp(); a
// missing picture must not stop the tree from being built.
const char* const kDialog = R"({
  "kind": "Panel", "name": "root", "size": [400, 300], "position": [10, 20], "anchor": [0, 0],
  "children": [
    {"kind": "Button", "name": "ok", "tag": 7, "normal": "ok.png", "pressed": "ok_on.png",
     "text": "OK", "font": "f.ttf", "fontSize": 30, "position": [200, 50], "idlePulse": true,
     "closeButton": true, "pressedZoom": false,
     "children": [{"kind": "Text", "name": "price", "text": "12", "z": 3}]},
    {"kind": "ImageView", "name": "icon", "image": "icon.png", "scale": 2, "rotation": 45},
    {"kind": "Text", "name": "title", "text": "Hello", "font": "f.ttf", "fontSize": 10, "visible": false},
    {"kind": "Text", "name": "note", "text": "Hi", "size": [90, 40], "hAlign": "center", "vAlign": "bottom"},
    {"kind": "TextAtlas", "name": "digits", "text": "42",
     "atlas": {"charMap": "digits.png", "itemWidth": 12, "itemHeight": 20, "startChar": "0"}},
    {"kind": "LoadingBar", "name": "bar", "texture": "bar.png", "percent": 25},
    {"kind": "CheckBox", "name": "box", "background": "b.png", "cross": "c.png", "selected": true},
    {"kind": "TextField", "name": "field", "placeholder": "name", "text": "Ann", "touchEnabled": false,
     "bright": false, "focused": true, "opacity": 100}
  ]
})";

class LayoutReaderTest : public engine::testing::AssetsTest {
protected:
    // These picture sizes come back as expected widget sizes, since the button, icon and bar have
    // no "size" in the JSON.
    void SetUp() override {
        AssetsTest::SetUp();
        TestImages::write(assets.file("ok.png"), TestImages::png(80, 40));
        TestImages::write(assets.file("icon.png"), TestImages::png(16, 16));
        TestImages::write(assets.file("bar.png"), TestImages::png(200, 10));
    }
    // Each call overwrites dialog.json, so the tree it returns is also the latest one for that
    // name, which decides where a layout's actions play. Gives null when the layout is refused.
    Widget* read(const std::string& json) {
        TestImages::writeText(assets.file("dialog.json"), json);
        return LayoutReader::widgetFromJsonFile("dialog.json");
    }
};

TEST_F(LayoutReaderTest, ReadsEveryKindWithItsProperties) {
    Widget* root = read(kDialog);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(400, 300));
    EXPECT_EQ(root->getPosition(), Vec2(10, 20));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    // The JSON gives the root no tag, and -1 stands for none.
    EXPECT_EQ(root->getTag(), -1);

    auto* ok = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 7);
    // Taken from ok.png, as the JSON sets no size.
    EXPECT_EQ(ok->getContentSize(), Size(80, 40));
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(ok->getTitleRenderer()->getFontSize(), 30.f);
    EXPECT_TRUE(ok->isIdlePulseEnabled());
    EXPECT_TRUE(ok->isCloseButton());
    EXPECT_FALSE(ok->isPressedActionEnabled());
    // Nothing in the JSON turns touch on; a button has it by default.
    EXPECT_TRUE(ok->isTouchEnabled());
    // Searching from the button, not the root, shows that the text became its child.
    auto* price = dynamic_cast<Text*>(Helper::seekWidgetByName(ok, "price"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getLocalZOrder(), 3);

    auto* icon = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "icon"));
    ASSERT_NE(icon, nullptr);
    // Scaling leaves the content size alone: it stays the picture's 16 x 16, while the single
    // number 2 sets both axes.
    EXPECT_EQ(icon->getContentSize(), Size(16, 16));
    EXPECT_FLOAT_EQ(icon->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(icon->getScaleY(), 2.f);
    EXPECT_FLOAT_EQ(icon->getRotation(), 45.f);

    auto* title = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getContentSize(), Size(30, 12));  // 5 x 0.6 x 10 by 1.2 x 10
    // The title names no alignment, so it shows the defaults that the note below replaces.
    EXPECT_EQ(title->getLabel()->getHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(title->getLabel()->getVerticalAlignment(), TextVAlignment::Top);
    auto* note = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "note"));
    ASSERT_NE(note, nullptr);
    // For a text, "size" becomes the label's wrapping box.
    EXPECT_EQ(note->getLabel()->getDimensions(), Size(90, 40));
    // Kept when the font changes, as the label is made again.
    note->setFontSize(12.f);
    EXPECT_EQ(note->getLabel()->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(note->getLabel()->getVerticalAlignment(), TextVAlignment::Bottom);

    auto* digits = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "digits"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getStringValue(), "42");
    // Two digits in cells of 12 x 20 make 24 x 20, computed from the JSON alone because digits.png
    // does not exist here.
    EXPECT_EQ(digits->getContentSize(), Size(24, 20));

    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25.f);
    // A quarter-full bar still has its full size; the percentage changes what is drawn, not the
    // widget.
    EXPECT_EQ(bar->getContentSize(), Size(200, 10));

    auto* box = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());

    auto* field = dynamic_cast<TextField*>(Helper::seekWidgetByName(root, "field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Ann");
    EXPECT_EQ(field->getPlaceHolder(), "name");
    EXPECT_FALSE(field->isTouchEnabled());
    EXPECT_FALSE(field->isBright());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->getOpacity(), 100);
}

// Each entry pairs a layout with a piece of the expected log line. Several faults sit in a child,
// and the root is null all the same, so a caller never gets a partial tree.
TEST_F(LayoutReaderTest, BadFilesGiveNullAndNameTheFileAndTheProblem) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // The number cases sit just outside or far beyond the range of int: 2147483648 is one above
    // its maximum, -2147483649 one below its minimum, and 1e999 is too large even for a double.
    // Converting such values unchecked would be undefined behaviour. Other values fit an int but
    // not their field, such as a maxLength of -3 or an itemWidth of 0.
    const Case cases[] = {
        {"{\"kind\": \"Panel\", ", "malformed JSON"},
        {"[1, 2]", "a widget must be a JSON object"},
        {"{\"name\": \"x\"}", "without a \"kind\""},
        {"{\"kind\": \"Slider\"}", "unknown widget kind \"Slider\""},
        {"{\"kind\": \"Panel\", \"children\": [{\"kind\": \"Text\", \"name\": \"t\", \"tag\": \"3\"}]}",
         "Text 't': \"tag\" must be a number"},
        {"{\"kind\": \"Panel\", \"position\": [1]}", "\"position\" must be [number, number]"},
        {"{\"kind\": \"Panel\", \"children\": {}}", "\"children\" must be an array"},
        {"{\"kind\": \"TextAtlas\"}", "needs an \"atlas\" object"},
        {"{\"kind\": \"TextAtlas\", \"atlas\": {\"charMap\": \"d.png\", \"itemWidth\": 0, \"itemHeight\": 2}}",
         "atlas cells must be positive"},
        // Numbers that do not fit their field.
        {"{\"kind\": \"Panel\", \"tag\": 2147483648}", "\"tag\" must be a whole number in"},
        {"{\"kind\": \"Panel\", \"tag\": -1e300}", "\"tag\" must be a whole number in"},
        {"{\"kind\": \"Panel\", \"z\": 1e999}", "\"z\" must be a whole number in"},
        {"{\"kind\": \"Panel\", \"children\": [{\"kind\": \"Panel\", \"z\": -2147483649}]}",
         "\"z\" must be a whole number in"},
        {"{\"kind\": \"TextField\", \"maxLength\": 1e20}", "\"maxLength\" must be a whole number in"},
        {"{\"kind\": \"TextField\", \"maxLength\": -3}", "\"maxLength\" must be a whole number in"},
        {"{\"kind\": \"TextAtlas\", \"atlas\": {\"charMap\": \"d.png\", \"itemWidth\": 4e9, \"itemHeight\": 2}}",
         "\"itemWidth\" must be a whole number in"},
        {"{\"kind\": \"TextAtlas\", \"atlas\": {\"charMap\": \"d.png\", \"itemWidth\": 2, \"itemHeight\": -1e19}}",
         "\"itemHeight\" must be a whole number in"},
        {"{\"kind\": \"ImageView\", \"capInsets\": [1, 2, 3]}", "\"capInsets\" must be [x, y, width, height]"},
        {"{\"kind\": \"ImageView\", \"capInsets\": [1, -2, 3, 4]}", "\"capInsets\" must be [x, y, width, height]"},
        {"{\"kind\": \"ImageView\", \"scale9\": 1}", "\"scale9\" must be true or false"},
        {"{\"kind\": \"Text\", \"hAlign\": \"middle\"}", "\"hAlign\" must be \"left\", \"center\" or \"right\""},
        {"{\"kind\": \"Text\", \"vAlign\": 2}", "\"vAlign\" must be a text"},
    };
    for (const Case& c : cases) {
        // Created before read() so that it catches the loading messages, and renewed for each case
        // so that an earlier line cannot match.
        engine::testing::LogCapture log;
        EXPECT_EQ(read(c.json), nullptr) << c.json;
        EXPECT_TRUE(log.contains("layout 'dialog.json'")) << c.json;
        EXPECT_TRUE(log.contains(c.problem)) << c.json;
    }
}

TEST_F(LayoutReaderTest, WholeNumberFieldsKeepTheirExtremesAndCutFractions) {
    // The extremes that fit are kept; a fraction is cut toward zero.
    engine::ui::Widget* widget = read("{\"kind\": \"Panel\", \"tag\": 2147483647, \"z\": -2147483648.5}");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getTag(), 2147483647);
    // The fraction is cut before the limit counts: -2147483648.5 lies below the minimum but
    // becomes exactly the minimum. The LL suffix is needed because 2147483648 does not fit an int
    // before the sign is applied.
    EXPECT_EQ(widget->getLocalZOrder(), -2147483648LL);
}

TEST_F(LayoutReaderTest, MissingFileGivesNullAndALogLine) {
    engine::testing::LogCapture log;
    EXPECT_EQ(LayoutReader::widgetFromJsonFile("nowhere.json"), nullptr);
    EXPECT_TRUE(log.contains("layout 'nowhere.json': file not found"));
}

TEST_F(LayoutReaderTest, LookupIsDepthFirstRootIncludedFirstMatchInChildOrder) {
    // Two panels share a name and a tag. One is nested in "b", which the file lists first; the
    // other is a direct child of the root with z -1. Depth-first search in file order would find
    // the nested one.
    Widget* root = read(R"({"kind": "Panel", "name": "a", "tag": 1, "children": [
        {"kind": "Panel", "name": "b", "tag": 2, "children": [{"kind": "Panel", "name": "dup", "tag": 5}]},
        {"kind": "Panel", "name": "dup", "tag": 5, "z": -1}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "a"), root);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 1), root);
    // The z -1 panel comes first in child order.
    Widget* dup = Helper::seekWidgetByName(root, "dup");
    ASSERT_NE(dup, nullptr);
    // Both candidates have the same name, so the parent tells which one was found.
    EXPECT_EQ(dup->getParent(), root);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 5), dup);
    EXPECT_EQ(Helper::seekWidgetByName(root, "missing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 99), nullptr);
    // A null root is a valid question with the answer null, so callers may pass on a failed load.
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "a"), nullptr);
}

TEST_F(LayoutReaderTest, CloneCopiesTheSubtree) {
    Widget* root = read(kDialog);
    ASSERT_NE(root, nullptr);
    Widget* copy = root->clone();
    ASSERT_NE(copy, nullptr);
    auto* ok = dynamic_cast<Button*>(Helper::seekWidgetByName(copy, "ok"));
    ASSERT_NE(ok, nullptr);
    // The copy must hold its own button; a shared one could not have two parents.
    EXPECT_NE(ok, Helper::seekWidgetByName(root, "ok"));
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getNormalTextureName(), "ok.png");
    EXPECT_TRUE(ok->isCloseButton());
    // The price sits two levels down, so the clone has to copy children of children as well.
    EXPECT_NE(Helper::seekWidgetByName(ok, "price"), nullptr);
    auto* field = dynamic_cast<TextField*>(Helper::seekWidgetByName(copy, "field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Ann");
    // State that differs from the default has to be copied, not just text and pictures.
    EXPECT_FALSE(field->isBright());
    auto* digits = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(copy, "digits"));
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getStringValue(), "42");
}

TEST_F(LayoutReaderTest, AScrollViewHoldsItsChildrenInItsContainer) {
    Widget* root = read(R"({"kind": "ScrollView", "size": [100, 100], "innerSize": [100, 400],
        "direction": "horizontal", "bounce": false, "children": [{"kind": "Panel", "name": "row"}]})");
    auto* view = dynamic_cast<ScrollView*>(root);
    ASSERT_NE(view, nullptr);
    // "innerSize" sets the container, while "size" sets the visible window, so the content here is
    // four times as high as the view.
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(100, 400));
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::Horizontal);
    EXPECT_FALSE(view->isBounceable());
    ASSERT_NE(Helper::seekWidgetByName(root, "row"), nullptr);
    // Children named in the JSON go into the container, so that they move when it scrolls. Lookup
    // by name still reaches them from the view.
    EXPECT_EQ(Helper::seekWidgetByName(root, "row")->getParent(), view->getContainer());
    auto* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    // The new view makes a container of its own. Copying the source's container as an ordinary
    // child would leave two of them, so its content is moved across instead, which the parent
    // check on "row" confirms.
    EXPECT_EQ(copy->getChildrenCount(), 1u) << "only its own container";
    EXPECT_EQ(copy->getContainer()->getContentSize(), Size(100, 400));
    ASSERT_NE(Helper::seekWidgetByName(copy, "row"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(copy, "row")->getParent(), copy->getContainer());
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::Horizontal);
    // An unknown direction refuses the whole layout; there is no fallback to a default.
    EXPECT_EQ(read(R"({"kind": "ScrollView", "direction": "up"})"), nullptr);
}

TEST_F(LayoutReaderTest, ImageViewRemovesItsPictureAndLoadingBarClamps) {
    Widget* root = read(kDialog);
    ASSERT_NE(root, nullptr);
    auto* icon = static_cast<ImageView*>(Helper::seekWidgetByName(root, "icon"));
    icon->removeTexture();
    // The renderer stays in place but is hidden, so the widget can still be asked for it.
    EXPECT_FALSE(icon->getVirtualRenderer()->isVisible());
    EXPECT_EQ(icon->getTextureName(), "");
    auto* bar = static_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar"));
    bar->setPercent(150.f);
    // Values outside 0 to 100 are pulled to the nearest limit before they are stored.
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    bar->setPercent(-3.f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
    bar->setPercent(50.f);
    // The bar shows part of its picture instead of squeezing it: half of 200 is a texture strip
    // 100 wide.
    EXPECT_FLOAT_EQ(static_cast<Sprite*>(bar->getVirtualRenderer())->getTextureRect().size.width, 100.f);
    auto* digits = static_cast<TextAtlas*>(Helper::seekWidgetByName(root, "digits"));
    digits->setStringValue("12345");
    // The size follows the text at once, 5 x 12 = 60.
    EXPECT_EQ(digits->getContentSize(), Size(60, 20));
}

// A nine-sliced frame keeps its picture and draws it at the widget's size, now and after a resize
// or a clone; switched off, the picture is stretched again.
TEST_F(LayoutReaderTest, ANineSlicedImageViewDrawsItsPictureAtItsSize) {
    TestImages::write(assets.file("frame.png"), TestImages::png(30, 30));
    Widget* root = read(R"({"kind": "Panel", "children": [{"kind": "ImageView", "name": "frame", "image": "frame.png",
        "scale9": true, "capInsets": [10, 10, 10, 10], "size": [200, 120]}]})");
    ASSERT_NE(root, nullptr);
    auto* frame = static_cast<ImageView*>(Helper::seekWidgetByName(root, "frame"));
    // Held by a RefPtr because the copy has no parent to keep it alive. It is taken before the
    // resize below, so both views are compared at 200 x 120.
    RefPtr<Widget> copy(frame->clone());
    for (ImageView* view : {frame, static_cast<ImageView*>(copy.get())}) {
        ASSERT_TRUE(view->isScale9Enabled());
        auto* sprite = dynamic_cast<Scale9Sprite*>(view->getVirtualRenderer());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getCapInsets(), Rect(10, 10, 10, 10));
        // The texture area stays the whole 30 x 30 picture while the sprite takes the widget's
        // size. A scale of 1 shows that the slices do the stretching; scaling the node would
        // distort the corners.
        EXPECT_EQ(sprite->getTextureRect().size, Size(30, 30));
        EXPECT_EQ(sprite->getContentSize(), Size(200, 120));
        EXPECT_EQ(sprite->getScaleX(), 1.f);
        // The middle of the widget, half of 200 and half of 120.
        EXPECT_EQ(sprite->getPosition(), Vec2(100, 60));
    }
    frame->setContentSize(Size(80, 300));
    EXPECT_EQ(frame->getVirtualRenderer()->getContentSize(), Size(80, 300));
    frame->setScale9Enabled(false);
    // Fetched again, because switching the mode changes the kind of node that does the drawing.
    Node* stretched = frame->getVirtualRenderer();
    EXPECT_EQ(dynamic_cast<Scale9Sprite*>(stretched), nullptr);
    EXPECT_EQ(stretched->getContentSize(), Size(30, 30));
    // The plain sprite keeps its 30 x 30 and is scaled to the widget's height of 300, a factor of
    // 10.
    EXPECT_FLOAT_EQ(stretched->getScaleY(), 10.f);
}

// The frames leave out properties on purpose: the last one sets visibility alone, so position and
// scale must stay as they were. The second track names a widget that the tree lacks, and the
// action has to play regardless.
const char* const kAnimated = R"({
  "kind": "Panel", "name": "root", "size": [400, 300],
  "children": [{"kind": "ImageView", "name": "icon", "image": "icon.png", "position": [0, 0]}],
  "actions": {
    "point": [
      {"widget": "icon", "frames": [
        {"time": 0.5, "position": [100, 0], "opacity": 255},
        {"time": 1.5, "position": [200, 100], "scale": 2, "rotation": 90, "opacity": 55},
        {"time": 2.0, "visible": false}]},
      {"widget": "not_in_the_tree", "frames": [{"time": 0, "position": [1, 1]}]}]
  }
})";

// A layout's named action runs on the latest tree read from its file: nothing before its first key
// frame, straight lines between frames, each frame met exactly; unknown names play nothing.
TEST_F(LayoutReaderTest, ALayoutsActionPlaysOnItsLatestTree) {
    // The scene must be running before the action starts, since the tree is animated by the frames
    // that the runner steps.
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    runner.step();
    // This first tree is dropped, so the action has to choose the second, which is the one in the
    // scene.
    read(kAnimated);
    // The handle keeps the tree alive independently of the scene, until the test lets it go at the
    // end.
    RefPtr<Widget> root = read(kAnimated);
    ASSERT_TRUE(root);
    scene->addChild(root.get());
    Widget* icon = Helper::seekWidgetByName(root.get(), "icon");
    {
        engine::testing::LogCapture log;
        EXPECT_FALSE(LayoutActions::play("dialog.json", "wave"));
        EXPECT_TRUE(log.contains("no action 'wave'"));
        // No layout was read under this name, so there is no tree to play on.
        EXPECT_FALSE(LayoutActions::play("other.json", "point"));
    }
    ASSERT_TRUE(LayoutActions::play("dialog.json", "point"));
    runner.advance(0.25f);
    // The first key frame is at 0.5 s, so at 0.25 s the icon still has its place from the layout.
    EXPECT_EQ(icon->getPosition(), Vec2(0, 0));
    runner.advance(0.5f);  // 0.25 s past the first frame
    // At 0.75 s the icon is a quarter of the way from the frame at 0.5 s to the one at 1.5 s: x is
    // 100 + 0.25 x 100 = 125 and y is 25. The margin of 2 allows for time passing in whole frames.
    EXPECT_NEAR(icon->getPositionX(), 125.f, 2.f);
    EXPECT_NEAR(icon->getPositionY(), 25.f, 2.f);
    runner.advance(1.f);
    // At 1.75 s the second frame is passed and its values hold exactly, without a margin. The icon
    // is still visible because hiding belongs to the frame at 2.0 s, so visibility switches at its
    // frame and is not applied early.
    EXPECT_EQ(icon->getPosition(), Vec2(200, 100));
    EXPECT_FLOAT_EQ(icon->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(icon->getRotation(), 90.f);
    EXPECT_EQ(icon->getOpacity(), 55);
    EXPECT_TRUE(icon->isVisible());
    runner.advance(0.5f);
    // At 2.25 s the last frame has been met.
    EXPECT_FALSE(icon->isVisible());
    // Once its tree is gone, the file has nothing to play.
    scene->removeChild(root.get());
    // Removing the root from the scene is not enough while this handle holds a reference. The
    // frame stepped afterwards gives the engine time to finish letting go of the tree.
    root = nullptr;
    runner.step();
    EXPECT_FALSE(LayoutActions::play("dialog.json", "point"));
}

// The panel in each case is valid by itself, yet a fault in its actions refuses the whole layout.
// Errors thus appear when the file is loaded, not later when someone plays the action.
TEST_F(LayoutReaderTest, UnreadableActionsGiveNoTree) {
    // Each pair is a layout and a piece of its log line. The cases go from the outside in: the
    // actions object, an action, a track, then the frames and their values. In the order case, 0.5
    // follows 1, and frames must not go back in time because playing moves from one to the next.
    const char* const cases[][2] = {
        {R"({"kind": "Panel", "actions": []})", "\"actions\" must be an object"},
        {R"({"kind": "Panel", "actions": {"a": {}}})", "action 'a' must be an array of tracks"},
        {R"({"kind": "Panel", "actions": {"a": [{"frames": []}]}})", "a track needs a \"widget\""},
        {R"({"kind": "Panel", "actions": {"a": [{"widget": "w", "frames": [{"position": [1, 2]}]}]}})",
         "needs a \"time\""},
        {R"({"kind": "Panel", "actions": {"a": [{"widget": "w", "frames": [{"time": 1}, {"time": 0.5}]}]}})",
         "in time order"},
        {R"({"kind": "Panel", "actions": {"a": [{"widget": "w", "frames": [{"time": 0, "opacity": 300}]}]}})",
         "\"opacity\" must be a number from 0 to 255"},
        {R"({"kind": "Panel", "actions": {"a": [{"widget": "w", "frames": [{"time": 0, "scale": "big"}]}]}})",
         "\"scale\" must be a number or [x, y]"},
    };
    for (const auto& c : cases) {
        engine::testing::LogCapture log;
        // Checked together with the log line, so a layout refused for some other reason does not
        // pass.
        EXPECT_EQ(read(c[0]), nullptr) << c[0];
        EXPECT_TRUE(log.contains(c[1])) << c[0];
    }
}

}  // namespace
