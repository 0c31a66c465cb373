#pragma once
#include <cstdint>

// Size of a profile picture asked of the social network: "square", "small", "normal", "large".
enum fbEProfileImageType : int32_t {
    fbProfileImageSquare = 0,
    fbProfileImageSmall = 1,
    fbProfileImageNormal = 2,
    fbProfileImageLarge = 3,
};
