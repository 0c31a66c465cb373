#pragma once
// Values that Java threads hand to the main thread. A JNI export posts (the only thing it does
// besides logging); the waiting service's per-frame check takes them on the main thread. Every
// value posted is taken once, in order.
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

template <typename T>
class JavaHandoff {
public:
    // Any thread.
    void post(T value) {
        std::lock_guard<std::mutex> lock(_mutex);
        _values.push_back(std::move(value));
    }
    // Main thread: the oldest value not yet taken.
    std::optional<T> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_values.empty()) return std::nullopt;
        T value = std::move(_values.front());
        _values.pop_front();
        return value;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _values.clear();
    }

private:
    std::mutex _mutex;
    std::deque<T> _values;
};
