/*
 * Formats printf-style messages and hands each one either to an installed sink or to the terminal
 * on stderr. One mutex guards the sink, the terminal settings and the set of warnings already
 * shown, so lines from several threads do not mix. The level filter and the once-per-warning rule
 * apply to the terminal alone; a sink receives every line.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

struct Terminal {
    LogLevel minimum = LogLevel::Debug;
    bool warningsOnce = false;
    std::set<std::string> warned;
};

// Distinct warnings remembered; past that a warning prints again rather than the set growing on.
constexpr size_t kMaxWarningsRemembered = 4096;

Terminal& terminal() {
    static Terminal t;
    return t;
}

// With the sink mutex held.
bool terminalShows(const LogLine& line) {
    Terminal& t = terminal();
    if (line.level < t.minimum) return false;
    if (line.level != LogLevel::Warning || !t.warningsOnce) return true;
    // Tested before the insert, so with 4096 entries held even a warning already in the set prints
    // again.
    if (t.warned.size() >= kMaxWarningsRemembered) return true;
    // The insert reports true for a new pair alone. The newline keeps tag "a" with message "bc"
    // apart from tag "ab" with message "c".
    return t.warned.insert(line.tag + '\n' + line.message).second;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, and it uses up its argument list, hence the copy; args stays
    // fresh for the second pass.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(sinkMutex());
    LogLine line{level, tag ? tag : "", std::move(message)};
    if (currentSink()) {
        // The sink runs with the mutex held, and std::mutex is not recursive, so a sink must not
        // call log or setLogSink.
        currentSink()(line);
    } else if (terminalShows(line)) {
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), line.tag.c_str(), line.message.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setTerminalLog(LogLevel minimum, bool warningsOnce) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Terminal& t = terminal();
    t.minimum = minimum;
    t.warningsOnce = warningsOnce;
    t.warned.clear();
}

void checkFailed(const char* message, const char* file, const char* function, int line) {
    log(LogLevel::Error, "check", "%s (%s, %s, line %d)", message ? message : "", file, function, line);
}

}  // namespace engine
