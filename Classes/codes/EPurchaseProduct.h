/*
 * Gives each product a fixed 32-bit number, 0 to 17 without gaps; since every value is written
 * out, reordering the lines changes no id.
 */
#pragma once
#include <cstdint>

// Product ids of the store and of purchases with coins.
enum EPurchaseProduct : int32_t {
    ProductExtraTime = 0,
    ProductExtraShots = 1,
    ProductUnused = 2,
    ProductMagicBubbles = 3,
    ProductSniper = 4,
    ProductFireball = 5,
    ProductMulticolour = 6,
    ProductFullLife = 7,
    ProductDeathRow = 8,
    ProductCoinPack1 = 9,
    ProductCoinPack2 = 10,
    ProductCoinPack3 = 11,
    ProductCoinPack4 = 12,
    ProductCoinPack5 = 13,
    ProductMoreShots = 14,
    ProductBomb = 15,
    ProductStarterPack = 16,
    ProductStarterPackButton = 17,
};
