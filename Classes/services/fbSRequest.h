/*
 * Carries sender, recipient and payload as text; the kind stays fbRequestOther until it is set.
 */
#pragma once
#include <string>

#include "services/fbERequestType.h"

// One app request the player received.
struct fbSRequest {
    std::string fromId;
    std::string toId;
    std::string fromFirstName;
    std::string toName;
    std::string data;
    std::string id;
    std::string objectId;
    fbERequestType actionType = fbRequestOther;
};
