/*
 * Holds its own copy of a text, set through init, and both getters lend it out without copying.
 */
#pragma once
// A text as a reference-counted value.
#include <string>

#include "engine/Ref.h"

namespace engine {

class String : public Ref {
public:
    static String* create(const std::string& text);
    bool init(const std::string& text) {
        _text = text;
        return true;
    }

    const std::string& getString() const { return _text; }
    // The pointer is valid only until init runs again or this object is destroyed.
    const char* getCString() const { return _text.c_str(); }

private:
    std::string _text;
};

}  // namespace engine
