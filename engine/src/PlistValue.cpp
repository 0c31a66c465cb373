/*
 * Holds one property-list value of any type and converts it on request. The static factories set
 * the type together with its matching field, and the accessors switch on that type, giving a
 * neutral result instead of an error when no conversion exists. asIntegerIn() is the strict
 * exception, reporting unusable or out-of-range values as nullopt. Dictionaries keep their entries
 * in order and add an index by key for lookups.
 */
#include "engine/PlistValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {
// Shared empty results for a missing key or a wrong type. They are static so that accessors can
// return references that stay valid after the call.
const PlistValue kNull;

// 2^63, exactly representable; every double below it in magnitude fits a long long once truncated.
constexpr double kIntegerLimit = 9223372036854775808.0;

long long saturatedInteger(double real) {
    // Casting NaN or an out-of-range double to an integer is undefined behaviour, so those cases
    // are settled first. The lower test is strict because -2^63 itself fits, while +2^63 does not.
    if (std::isnan(real)) return 0;
    if (real >= kIntegerLimit) return std::numeric_limits<long long>::max();
    if (real < -kIntegerLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(real);
}
const PlistValue::Array kNoItems;
const PlistValue::Dictionary kNoEntries;
}  // namespace

PlistValue PlistValue::string(std::string text) {
    PlistValue value;
    value._type = Type::String;
    value._text = std::move(text);
    return value;
}

PlistValue PlistValue::integer(long long number) {
    PlistValue value;
    value._type = Type::Integer;
    value._integer = number;
    return value;
}

PlistValue PlistValue::real(double number) {
    PlistValue value;
    value._type = Type::Real;
    value._real = number;
    return value;
}

PlistValue PlistValue::boolean(bool flag) {
    PlistValue value;
    value._type = Type::Boolean;
    value._boolean = flag;
    return value;
}

PlistValue PlistValue::array(Array items) {
    PlistValue value;
    value._type = Type::Array;
    value._array = std::move(items);
    return value;
}

PlistValue PlistValue::dictionary(Dictionary entries) {
    PlistValue value;
    value._type = Type::Dictionary;
    value._dictionary = std::move(entries);
    value._positions.reserve(value._dictionary.size());
    // Positions are stored as indexes, not pointers, so they remain right when the value is copied
    // or moved. If a key occurs twice, emplace keeps the first position, and find() returns that
    // entry.
    for (size_t i = 0; i < value._dictionary.size(); ++i) value._positions.emplace(value._dictionary[i].first, i);
    return value;
}

std::string PlistValue::asString() const {
    switch (_type) {
        case Type::String: return _text;
        case Type::Integer: return std::to_string(_integer);
        // std::to_string writes six decimals, so 0.5 becomes "0.500000".
        case Type::Real: return std::to_string(_real);
        case Type::Boolean: return _boolean ? "true" : "false";
        default: return "";
    }
}

long long PlistValue::asInteger() const {
    switch (_type) {
        // Text without leading digits gives 0, and text beyond the range gives the nearest limit.
        case Type::String: return std::strtoll(_text.c_str(), nullptr, 10);
        case Type::Integer: return _integer;
        case Type::Real: return saturatedInteger(_real);
        case Type::Boolean: return _boolean ? 1 : 0;
        default: return 0;
    }
}

std::optional<long long> PlistValue::asIntegerIn(long long min, long long max) const {
    long long value = 0;
    switch (_type) {
        case Type::String: {
            const char* start = _text.c_str();
            char* end = nullptr;
            // strtoll reports overflow only through errno and never clears it, so an older error
            // would otherwise be taken for one of this call.
            errno = 0;
            value = std::strtoll(start, &end, 10);
            if (end == start || errno == ERANGE) return std::nullopt;
            break;
        }
        case Type::Real:
            if (std::isnan(_real) || _real >= kIntegerLimit || _real < -kIntegerLimit) return std::nullopt;
            // Fractions are cut off before the range test, so 2.9 is accepted as 2 in 1..2.
            value = static_cast<long long>(_real);
            break;
        case Type::Integer:
        case Type::Boolean: value = asInteger(); break;
        default: return std::nullopt;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

double PlistValue::asReal() const {
    switch (_type) {
        case Type::String: return std::strtod(_text.c_str(), nullptr);
        case Type::Integer: return static_cast<double>(_integer);
        case Type::Real: return _real;
        case Type::Boolean: return _boolean ? 1.0 : 0.0;
        default: return 0.0;
    }
}

bool PlistValue::asBool() const {
    switch (_type) {
        case Type::String: return _text == "true" || _text == "YES" || asInteger() != 0;
        case Type::Integer: return _integer != 0;
        case Type::Real: return _real != 0.0;
        case Type::Boolean: return _boolean;
        default: return false;
    }
}

const PlistValue::Array& PlistValue::asArray() const { return _type == Type::Array ? _array : kNoItems; }

const PlistValue::Dictionary& PlistValue::asDictionary() const {
    return _type == Type::Dictionary ? _dictionary : kNoEntries;
}

// Null means either that the key is absent or that this is no dictionary. The pointer refers into
// this value and ends with it.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (_type != Type::Dictionary) return nullptr;
    const auto position = _positions.find(key);
    return position == _positions.end() ? nullptr : &_dictionary[position->second].second;
}

// Never fails, so lookups can be chained through missing levels; use find() where absence must be
// told apart.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* value = find(key);
    return value ? *value : kNull;
}

}  // namespace engine
