#pragma once
#include <cstdint>

// The result of a purchase with coins.
enum ECoinsPurchaseStatus : int32_t {
    CoinsPurchaseBought = 0,
    // No internet connection, or a server error.
    CoinsPurchaseNoConnection = 1,
    // Not enough coins, or refused by the server.
    CoinsPurchaseNotEnoughCoins = 2,
};
