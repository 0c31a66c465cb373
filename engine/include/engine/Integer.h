#pragma once
// An integer as a reference-counted value.
#include "engine/Ref.h"

namespace engine {

class Integer : public Ref {
public:
    static Integer* create(int value);
    bool init(int value) {
        _value = value;
        return true;
    }

    int getValue() const { return _value; }

private:
    int _value = 0;
};

}  // namespace engine
