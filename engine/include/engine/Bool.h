#pragma once
// A boolean as a reference-counted value.
#include "engine/Ref.h"

namespace engine {

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool init(bool value) {
        _value = value;
        return true;
    }

    bool getValue() const { return _value; }

private:
    bool _value = false;
};

}  // namespace engine
