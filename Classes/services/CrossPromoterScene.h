#pragma once
// The full-screen promotion: a background, the promoted game's picture as a button, an optional
// title and a close button. Opened with a return scene it replaces the running scene and closes
// back to it; without one it is pushed and closes by a pop.
#include <string>

#include "engine/Color.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "services/ECPSceneMode.h"
#include "services/SPromotionalAd.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class CrossPromoterScene : public engine::Layer {
public:
    static constexpr const char* kMoreGamesTitle = "More Games";

    // `text` names the title picture in mode 0 and the title's font in mode 2; `color` colours the
    // mode-2 title. Reports the promotion as shown.
    static void Open(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton, SPromotionalAd ad,
                     const std::string& text, const engine::Color3B& color, engine::Scene* returnScene);
    // A new scene whose only child is the layer; null when the layer cannot be made.
    static engine::Scene* createScene(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton,
                                      SPromotionalAd ad, const std::string& text, const engine::Color3B& color,
                                      engine::Scene* returnScene);
    // Null without an ad picture to show.
    static CrossPromoterScene* create(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton,
                                      SPromotionalAd ad, const std::string& text, const engine::Color3B& color,
                                      engine::Scene* returnScene);

    // Reports the dismissal and leaves the promotion, once.
    void closeButtonClicked();
    // The Back key closes.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    using engine::Layer::init;
    virtual bool init(ECPSceneMode mode, engine::Sprite* background, engine::Sprite* closeButton, SPromotionalAd ad,
                      const std::string& text, const engine::Color3B& color, engine::Scene* returnScene);

    engine::Scene* getReturnScene() const { return m_returnScene.get(); }
    const SPromotionalAd& getPromotion() const { return m_ad; }

private:
    void adClicked();

    engine::RefPtr<engine::Scene> m_returnScene;
    SPromotionalAd m_ad;
    bool m_closed = false;
};
