#pragma once
// One value of a property list: a string, number, boolean, array or dictionary. Dictionaries keep
// the order of their keys. Reading a value as another type gives a neutral result (0, "", empty),
// except that numbers and booleans convert between each other and from their text. A dictionary
// finds a key in constant time on average.
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { Null, String, Integer, Real, Boolean, Array, Dictionary };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default;
    static PlistValue string(std::string text);
    static PlistValue integer(long long value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue array(Array items);
    static PlistValue dictionary(Dictionary entries);

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::Null; }

    std::string asString() const;
    // Reals are truncated toward zero and saturate at the bounds of long long; NaN gives 0.
    long long asInteger() const;
    // The value as an integer within [min, max] (a real truncated toward zero, a text read as a decimal
    // number); nullopt for NaN, a value outside the range, a text that is no number, or an array,
    // dictionary or null.
    std::optional<long long> asIntegerIn(long long min, long long max) const;
    double asReal() const;
    bool asBool() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;

    // The entry of a dictionary; null when missing or when this is no dictionary.
    const PlistValue* find(const std::string& key) const;
    // As find, but a null value instead of a null pointer.
    const PlistValue& operator[](const std::string& key) const;

private:
    Type _type = Type::Null;
    std::string _text;
    long long _integer = 0;
    double _real = 0.0;
    bool _boolean = false;
    Array _array;
    Dictionary _dictionary;
    std::unordered_map<std::string, size_t> _positions;  // key -> index of its first entry
};

}  // namespace engine
