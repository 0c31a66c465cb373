#pragma once
// The engine's one log call. Lines go to stderr unless a sink is installed (tests capture them).
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string message;
};

using LogSink = std::function<void(const LogLine&)>;

void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// What stderr shows while no sink is installed: lines from `minimum` up and, with `warningsOnce`,
// each distinct warning (tag and text) only the first time. By default it shows every line. An
// installed sink always gets every line.
void setTerminalLog(LogLevel minimum, bool warningsOnce);

// A failed internal check: logs the message with its source place; execution goes on.
void checkFailed(const char* message, const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_CHECK(condition, message)                                          \
    do {                                                                          \
        if (!(condition)) engine::checkFailed((message), __FILE__, __func__, __LINE__); \
    } while (0)
