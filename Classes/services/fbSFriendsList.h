/*
 * Holds a single id and name, both empty until filled.
 */
#pragma once
#include <string>

// One friend.
struct fbSFriendsList {
    std::string id;
    std::string name;
};
