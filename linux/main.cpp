// The headless game. On the phone the platform's native-activity glue calls the start-up hook and then
// runs the application; here main() plays that glue, runs the frame loop on the virtual clock for a
// few seconds, plays the front end by touches (Play, level 1, Go) and prints each change of the
// running scene.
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
#include "levels/LevelsFactory.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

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
    const std::string content = demangle(typeid(*scene->getChildren().front()).name());
    return own == "engine::Scene" ? content : own;
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

// Plays the front end by touches, as a new player would: Play on the loading screen, level 1 on the
// map, then Go in the pre-level popup. Each step is taken once, when its screen is ready for it.
class FrontEndPlayer {
public:
    void onFrame(engine::HeadlessRunner& runner, engine::Scene* running) {
        engine::Node* content = running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
        if (auto* loading = dynamic_cast<LoadingScene*>(content); loading && !_pressedPlay) {
            if (loading->getPlayButton()) {
                runner.tap(centreOf(loading->getPlayButton()));
                _pressedPlay = true;
            }
            return;
        }
        auto* map = dynamic_cast<LevelsMapLayer*>(content);
        if (!map || !map->isSceneBuilt()) return;
        if (!_tappedLevel && !map->isMenuHidden() && !map->getLevelButtons().empty() && map->getLevelButtons()[0]) {
            runner.tap(centreOf(map->getLevelButtons()[0]));
            _tappedLevel = true;
            return;
        }
        BasePopUp* popup = map->getPrelevelPopup();
        if (_tappedLevel && !_pressedGo && popup && popup->m_isOpen && popup->getNumberOfRunningActions() == 0) {
            if (engine::ui::Widget* go = popup->getChildByName("go_btn")) {
                std::printf("           level %d: Go\n", LevelsFactory::getInstance()->GetCurrentLevel());
                runner.tap(centreOf(go));
                _pressedGo = true;
            }
        }
    }

private:
    bool _pressedPlay = false;
    bool _tappedLevel = false;
    bool _pressedGo = false;
};

float secondsFromArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) return std::strtof(argv[i + 1], nullptr);
    }
    return 6.f;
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
    FrontEndPlayer player;
    for (long frame = 0; frame < frames; ++frame) {
        runner.step();
        player.onFrame(runner, director->getRunningScene());
        if (director->getRunningScene() != shown) {
            shown = director->getRunningScene();
            std::printf("%6.3f s  %s\n", director->getTotalTime(), describe(shown).c_str());
        }
    }
    return 0;
}
