#pragma once
#include <cstdint>

// The kind of an app request: "turn", "send", "askfor"; other or missing kinds read as the last.
enum fbERequestType : int32_t {
    fbRequestTurn = 0,
    fbRequestSend = 1,
    fbRequestAskFor = 2,
    fbRequestOther = 3,
};
