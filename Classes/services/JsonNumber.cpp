/*
 * Fills both readings of a number at creation, so that later reads need no conversion or range
 * check.
 */
#include "services/JsonNumber.h"

#include <cmath>
#include <limits>

JsonNumber* JsonNumber::create(int value) { return engine::createObject<JsonNumber>(value); }

JsonNumber* JsonNumber::create(double value) { return engine::createObject<JsonNumber>(value); }

bool JsonNumber::init(int value) {
    m_intValue = value;
    m_doubleValue = value;
    return true;
}

bool JsonNumber::init(double value) {
    m_doubleValue = value;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    // Casting NaN or an out-of-range double to an integer is undefined, so these cases are settled
    // first: 3e9 gives 2147483647, NaN gives 0, -2.7 gives -2.
    if (std::isnan(value)) {
        m_intValue = 0;
    } else if (value >= kMax) {
        m_intValue = std::numeric_limits<int32_t>::max();
    } else if (value <= kMin) {
        m_intValue = std::numeric_limits<int32_t>::min();
    } else {
        m_intValue = static_cast<int32_t>(std::trunc(value));
    }
    return true;
}
