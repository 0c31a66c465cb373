#include "engine/TaskQueue.h"

namespace engine {

TaskQueue& TaskQueue::getInstance() {
    static TaskQueue* queue = new TaskQueue();  // never destroyed: nodes may still call it at exit
    return *queue;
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
