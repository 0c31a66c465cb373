#pragma once
#include <string>

// What the cross-promotion library says about a newer version of the app.
struct SVersionUpdateData {
    std::string description;
    std::string link;
    bool force = false;
};
