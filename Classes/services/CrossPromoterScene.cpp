#include "services/CrossPromoterScene.h"

void CrossPromoterScene::Open(ECPSceneMode, engine::Sprite*, engine::Sprite*, SPromotionalAd, const std::string&,
                              const engine::Color3B&, engine::Scene*) {}
