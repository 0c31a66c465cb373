#pragma once
// Completions posted by other threads (HTTP, texture loading, the Java side) to run on the main
// thread at the start of the next frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    using Task = std::function<void()>;

    static TaskQueue& getInstance();

    // Safe from any thread.
    void post(Task task);
    // Main thread: runs what was posted before the call; tasks posted meanwhile wait for the next run.
    void runPending();
    size_t pendingCount() const;
    void clear();

private:
    TaskQueue() = default;
    mutable std::mutex _mutex;
    std::vector<Task> _tasks;
};

}  // namespace engine
