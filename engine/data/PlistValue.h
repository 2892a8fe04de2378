// A property-list value: dictionary, array, string, integer, real, boolean, data or date.
//
// The reader (Plist.h) produces these and the writer turns them back into XML. Readers of
// asset files use the typed accessors with defaults, which never fail:
//
//   const PlistValue& emitter = result.value;
//   float life = emitter.getFloat("particleLifespan", 0);   // <real>, <integer>, "1.5", <true/>
//   int count = emitter.getInt("maxParticles", 0);          // <integer> or a whole <real>
//   std::string tex = emitter.getString("textureFileName");
//   for (const PlistValue& fixture : body.getArray("fixtures")) ...
//
// Numbers are lenient as asset files are: an integer reads as a real and the other way round
// (a real truncates toward zero, clamped to the target range), a numeric string reads as its
// number, and booleans read as 1 and 0. Looking a key up in a value that is not a dictionary,
// or an index past the end of an array, gives the null value, whose accessors give defaults.
//
// A dictionary keeps its keys sorted (lookups are binary searches); a key set twice keeps the
// last value. Values copy deeply; nothing is shared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Data, Date };

    using Array = std::vector<PlistValue>;
    using Member = std::pair<std::string, PlistValue>;
    using Members = std::vector<Member>;  ///< sorted by key, keys unique
    using Bytes = std::vector<uint8_t>;

    PlistValue() = default;  ///< the null value
    static PlistValue dict();
    static PlistValue array(Array items = {});
    static PlistValue string(std::string text);
    static PlistValue integer(int64_t v);
    static PlistValue real(double v);
    static PlistValue boolean(bool v);
    static PlistValue data(Bytes bytes);
    /// A date keeps its text as written ("2015-04-01T12:00:00Z").
    static PlistValue date(std::string text);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isDict() const { return type() == Type::Dict; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    /// True for integers and reals.
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }

    // ---- This value as a scalar -----------------------------------------------------------
    /// The text of a string or a date; `fallback` for anything else.
    std::string asString(std::string_view fallback = {}) const;
    /// The same text without a copy (empty for anything else), valid while this value is.
    std::string_view asStringView() const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    int asInt(int fallback = 0) const;
    /// Booleans; numbers (non-zero is true); strings "true"/"yes"/"false"/"no" (any case) or
    /// a number.
    bool asBool(bool fallback = false) const;
    /// The bytes of a data value (empty for anything else).
    const Bytes& asData() const;

    // ---- Dictionaries ---------------------------------------------------------------------
    bool has(std::string_view key) const { return find(key) != nullptr; }
    /// The value under `key`, or nullptr when missing or this is not a dictionary.
    const PlistValue* find(std::string_view key) const;
    /// The value under `key`, or the null value.
    const PlistValue& get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const {
        return get(key).asString(fallback);
    }
    double getDouble(std::string_view key, double fallback = 0) const {
        return get(key).asDouble(fallback);
    }
    float getFloat(std::string_view key, float fallback = 0) const {
        return get(key).asFloat(fallback);
    }
    int getInt(std::string_view key, int fallback = 0) const { return get(key).asInt(fallback); }
    int64_t getInt64(std::string_view key, int64_t fallback = 0) const {
        return get(key).asInt64(fallback);
    }
    bool getBool(std::string_view key, bool fallback = false) const {
        return get(key).asBool(fallback);
    }
    /// The array under `key` (empty when missing or not an array).
    const Array& getArray(std::string_view key) const { return get(key).items(); }
    /// The dictionary under `key`, or the null value (whose lookups all give defaults).
    const PlistValue& getDict(std::string_view key) const;
    /// Sets `key` (a null value becomes an empty dictionary first). Ignored on other types.
    void set(std::string key, PlistValue value);
    /// Removes `key`; false when it was not there.
    bool erase(std::string_view key);
    /// The members in key order (empty unless this is a dictionary).
    const Members& members() const;

    // ---- Arrays ---------------------------------------------------------------------------
    /// Number of items of an array or members of a dictionary; 0 otherwise.
    size_t size() const;
    /// Item i of an array, or the null value.
    const PlistValue& at(size_t i) const;
    /// The items (empty unless this is an array).
    const Array& items() const;
    /// Appends to an array (a null value becomes an empty array first). Ignored on other types.
    void push(PlistValue value);

    bool operator==(const PlistValue& o) const { return v_ == o.v_; }

    /// The shared null value (what failed lookups return).
    static const PlistValue& null();

  private:
    struct DataBox {
        Bytes bytes;
        bool operator==(const DataBox&) const = default;
    };
    struct DateBox {
        std::string text;
        bool operator==(const DateBox&) const = default;
    };
    struct DictBox {
        Members members;
        bool operator==(const DictBox&) const;
    };
    // The order of the alternatives follows Type.
    std::variant<std::monostate, DictBox, Array, std::string, int64_t, double, bool, DataBox,
                 DateBox>
        v_;

    Members::const_iterator lowerBound(std::string_view key) const;
};

}  // namespace engine
