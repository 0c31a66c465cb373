#include "engine/TaskQueue.h"

#include "engine/Singleton.h"

namespace engine {

TaskQueue& TaskQueue::getInstance() {
    // Never dropped: nodes reach it while they are destroyed, even by its own reset.
    return *Singleton<TaskQueue>::get([] { return new TaskQueue(); });
}

void TaskQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.push_back(std::move(task));
}

void TaskQueue::runPending() {
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        tasks.swap(_tasks);
    }
    for (Task& task : tasks) task();
}

size_t TaskQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _tasks.size();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.clear();
}

}  // namespace engine
