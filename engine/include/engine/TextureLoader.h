#pragma once
// The texture cache's loader thread: reads image headers off the main thread and hands each
// result to the main thread through the TaskQueue. The thread starts with the first load and is
// joined on destruction; loads not yet started then are dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/Image.h"

namespace engine {

class TextureLoader {
public:
    // Empty when the file could not be read or is not an image.
    using Completion = std::function<void(const std::optional<Image::Header>&)>;

    TextureLoader() = default;
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // `fullPath` is absolute; `completion` runs on the main thread at the start of a later frame.
    void load(const std::string& fullPath, Completion completion);
    // Blocks until every load requested so far has been posted to the main thread.
    void waitUntilIdle();

private:
    struct Job {
        std::string fullPath;
        Completion completion;
    };
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
