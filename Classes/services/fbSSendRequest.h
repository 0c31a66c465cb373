#pragma once
#include <string>
#include <vector>

// An app request that was sent: its recipients in the order the dialog gave them, and its id.
struct fbSSendRequest {
    std::vector<std::string> recipientIds;
    std::string requestId;
};
