#include "scenes/frontend/CoinsPopup.h"

CoinsPopup* CoinsPopup::Create(engine::Node* parent, const Callback& closeCallback) {
    return build<CoinsPopup>([&](CoinsPopup* popup) {
        return popup->BasePopUp::Create(parent, "coins_shop.json", Horizontal, "x_btn", closeCallback, nullptr, true,
                                        false, false);
    });
}

void CoinsPopup::RegisterAsCoinShop() {
    BasePopUp::SetCoinShopFactory(
        [](engine::Node* parent, const Callback& closeCallback) -> BasePopUp* { return Create(parent, closeCallback); });
}
