#pragma once
// Collects the engine's log lines (from any thread) while it lives, then restores the previous sink.
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine::testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // Whether a captured message contains `text`.
    bool contains(const std::string& text) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
    LogSink _previous;
};

}  // namespace engine::testing
