/*
 * Swaps in a log sink that appends to a list, and puts the former sink back on destruction. One
 * mutex guards the list, so lines can arrive while a test reads it.
 */
#include "LogCapture.h"

#include <algorithm>

namespace engine::testing {

LogCapture::LogCapture() {
    _previous = setLogSink([this](const LogLine& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(_previous); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy, which the caller can walk through without the lock.
    return _lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& line) { return line.message.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace engine::testing
