// Writes the seed corpus of every fuzz target into <repository>/fuzz/corpus/<target>/ from our own
// encoders and test fixtures: a few small valid files and edge cases each. Run it again after a
// format changes: fuzz_make_corpus <repository>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TestEncoding.h"
#include "TestImages.h"
#include "engine/Base64.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ZipUtils.h"
#include "services/Xxtea.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using engine::testing::TestEncoding;
using engine::testing::TestImages;
using Bytes = std::vector<unsigned char>;

namespace {

// Set in main before the first seed is written; the seed functions build their paths from it.
fs::path g_corpus;

// Writes one seed, making the target's folder when needed. A file of the same name is replaced,
// but seeds that are no longer produced stay on disk until someone deletes them.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = g_corpus / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies by iterator range, so zero bytes inside binary seeds are kept.
void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    seed(target, name, std::string(bytes.begin(), bytes.end()));
}

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The body goes in as it is, without escaping, so callers must pass finished XML.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

std::string entry(const std::string& key, const std::string& value) { return "<key>" + key + "</key>" + value; }

void layouts(const fs::path& repository) {
    // Each fixture is copied under its own file name. The iterator throws when the folder does not
    // exist, and as this is the first step of main, a wrong repository path stops the run before a
    // seed is written.
    for (const auto& fixture : fs::directory_iterator(repository / "tests/ui/fixtures")) {
        seed("layout_reader", fixture.path().filename().string(), slurp(fixture.path()));
    }
    // One tree that mixes widget kinds, nested children and optional fields. Some fields appear in
    // two shapes: scale is the pair [2, 2] on the icon and the single number 1.5 on the inner
    // text.
    seed("layout_reader", "every_kind.json", R"({"kind": "Panel", "name": "root", "size": [640, 760], "children": [
 {"kind": "Button", "name": "x_btn", "tag": 3, "position": [600, 720], "anchor": [0.5, 0.5], "resType": "frame",
  "normal": "x.png", "pressed": "x_on.png", "disabled": "", "idlePulse": false, "pressedZoom": true, "closeButton": true,
  "children": [{"kind": "Text", "name": "price_front", "text": "12", "font": "fonts/a.ttf", "fontSize": 30}]},
 {"kind": "ImageView", "name": "icon", "image": "icon.png", "scale": [2, 2], "rotation": 15, "z": 2, "opacity": 128},
 {"kind": "TextAtlas", "name": "digits", "text": "42",
  "atlas": {"charMap": "digits.png", "itemWidth": 42, "itemHeight": 75, "startChar": "0"}},
 {"kind": "LoadingBar", "texture": "bar.png", "percent": 40, "fromRight": false},
 {"kind": "CheckBox", "background": "box.png", "cross": "tick.png", "selected": true, "visible": false},
 {"kind": "TextField", "placeholder": "name", "text": "", "maxLength": 12, "enabled": false, "bright": false},
 {"kind": "ScrollView", "innerSize": [640, 2000], "direction": "vertical", "bounce": true,
  "children": [{"kind": "Text", "text": "inside", "scale": 1.5, "focused": true}]}]})");
    // The tag is a number in the layout above and text here, so the reader meets a known key with
    // the wrong type.
    seed("layout_reader", "wrong_type.json", R"({"kind": "Button", "tag": "three"})");
    seed("layout_reader", "unknown_kind.json", R"({"kind": "Slider", "children": []})");
    // Beyond the int range: the reader must refuse it, not cast it.
    seed("layout_reader", "regression-out_of_range.json", R"({"kind": "Panel", "tag": 3e93, "z": -1e10, "children": [
 {"kind": "TextField", "maxLength": 1e20},
 {"kind": "TextAtlas", "text": "1", "atlas": {"charMap": "d.png", "itemWidth": 8.9e9, "itemHeight": 1e300}}]})");
}

void json() {
    seed("json_converter", "reply.json", R"({"fbid":"1001","coins":30,"is_new":false,"legal":true})");
    seed("json_converter", "every_type.json",
         R"({"a":[1,2.5,-3e300,true,false,null,"\u00e9\ud83d\ude00"],"b":{"c":{},"d":[[]]},"e":""})");
    // The two values differ in type, so a converter that replaces the first must also cope with
    // the change of type.
    seed("json_converter", "repeated_key.json", R"({"a":1,"a":"two"})");
    seed("json_converter", "not_an_object.json", "[1,2,3]");
    seed("boost_load", "count.json", R"({"count": 3})");
    // 1e300 is valid JSON and fits a double, but no built-in integer type can hold it, so a plain
    // cast would be undefined.
    seed("boost_load", "huge_count.json", R"({"count": 1e300})");
    seed("boost_load", "count_as_text.json", R"({"count": "3"})");
    seed("boost_load", "no_count.json", "{}");
}

// Frames shared by several sheets below. The first is rotated, the second has spaces inside its
// braces and no sourceColorRect, and the third gives a rectangle with three numbers instead of
// four.
const char* kSheetFrames = R"(
 <key>ball_red.png</key><dict><key>frame</key><string>{{2,4},{30,40}}</string><key>offset</key><string>{1,-2}</string>
  <key>rotated</key><true/><key>sourceColorRect</key><string>{{3,0},{30,40}}</string><key>sourceSize</key><string>{34,44}</string></dict>
 <key>ball_blue.png</key><dict><key>frame</key><string>{{40, 4}, {20, 20}}</string><key>offset</key><string>{0,0}</string>
  <key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string></dict>
 <key>broken.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>)";

// Both arguments are the inside of a dict, key and value elements without the surrounding tags.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return plist("<dict><key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict>" + metadata +
                 "</dict></dict>");
}

void propertyLists() {
    // Covers decimal and hexadecimal character references, a comment, CDATA and self-closing
    // containers. The key "s" comes twice, first as a string and at the end as an integer.
    seed("property_list", "every_type.plist",
         plist("<dict><key>s</key><string>a &amp; b &lt;&#233;&#x1F600;&gt;</string><key>i</key><integer>-42</integer>"
               "<key>r</key><real>2.5e3</real><key>t</key><true/><key>f</key><false/><key>d</key><date>2026-01-01T00:00:00Z</date>"
               "<key>b</key><data>AAEC</data><!-- note --><key>c</key><string><![CDATA[<raw>]]></string>"
               "<key>a</key><array><array/><dict/><string/></array><key>s</key><integer>7</integer></dict>"));
    std::string deep;
    // Each pass wraps the text so far, which ends in 65 arrays inside one another with the
    // innermost one empty.
    for (int level = 0; level < 65; ++level) deep = "<array>" + deep + "</array>";
    seed("property_list", "too_deep.plist", plist(deep));
    // Written without plist(), which would add the closing tag; the text stops after a key that
    // has no value.
    seed("property_list", "unclosed.plist", "<plist><dict><key>maxParticles</key>");
    seed("sprite_sheet", "format2.plist",
         sheet(kSheetFrames, "<key>format</key><integer>2</integer><key>textureFileName</key><string>balls.png</string>"));
    // Format 3 uses its own key names, such as textureRect where format 2 has frame, and lets a
    // frame list aliases.
    seed("sprite_sheet", "format3.plist",
         sheet(R"(<key>star.png</key><dict><key>aliases</key><array><string>star_copy.png</string></array>
 <key>spriteOffset</key><string>{0,3}</string><key>spriteSize</key><string>{10,12}</string>
 <key>spriteSourceSize</key><string>{16,16}</string><key>textureRect</key><string>{{5,6},{10,12}}</string>
 <key>textureRotated</key><true/></dict>)",
               "<key>format</key><integer>3</integer>"));
    // Format 0 spells the rectangle, offset and original size as separate numbers instead of
    // strings in braces.
    seed("sprite_sheet", "format0.plist",
         sheet("<key>dot.png</key><dict><key>x</key><real>1</real><key>y</key><real>2</real><key>width</key>"
               "<real>8</real><key>height</key><real>8</real><key>offsetX</key><real>0</real><key>offsetY</key>"
               "<real>0</real><key>originalWidth</key><integer>8</integer><key>originalHeight</key><integer>8</integer></dict>",
               "<key>format</key><integer>0</integer>"));
    // The frames match the format 2 seed, so what a reader does differently here comes from the
    // metadata.
    seed("sprite_sheet", "unknown_format.plist", sheet(kSheetFrames, "<key>format</key><integer>9</integer>"));
    // Number parsers such as strtod accept "nan". It compares unequal to every format number, and
    // converting it to an integer is undefined.
    seed("sprite_sheet", "regression-nan_format.plist", sheet(kSheetFrames, "<key>format</key><real>nan</real>"));
}

// Every parameter of both emitter modes, as particle designers write them.
const std::pair<const char*, const char*> kParticleNumbers[] = {
    {"particleLifespan", "<real>0.5</real>"}, {"particleLifespanVariance", "<real>0.25</real>"},
    {"duration", "<real>2</real>"}, {"angle", "<real>45</real>"}, {"angleVariance", "<real>-10</real>"},
    {"blendFuncSource", "<integer>770</integer>"}, {"blendFuncDestination", "<integer>1</integer>"},
    {"startColorRed", "<real>0.25</real>"}, {"startColorVarianceAlpha", "<real>0.5</real>"},
    {"finishColorGreen", "<real>0.75</real>"}, {"startParticleSize", "<real>12</real>"},
    {"finishParticleSize", "<real>-1</real>"}, {"sourcePositionx", "<real>10</real>"},
    {"sourcePositiony", "<real>20</real>"}, {"sourcePositionVariancex", "<real>3</real>"},
    {"rotationEnd", "<real>90</real>"}, {"gravityx", "<real>1</real>"}, {"gravityy", "<real>-9</real>"},
    {"speed", "<real>50</real>"}, {"radialAcceleration", "<real>2</real>"},
    {"tangentialAcceleration", "<real>3</real>"}, {"maxRadius", "<real>30</real>"}, {"minRadius", "<real>5</real>"},
    {"rotatePerSecond", "<real>180</real>"}, {"yCoordFlipped", "<integer>-1</integer>"}};

// Builds a particle file from maxParticles, the shared numbers above and then `extra`, which must
// already be key and value elements. The count is a separate argument so that a seed can change
// its type or size without repeating the key.
std::string particle(const std::string& extra, const std::string& maxParticles = "<integer>40</integer>") {
    std::string body = entry("maxParticles", maxParticles);
    for (const auto& [key, value] : kParticleNumbers) body += entry(key, value);
    return plist("<dict>" + body + extra + "</dict>");
}

void particles() {
    // The embedded texture is wrapped twice, compressed first and then put into base64, so a
    // reader has to undo base64, inflate, and then decode the image.
    const std::string png = TestEncoding::base64(TestEncoding::gzip(TestImages::png(4, 4)));
    const std::string jpeg = TestEncoding::base64(TestEncoding::zlib(TestImages::jpeg(3, 2)));
    // This seed and the next pair the two emitter types with different wrappings: type 0 with a
    // gzip PNG, type 1 with a zlib JPEG. Together they reach both branches of each choice.
    seed("particle_file", "gravity_gzip_png.plist",
         particle(entry("emitterType", "<integer>0</integer>") + entry("textureFileName", "<string>spark.png</string>") +
                  entry("textureImageData", "<string>" + png + "</string>")));
    seed("particle_file", "radius_zlib_jpeg.plist",
         particle(entry("emitterType", "<integer>1</integer>") + entry("textureFileName", "<string>dot.jpg</string>") +
                  entry("textureImageData", "<string>" + jpeg + "</string>")));
    seed("particle_file", "corrupt_texture.plist",
         particle(entry("textureFileName", "<string>gone.png</string>") +
                  entry("textureImageData", "<string>H4sIAAAAAAAAA==</string>")));
    // With no extra entries, the file names neither an emitter type nor a texture, so the reader
    // must do without both.
    seed("particle_file", "no_texture.plist", particle(""));
    // Designer tools write every number as a real.
    seed("particle_file", "reals_only.plist",
         particle(entry("emitterType", "<real>1</real>") + entry("textureFileName", "<string></string>"),
                  "<real>25</real>"));
    // The count is a finite double far above the int range, so it has to be checked before it is
    // cast or used to reserve memory.
    seed("particle_file", "regression-huge_real_count.plist", particle("", "<real>1e300</real>"));
}

void encodings() {
    seed("base64", "padded_one.txt", "QQ==");
    seed("base64", "padded_two.txt", "QUI=");
    // 100 bytes encode to 34 groups of four, 136 characters. The line break goes in after 76, the
    // usual line length in mail, so a decoder has to skip it.
    seed("base64", "wrapped.txt", engine::Base64::encode(std::string(100, 'x')).insert(76, "\r\n"));
    // Two characters carry 12 bits but one byte needs 8. The four left over are zero in "QQ==" and
    // not zero here, a case on which decoders differ.
    seed("base64", "spare_bits.txt", "QR==");
    const std::string text = "{\"token\":\"abc\",\"scores\":[{\"c\":1200,\"t\":3,\"l\":1}]}";
    seed("inflate", "text.zlib", engine::ZipUtils::compress(text));
    seed("inflate", "text.gz", TestEncoding::gzip(TestEncoding::bytes(text)));
    seed("inflate", "empty.zlib", engine::ZipUtils::compress(""));
    Bytes cut = engine::ZipUtils::compress(text);
    // The zlib header is kept, so the data is still recognised and the failure comes later, while
    // inflating.
    cut.resize(cut.size() / 2);
    seed("inflate", "truncated.zlib", cut);
    seed("image_header", "alpha.png", TestImages::png(4, 3, true));
    seed("image_header", "opaque.png", TestImages::png(2, 2, false));
    seed("image_header", "photo.jpg", TestImages::jpeg(5, 7));
    Bytes half = TestImages::png(4, 3, true);
    // A PNG has an 8-byte signature and then the IHDR chunk, whose size fields and 13 data bytes
    // end at byte 29. Thirty bytes therefore hold the width and height but cut the chunk's
    // checksum short.
    half.resize(30);
    seed("image_header", "truncated.png", half);
    const std::string key = "FuzzKey0123456Ab";
    const std::string token = "EAABfuzzToken";
    const Bytes sealed = xxtea_encrypt(reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                                       reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // Seed layout: one byte with the key length, the key, then the encrypted data. Here that is
    // 16, the 16 key characters and the sealed token, so the key fits the data.
    seed("xxtea", "token.bin", std::string(1, static_cast<char>(key.size())) + key + std::string(sealed.begin(), sealed.end()));
    // The data was sealed with the other key, so this decrypts with a key that is both short and
    // wrong.
    seed("xxtea", "short_key.bin", std::string(1, '\3') + "abc" + std::string(sealed.begin(), sealed.end()));
    // XXTEA works on 32-bit words, and the five bytes after the length are not a whole number of
    // them.
    seed("xxtea", "odd_length.bin", std::string(1, '\0') + "12345");
}

// Puts the call number in front as one raw byte, which beginServicesInput takes off again modulo
// the number of calls. The index must stay below that number, or the seed lands on another call.
std::string call(int index, const std::string& replies) { return std::string(1, static_cast<char>(index)) + replies; }

// Joins the replies with the NUL that answerWith splits on, so the first part answers the first
// request and so on.
std::string replies(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += '\0';
        joined += part;
    }
    return joined;
}

void services() {
    const std::string me = R"({"id":"1001","first_name":"Ann","last_name":"Lee","name":"Ann Lee","gender":"female","locale":"en_GB"})";
    // One usable friend, one whose id is not a number and one without an id, so a parser must
    // judge entries one by one.
    const std::string friends = R"({"data":[{"id":"2002","name":"Bo"},{"id":"x","name":"no id"},{"name":"none"}],"paging":{}})";
    seed("game_server_reply", "update.bin", call(0, R"({"fbid":"1001","coins":30,"is_new":false,"legal":true})"));
    seed("game_server_reply", "update_negative.bin", call(0, R"({"fbid":"1001","coins":-5,"legal":true})"));
    // The second score has its "t" as text and no "c", next to a complete first one.
    seed("game_server_reply", "levels.bin",
         call(1, R"({"data":{"r":1,"coin":50,"score":[{"l":1,"t":3,"c":1200},{"l":2,"t":"3"}]}})"));
    seed("game_server_reply", "time.bin", call(2, R"({"time":"1700000000"})"));
    // Three replies for a call that sends several requests; their order must follow the order of
    // the requests. The score's fbid 2002 matches the friend in the list, so the two can be
    // joined.
    seed("game_server_reply", "high_scores.bin",
         call(3, replies({me, friends, R"({"data":[{"fbid":"2002","name":"Bo","score":900}]})"})));
    // The second entry has a number for its fbid and no level at all.
    seed("game_server_reply", "friend_levels.bin",
         call(4, replies({friends, R"({"data":[{"fbid":"2002","level":12},{"fbid":3}]})"})));
    seed("game_server_reply", "error.bin", call(1, R"({"error":"bad token"})"));
    seed("graph_reply", "me.bin", call(0, me));
    seed("graph_reply", "expired.bin", call(0, R"({"error":{"code":190,"error_subcode":463}})"));
    seed("graph_reply", "friends.bin", call(1, friends));
    // The first request is complete, the second has an empty sender and the third is just an id.
    seed("graph_reply", "requests.bin",
         call(2, R"({"data":[{"id":"1_2","from":{"id":"2002","name":"Bo Lee"},"to":{"id":"1001","name":"Ann"},)"
                 R"("data":"lives","action_type":"send","object":{"id":"77"}},{"id":"3","from":{}},{"id":"4"}]})"));
    // The whole reply is a bare JSON true, not an object.
    seed("graph_reply", "deleted.bin", call(3, "true"));
    seed("graph_reply", "feed.bin", call(4, R"({"id":"1001_5"})"));
    // Each body is text inside the JSON and needs a parse of its own; the second is a failed part
    // whose body is not JSON.
    seed("graph_reply", "batch.bin", call(5, R"([{"code":200,"body":"true"},{"code":400,"body":"error"}])"));
}

// Makes a real store in a temporary folder and derives damaged copies from its bytes. It leaves
// FileUtils pointing at that folder, so a step added after it in main would see that writable
// path.
void store() {
    engine::testing::TempDir dir;
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    // Drops a store that may already be open, so that the next getInstance opens one under the new
    // path.
    engine::UserDefault::resetInstance();
    engine::UserDefault* values = engine::UserDefault::getInstance();
    values->setIntegerForKey("coins", 30);
    values->setBoolForKey("sound", true);
    values->setDoubleForKey("level", 12.5);
    values->setStringForKey("1_boost", "{\"count\": 3}");
    // The values are flushed and the instance let go before the file is read, so that the copy
    // does not miss pending writes.
    values->flush();
    engine::UserDefault::resetInstance();
    const std::string made = slurp(dir.file("UserDefault.sqlite"));
    seed("store_file", "store.sqlite", made);
    // An SQLite file starts with a 100-byte header, so this keeps the header and drops the page
    // content behind it.
    seed("store_file", "header_only.sqlite", made.substr(0, 100));
    std::string damaged = made;
    // Flips bits in 64 bytes from the middle, for example 4096 to 4159 of an 8192-byte file, and
    // leaves the header readable. The second bound matters for a file shorter than 128 bytes.
    for (size_t at = made.size() / 2; at < made.size() / 2 + 64 && at < damaged.size(); ++at) damaged[at] ^= 0x5A;
    seed("store_file", "damaged_page.sqlite", damaged);
    // Real stores begin with "SQLite format 3" and a zero byte, so this differs within the very
    // first bytes.
    seed("store_file", "not_a_store.sqlite", "SQLite format 2\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository>\n", argv[0]);
        return 2;
    }
    const fs::path repository = argv[1];
    g_corpus = repository / "fuzz/corpus";
    layouts(repository);
    json();
    propertyLists();
    particles();
    encodings();
    services();
    store();
    return 0;
}
