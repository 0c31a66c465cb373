#pragma once
#include <cstdint>

// Result codes of the social-network and game-server client.
enum fbEErrorCode : int32_t {
    fbErrorFailed = 0,
    // Graph error subcodes 463, 458 and 467.
    fbErrorSessionExpired = 1,
    fbErrorNotLoggedIn = 2,
    fbErrorTokenInvalid = 3,
    fbErrorSuccess = 4,
};
