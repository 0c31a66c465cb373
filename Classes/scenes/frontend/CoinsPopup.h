#pragma once
// The coin shop ("coins_shop.json"): in from the left, attached to its parent while open and only
// detached when it has closed, so that it can be opened again. The shop's products and purchases
// arrive with the front-end screens.
#include "ui/BasePopUp.h"

class CoinsPopup : public BasePopUp {
public:
    static CoinsPopup* Create(engine::Node* parent, const Callback& closeCallback);
    // Makes this the shop that every popup's GetCoins opens (the application does it at launch).
    static void RegisterAsCoinShop();
};
