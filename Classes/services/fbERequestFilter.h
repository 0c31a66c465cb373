#pragma once
#include <cstdint>

// Which recipients the request dialog offers: everyone, "app_users" or "app_non_users".
enum fbERequestFilter : int32_t {
    fbRequestFilterNone = 0,
    fbRequestFilterAppUsers = 1,
    fbRequestFilterAppNonUsers = 2,
};
