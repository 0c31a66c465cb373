#pragma once
#include <string>

// An open-graph story to share.
struct buSGraphActionStory {
    std::string appNamespace;
    std::string action;
    std::string object;
};
