/*
 * Turns a JSON layout into a widget tree. The text is parsed, its "actions" are read, and a
 * Builder then walks the widget objects depth first: makeKind creates a widget and sets what
 * belongs to its kind, applyCommon sets the shared properties, and build hangs the finished
 * children on it. The first problem ends the walk: null travels back up the recursion while the
 * message waits in the Builder to be logged with the source name. The actions are handed over with
 * the root only after the whole tree has been built.
 */
#include "engine/ui/LayoutReader.h"

#include <cjson/cJSON.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutActions.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {

// Bounds the recursion of build. The root has depth 0, so an object at depth 64 is still built and
// one at depth 65 fails.
constexpr int kMaxDepth = 64;

// Reads one widget object; records the first problem and gives null from then on.
class Builder {
public:
    Widget* build(const cJSON* object, int depth) {
        if (depth > kMaxDepth) return fail("widgets nested deeper than 64 levels");
        if (!cJSON_IsObject(object)) return fail("a widget must be a JSON object");
        const cJSON* kind = cJSON_GetObjectItemCaseSensitive(object, "kind");
        if (!cJSON_IsString(kind)) return fail("a widget without a \"kind\" text");
        // _where is set before makeKind and applyCommon run, so that their problems carry the
        // widget's kind and name. A Text named title whose fontSize is a string gives: Text
        // 'title': "fontSize" must be a number.
        _where = std::string(kind->valuestring);
        // A name that is not a text is just left out of the prefix here; applyCommon reads the key
        // again and refuses it.
        if (const cJSON* name = cJSON_GetObjectItemCaseSensitive(object, "name"); cJSON_IsString(name)) {
            _where += " '" + std::string(name->valuestring) + "'";
        }
        Widget* widget = makeKind(kind->valuestring, object);
        // Both calls record their own problem before they report failure, so nothing is added
        // here.
        if (!widget || !applyCommon(widget, object)) return nullptr;
        // Children come last because each nested build overwrites _where. A check on this widget
        // placed after the loop would be reported under the name of a descendant.
        const cJSON* children = cJSON_GetObjectItemCaseSensitive(object, "children");
        if (children) {
            if (!cJSON_IsArray(children)) return fail("\"children\" must be an array");
            const cJSON* child = nullptr;
            cJSON_ArrayForEach(child, children) {
                Widget* built = build(child, depth + 1);
                if (!built) return nullptr;
                // A scroll view's children scroll with its container.
                Node* holder = widget;
                if (auto* scroll = dynamic_cast<ScrollView*>(widget)) holder = scroll->getContainer();
                // The child's "z" was stored by applyCommon; passing it on keeps the order used by
                // the parent equal to the child's own property.
                holder->addChild(built, built->getLocalZOrder());
            }
        }
        return widget;
    }

    // Meant to be read after build has given null; it stays empty while nothing has failed.
    const std::string& problem() const { return _problem; }

private:
    // Gives null as a Widget* so that build and makeKind can return it directly. The bool readers
    // write "return fail(...), false": the comma operator runs fail for its message, then yields
    // false. A message already recorded is kept, so the one closest to the cause survives.
    Widget* fail(const std::string& problem) {
        if (_problem.empty()) _problem = _where.empty() ? problem : _where + ": " + problem;
        return nullptr;
    }

    // Null means the key is absent. The match is case-sensitive and the first of two equal keys
    // wins. A JSON null is an item like others, so the typed readers below refuse it instead of
    // taking it for an absent key.
    const cJSON* field(const cJSON* object, const char* key) { return cJSON_GetObjectItemCaseSensitive(object, key); }

    // The rule shared by the typed readers: an absent key succeeds and leaves `out` as the caller
    // set it, which is how defaults work, while a value of the wrong type records a problem and
    // gives false without touching `out`.
    bool text(const cJSON* object, const char* key, std::string& out) {
        const cJSON* item = field(object, key);
        if (!item) return true;
        if (!cJSON_IsString(item)) return fail(std::string("\"") + key + "\" must be a text"), false;
        out = item->valuestring;
        return true;
    }

    // Checks the type alone; a caller that needs a range adds it, as integer and the opacity test
    // in applyCommon do.
    bool number(const cJSON* object, const char* key, double& out) {
        const cJSON* item = field(object, key);
        if (!item) return true;
        if (!cJSON_IsNumber(item)) return fail(std::string("\"") + key + "\" must be a number"), false;
        out = item->valuedouble;
        return true;
    }

    // A number that must fit an int within [min, max]; a fraction is cut toward zero.
    bool integer(const cJSON* object, const char* key, int& out, int min = INT_MIN, int max = INT_MAX) {
        // Starting from `out` sends the caller's default through the same range test when the key
        // is absent.
        double value = out;
        if (!number(object, key, value)) return false;
        // The limits are one wider than min and max because the fraction is cut afterwards: with
        // min 0, -0.5 passes and becomes 0, while -1 fails. The test runs on the double since
        // casting one outside the range of int is undefined, and its negated form refuses NaN as
        // well.
        if (!(value > static_cast<double>(min) - 1.0 && value < static_cast<double>(max) + 1.0)) {
            return fail(std::string("\"") + key + "\" must be a whole number in " + std::to_string(min) + ".." +
                        std::to_string(max)),
                   false;
        }
        out = static_cast<int>(value);
        return true;
    }

    // Takes JSON true and false only; the numbers 0 and 1 are refused.
    bool flag(const cJSON* object, const char* key, bool& out) {
        const cJSON* item = field(object, key);
        if (!item) return true;
        if (!cJSON_IsBool(item)) return fail(std::string("\"") + key + "\" must be true or false"), false;
        out = cJSON_IsTrue(item);
        return true;
    }

    // [a, b]; a single number for "scale" stands for both.
    bool pair(const cJSON* object, const char* key, float& a, float& b, bool& present, bool numberAllowed = false) {
        const cJSON* item = field(object, key);
        // Lets the caller tell a given [0, 0] from an absent key, which the values alone can't
        // show.
        present = item != nullptr;
        if (!item) return true;
        // "scale": 2 gives 2 for both. Without numberAllowed a bare number falls through to the
        // array test and fails.
        if (numberAllowed && cJSON_IsNumber(item)) {
            a = b = static_cast<float>(item->valuedouble);
            return true;
        }
        // The array and its length are tested first, so both items exist by the time their types
        // are read.
        if (!cJSON_IsArray(item) || cJSON_GetArraySize(item) != 2 || !cJSON_IsNumber(cJSON_GetArrayItem(item, 0)) ||
            !cJSON_IsNumber(cJSON_GetArrayItem(item, 1))) {
            return fail(std::string("\"") + key + "\" must be [number, number]"), false;
        }
        a = static_cast<float>(cJSON_GetArrayItem(item, 0)->valuedouble);
        b = static_cast<float>(cJSON_GetArrayItem(item, 1)->valuedouble);
        return true;
    }

    // [x, y, width, height], none of them negative.
    bool rect(const cJSON* object, const char* key, Rect& out, bool& present) {
        const cJSON* item = field(object, key);
        present = item != nullptr;
        if (!item) return true;
        float v[4] = {0.f, 0.f, 0.f, 0.f};
        // `ok` drops to false at the first bad item and ends the loop. `out` is written after all
        // four have passed, so a failure leaves it whole. Values of 1e6 and above are refused too.
        bool ok = cJSON_IsArray(item) && cJSON_GetArraySize(item) == 4;
        for (int i = 0; ok && i < 4; ++i) {
            const cJSON* number = cJSON_GetArrayItem(item, i);
            ok = cJSON_IsNumber(number) && number->valuedouble >= 0.0 && number->valuedouble < 1e6;
            if (ok) v[i] = static_cast<float>(number->valuedouble);
        }
        if (!ok) return fail(std::string("\"") + key + "\" must be [x, y, width, height], none negative"), false;
        out = Rect(v[0], v[1], v[2], v[3]);
        return true;
    }

    // A text naming one of `choices` (absent: `out` stays); `names` lists them for the problem.
    template <typename T, size_t N>
    bool choice(const cJSON* object, const char* key, const std::pair<const char*, T> (&choices)[N], T& out,
                const char* names) {
        std::string name;
        if (!text(object, key, name)) return false;
        // An absent key and an empty text both leave `name` empty. This second lookup tells them
        // apart: absent keeps the default, while "" goes on to be compared with the choices.
        if (!field(object, key)) return true;
        for (const auto& entry : choices) {
            if (name == entry.first) return out = entry.second, true;
        }
        return fail(std::string("\"") + key + "\" must be " + names), false;
    }

    // "hAlign" and "vAlign" of a text in its box.
    bool alignment(const cJSON* object, TextHAlignment& h, TextVAlignment& v) {
        static const std::pair<const char*, TextHAlignment> across[] = {
            {"left", TextHAlignment::Left}, {"center", TextHAlignment::Center}, {"right", TextHAlignment::Right}};
        static const std::pair<const char*, TextVAlignment> down[] = {
            {"top", TextVAlignment::Top}, {"center", TextVAlignment::Center}, {"bottom", TextVAlignment::Bottom}};
        // `h` may already be changed when "vAlign" fails, so a caller must drop both values on
        // false, as makeKind does.
        return choice(object, "hAlign", across, h, "\"left\", \"center\" or \"right\"") &&
               choice(object, "vAlign", down, v, "\"top\", \"center\" or \"bottom\"");
    }

    // An absent key means "file". An empty text does not: it replaces the default and is refused.
    bool resType(const cJSON* object, TextureResType& out) {
        std::string type = "file";
        if (!text(object, "resType", type)) return false;
        if (type == "file") {
            out = TextureResType::Local;
        } else if (type == "frame") {
            out = TextureResType::Plist;
        } else {
            return fail("\"resType\" must be \"file\" or \"frame\""), false;
        }
        return true;
    }

    // Creates the widget for `kind` and sets what applyCommon doesn't know about. The fields read
    // before the first comparison are checked for whatever kind is given, so a "fontSize" of the
    // wrong type fails even a Panel, which has no use for it.
    Widget* makeKind(const std::string& kind, const cJSON* o) {
        TextureResType type = TextureResType::Local;
        if (!resType(o, type)) return nullptr;
        std::string str, font;
        double size = 20.0;
        if (!text(o, "text", str) || !text(o, "font", font) || !number(o, "fontSize", size)) return nullptr;
        // Without a "size" the widget takes its size from its content. The switch has to be set
        // before a picture is loaded: LoadingBar::loadTexture, for one, adopts the picture's size
        // at that moment. An explicit size is applied later, in applyCommon.
        const bool customSize = field(o, "size") != nullptr;
        if (kind == "Panel") return Layout::create();
        if (kind == "Button") {
            std::string normal, pressed, disabled;
            bool zoom = true, pulse = false, closeButton = false;
            if (!text(o, "normal", normal) || !text(o, "pressed", pressed) || !text(o, "disabled", disabled) ||
                !flag(o, "pressedZoom", zoom) || !flag(o, "idlePulse", pulse) || !flag(o, "closeButton", closeButton)) {
                return nullptr;
            }
            Button* button = Button::create();
            button->ignoreContentAdaptWithSize(!customSize);
            // A picture key that was left out arrives here as an empty name.
            button->loadTextures(normal, pressed, disabled, type);
            button->setTitleFontName(font);
            button->setTitleFontSize(static_cast<float>(size));
            // An absent "text" and an empty one are the same here: the title text is not set at
            // all.
            if (!str.empty()) button->setTitleText(str);
            button->setPressedActionEnabled(zoom);
            button->setIdlePulseEnabled(pulse);
            button->setCloseButton(closeButton);
            return button;
        }
        if (kind == "ImageView") {
            std::string image;
            bool scale9 = false, hasInsets = false;
            Rect insets;
            if (!text(o, "image", image) || !flag(o, "scale9", scale9) || !rect(o, "capInsets", insets, hasInsets)) {
                return nullptr;
            }
            ImageView* view = ImageView::create();
            view->ignoreContentAdaptWithSize(!customSize);
            view->loadTexture(image, type);
            // With no "capInsets" the default Rect is set.
            view->setCapInsets(insets);
            view->setScale9Enabled(scale9);
            return view;
        }
        if (kind == "Text") {
            TextHAlignment h = TextHAlignment::Left;
            TextVAlignment v = TextVAlignment::Top;
            if (!alignment(o, h, v)) return nullptr;
            Text* label = Text::create(str, font, static_cast<float>(size));
            label->ignoreContentAdaptWithSize(!customSize);
            label->setTextHorizontalAlignment(h);
            label->setTextVerticalAlignment(v);
            return label;
        }
        if (kind == "TextField") {
            std::string placeholder;
            int maxLength = 0;  // 0: no limit
            // The lower bound makes a maxLength of -1 a problem instead of passing it on.
            if (!text(o, "placeholder", placeholder) || !integer(o, "maxLength", maxLength, 0)) return nullptr;
            TextField* input = TextField::create(placeholder, font, static_cast<float>(size));
            input->ignoreContentAdaptWithSize(!customSize);
            input->setMaxLength(maxLength);
            input->setString(str);
            return input;
        }
        if (kind == "TextAtlas") {
            const cJSON* atlas = field(o, "atlas");
            // The atlas is required: an absent key gives null, which cJSON_IsObject reports as
            // false, so it ends in the same message as a wrong type.
            if (!cJSON_IsObject(atlas)) return fail("a TextAtlas needs an \"atlas\" object");
            std::string charMap, startChar = "0";
            int w = 0, h = 0;
            if (!text(atlas, "charMap", charMap) || !integer(atlas, "itemWidth", w) ||
                !integer(atlas, "itemHeight", h) || !text(atlas, "startChar", startChar)) {
                return nullptr;
            }
            TextAtlas* widget = TextAtlas::create(str, charMap, w, h, startChar);
            // A null from create needs a message of its own; without it build would give up with
            // no problem to log. A width or height left out of the atlas stays 0 and reaches
            // create that way.
            if (!widget) return fail("atlas cells must be positive");
            return widget;
        }
        if (kind == "LoadingBar") {
            std::string texture;
            double percent = 0;
            bool fromRight = false;
            if (!text(o, "texture", texture) || !number(o, "percent", percent) || !flag(o, "fromRight", fromRight)) {
                return nullptr;
            }
            LoadingBar* bar = LoadingBar::create();
            bar->ignoreContentAdaptWithSize(!customSize);
            bar->loadTexture(texture, type);
            bar->setDirection(fromRight ? LoadingBar::Direction::Right : LoadingBar::Direction::Left);
            // No range test is needed before this call, since LoadingBar::setPercent clamps: 150
            // ends as 100.
            bar->setPercent(static_cast<float>(percent));
            return bar;
        }
        if (kind == "CheckBox") {
            std::string background, cross;
            bool selected = false;
            if (!text(o, "background", background) || !text(o, "cross", cross) || !flag(o, "selected", selected)) {
                return nullptr;
            }
            CheckBox* box = CheckBox::create();
            box->ignoreContentAdaptWithSize(!customSize);
            box->loadTextures(background, cross, type);
            box->setSelected(selected);
            return box;
        }
        if (kind == "ScrollView") {
            std::string direction = "vertical";
            bool bounce = true, hasInner = false;
            float iw = 0, ih = 0;
            if (!text(o, "direction", direction) || !flag(o, "bounce", bounce) ||
                !pair(o, "innerSize", iw, ih, hasInner)) {
                return nullptr;
            }
            ScrollView* view = ScrollView::create();
            if (direction == "vertical") {
                view->setDirection(ScrollView::Direction::Vertical);
            } else if (direction == "horizontal") {
                view->setDirection(ScrollView::Direction::Horizontal);
            } else if (direction == "both") {
                view->setDirection(ScrollView::Direction::Both);
            } else {
                return fail("\"direction\" must be \"vertical\", \"horizontal\" or \"both\"");
            }
            view->setBounceable(bounce);
            // Sizes the scrolled area, not the view, whose own "size" comes later in applyCommon.
            // Without "innerSize" the container keeps the size it was created with.
            if (hasInner) view->setContainerSize(Size(iw, ih));
            return view;
        }
        // Kinds are compared with exact case, so "button" ends up here.
        return fail("unknown widget kind \"" + kind + "\"");
    }

    // Reads and checks the shared fields before it sets the first one, so a bad field leaves the
    // widget as makeKind made it. Absent keys are not skipped: position, scale, tag and the rest
    // are set to the defaults below, with "size" as the exception.
    bool applyCommon(Widget* w, const cJSON* o) {
        std::string name;
        double rotation = 0, opacity = 255;
        int tag = -1, z = 0;
        // Touch starts from the widget's current state because kinds differ: ScrollView switches
        // it on in init, and a fixed default of false would stop it from scrolling.
        bool visible = true, touch = w->isTouchEnabled(), enabled = true, bright = true, focused = false;
        float x = 0, y = 0, ax = 0.5f, ay = 0.5f, sw = 0, sh = 0, sx = 1, sy = 1;
        bool hasPos = false, hasAnchor = false, hasSize = false, hasScale = false;
        if (!text(o, "name", name) || !integer(o, "tag", tag) || !number(o, "rotation", rotation) ||
            !integer(o, "z", z) || !number(o, "opacity", opacity) || !flag(o, "visible", visible) ||
            !flag(o, "touchEnabled", touch) || !flag(o, "enabled", enabled) || !flag(o, "bright", bright) ||
            !flag(o, "focused", focused) || !pair(o, "position", x, y, hasPos) ||
            !pair(o, "anchor", ax, ay, hasAnchor) || !pair(o, "size", sw, sh, hasSize) ||
            !pair(o, "scale", sx, sy, hasScale, true)) {
            return false;
        }
        // Tested before the cast to uint8_t below, which is undefined for a value that doesn't
        // fit. Fractions are cut there, so 127.5 becomes 127.
        if (opacity < 0 || opacity > 255) return fail("\"opacity\" must lie in 0..255"), false;
        w->setName(name);
        w->setTag(tag);
        w->setPosition(Vec2(x, y));
        w->setAnchorPoint(Vec2(ax, ay));
        // Setting 0 by 0 for an absent "size" would wipe out the size taken from the content in
        // makeKind.
        if (hasSize) w->setContentSize(Size(sw, sh));
        w->setScaleX(sx);
        w->setScaleY(sy);
        w->setRotation(static_cast<float>(rotation));
        w->setLocalZOrder(z);
        w->setOpacity(static_cast<uint8_t>(opacity));
        w->setVisible(visible);
        w->setTouchEnabled(touch);
        w->setEnabled(enabled);
        w->setBright(bright);
        w->setFocused(focused);
        return true;
    }

    // fail takes an empty string here to mean that nothing has gone wrong yet, so its messages
    // must not be empty.
    std::string _problem;
    std::string _where;
};

}  // namespace

// The file name is passed on as the source, so it names the layout in the log and in
// LayoutActions::keep. A missing file is reported here, apart from malformed JSON.
Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        log(LogLevel::Error, "ui", "layout '%s': file not found", file.c_str());
        return nullptr;
    }
    return widgetFromJsonString(files->getStringFromFile(file), file);
}

Widget* LayoutReader::widgetFromJsonString(const std::string& json, const std::string& source) {
    // The parser gets the length, so it doesn't depend on a closing zero byte. The unique_ptr
    // frees the parsed tree on each return below, which means no pointer into it may be kept past
    // this function.
    std::unique_ptr<cJSON, void (*)(cJSON*)> document(cJSON_ParseWithLength(json.data(), json.size()), cJSON_Delete);
    if (!document) {
        const char* at = cJSON_GetErrorPtr();
        // cJSON gives a pointer into the text it parsed. It becomes a byte offset only if it lies
        // within `json`; otherwise the log shows -1.
        const long offset = at && at >= json.data() && at <= json.data() + json.size() ? at - json.data() : -1;
        log(LogLevel::Error, "ui", "layout '%s': malformed JSON near byte %ld", source.c_str(), offset);
        return nullptr;
    }
    LayoutActions::Actions actions;
    std::string problem;
    // Done before the widgets are built, so bad actions end the load before a single widget
    // exists. With no "actions" key, read is given a null item.
    if (!LayoutActions::read(cJSON_GetObjectItemCaseSensitive(document.get(), "actions"), actions, problem)) {
        log(LogLevel::Error, "ui", "layout '%s': %s", source.c_str(), problem.c_str());
        return nullptr;
    }
    // A Builder never clears its problem, so each document needs a new one.
    Builder builder;
    Widget* root = builder.build(document.get(), 0);
    if (!root) {
        log(LogLevel::Error, "ui", "layout '%s': %s", source.c_str(), builder.problem().c_str());
        return nullptr;
    }
    // Reached only with a complete tree, so a failed layout leaves no actions behind. `actions` is
    // moved from and must not be used after this.
    LayoutActions::keep(source, root, std::move(actions));
    return root;
}

}  // namespace engine::ui
