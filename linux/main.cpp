// The headless game. On the phone the platform's native-activity glue calls the start-up hook and then
// runs the application; here main() plays that glue, runs the frame loop on the virtual clock for a
// few seconds and prints each change of the running scene.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/NativeAppInit.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/Scene.h"

namespace {

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : name;
}

// A scene is named after its content: the class of its first child, or its own class.
std::string describe(engine::Scene* scene) {
    if (!scene) return "none";
    const std::string own = demangle(typeid(*scene).name());
    if (scene->getChildren().empty()) return own;
    const engine::Node& first = *scene->getChildren().front();
    const std::string content = demangle(typeid(first).name());
    return own == "engine::Scene" ? content : own;
}

float secondsFromArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) return std::strtof(argv[i + 1], nullptr);
    }
    return 3.f;
}

}  // namespace

int main(int argc, char** argv) {
    const float seconds = secondsFromArguments(argc, argv);
    NativeAppInit(nullptr);
    engine::HeadlessRunner runner;
    if (!runner.launch()) {
        std::fprintf(stderr, "launch failed\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* shown = nullptr;
    const long frames = static_cast<long>(seconds / runner.getFrameTime() + 0.5f);
    for (long frame = 0; frame < frames; ++frame) {
        runner.step();
        if (director->getRunningScene() != shown) {
            shown = director->getRunningScene();
            std::printf("%6.3f s  %s\n", director->getTotalTime(), describe(shown).c_str());
        }
    }
    return 0;
}
