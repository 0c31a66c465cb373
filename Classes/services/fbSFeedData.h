#pragma once
#include <string>

// One post to the player's feed.
struct fbSFeedData {
    std::string link;
    std::string picture;
    std::string name;
    std::string caption;
    std::string description;
    std::string message;
};
