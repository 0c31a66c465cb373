/*
 * Two login states; logged in is 0, so it tests false.
 */
#pragma once
#include <cstdint>

enum fbELoginStatus : int32_t {
    fbLoggedIn = 0,
    fbNotLoggedIn = 1,
};
