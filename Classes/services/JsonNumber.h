#pragma once
// A JSON number: its value as a double and as an int (truncated toward zero, saturated).
#include <cstdint>

#include "engine/Ref.h"

class JsonNumber : public engine::Ref {
public:
    static JsonNumber* create(int value);
    // A parsed number.
    static JsonNumber* create(double value);
    bool init(int value);
    bool init(double value);

    int32_t m_intValue = 0;
    double m_doubleValue = 0.0;
};
