#pragma once
// Feeds an input to the online services as their replies, without network: every request is
// answered inside its call, through the same completion the HTTP client calls. The n-th request of
// an input gets the n-th NUL-separated part of it (the last part again when there are fewer), so
// calls that chain several requests can be reached. The Java side gives an access token and a
// user is logged in, so every call goes as far as its replies let it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Sets up the services once, then takes the first byte of the input as the choice of one of
// `calls` calls (returned) and the rest as the replies.
size_t beginServicesInput(const uint8_t* data, size_t size, size_t calls);
// Forgets cached replies and recorded Java calls, then ends the input as endInput does.
void endServicesInput();

}  // namespace fuzz
