/*
 * Reads image headers on one worker thread, which the first load starts, and posts each result to
 * TaskQueue so that completions run where that queue is run. Jobs are taken in the order they were
 * given. _mutex guards _jobs, _busy and _stopping; _wake announces a job or the stop, and _idle
 * announces that nothing is queued or being read.
 */
#include "engine/TextureLoader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/TaskQueue.h"

namespace engine {
namespace {

// The path is already resolved, so the file is read directly: FileUtils may be reset by the main
// thread while a load runs.
std::optional<Image::Header> readHeaderOfFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Image::readHeader(data.data(), data.size());
}

}  // namespace

// Queued jobs are dropped without their completions, while a read under way is finished and posted
// before the join returns.
TextureLoader::~TextureLoader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void TextureLoader::load(const std::string& fullPath, Completion completion) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({fullPath, std::move(completion)});
        if (!_thread.joinable()) _thread = std::thread(&TextureLoader::run, this);
    }
    _wake.notify_one();
}

void TextureLoader::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void TextureLoader::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) break;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        // Unlocked during the read, so that load is not held up by the disk; _busy shows that an
        // empty queue is not yet idle.
        lock.unlock();
        std::optional<Image::Header> header = readHeaderOfFile(job.fullPath);
        // Posted before _busy is cleared, so that waitUntilIdle returns with the completion
        // already queued.
        TaskQueue::getInstance().post(
            [completion = std::move(job.completion), header = std::move(header)] { completion(header); });
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
    _busy = false;
    _idle.notify_all();
}

}  // namespace engine
