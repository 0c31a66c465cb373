#pragma once
// The first scene after the splash: background, logo and a now-loading caption; a second later it
// preloads the map's and the level screens' assets, resets the counters kept for one launch and
// builds the level map in advance, then offers play (a fade to that map) and a social connect.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "services/fbEErrorCode.h"

namespace engine {
class Scene;
}
class BasePopUp;
class ZerarozIvivirOdevIvod;

class LoadingScene : public engine::Layer {
public:
    static constexpr int kCaptionTag = 1000;
    static constexpr float kLoadDelay = 1.f;
    static constexpr float kFadeSeconds = 0.3f;
    // Preloading of the level screens, which register it (the level screens are built elsewhere).
    using Preloader = void (*)();
    static void SetLevelPreloaders(std::initializer_list<Preloader> preloaders);

    static engine::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    void loadScenes(float dt);
    void createInnerScene();
    void playClicked(engine::Ref* sender);
    void connectFcebookButtonClicked(engine::Ref* sender);
    void ConnectToFacebookClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    // The login's answer, on the loading screen then running, if any.
    static void FacebookLoginResult(const fbEErrorCode& code);
    void FacebookPopupOpened();
    void FacebookPopupClosed();
    void loadRequestsMap(float) {}
    void checkLoading(float) {}

    engine::Scene* getMapScene() const { return m_mapScene; }
    engine::Scene* getLoginMapScene() const { return m_loginMapScene; }
    BasePopUp* getConnectPopup() const { return m_connectPopup; }
    ZerarozIvivirOdevIvod* getPlayButton() const { return m_playButton; }
    ZerarozIvivirOdevIvod* getConnectButton() const { return m_connectButton; }
    // A popup is open over the screen, or on its way in: its buttons wait for it.
    bool isPopupOpen() const;

private:
    engine::Scene* m_mapScene = nullptr;
    engine::Scene* m_loginMapScene = nullptr;
    BasePopUp* m_connectPopup = nullptr;
    engine::ui::Widget* m_popupLoginButton = nullptr;
    ZerarozIvivirOdevIvod* m_connectButton = nullptr;
    ZerarozIvivirOdevIvod* m_playButton = nullptr;
    // Set by the first press of play: a second press during the fade changes nothing.
    bool m_leaving = false;
};
