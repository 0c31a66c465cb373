#pragma once
// Reads a UI layout file (JSON, see the engine README) into a widget tree. A missing file, malformed
// JSON, an unknown widget kind or a field of the wrong type gives null and one log line naming the
// file and the problem; nothing half-built is returned.
#include <string>

namespace engine::ui {

class Widget;

class LayoutReader {
public:
    // The file is found through FileUtils. The tree is autoreleased.
    static Widget* widgetFromJsonFile(const std::string& file);
    // `source` names the text in log lines.
    static Widget* widgetFromJsonString(const std::string& json, const std::string& source);
};

}  // namespace engine::ui
