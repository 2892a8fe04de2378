/*
 * Stores a property-list value in one variant and converts it on request to whatever type the
 * caller asks for. The variant's index doubles as the Type, so accessors switch on type() and then
 * read the matching alternative. Dictionaries are vectors sorted by key, and find(), set() and
 * erase() all locate their place through lowerBound(). Lookups that fail return references to
 * shared static empty objects, so chained calls need no null checks.
 */
#include "engine/data/PlistValue.h"

#include <algorithm>
#include <cctype>

#include "engine/data/NumberText.h"

namespace engine {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const PlistValue::Array& emptyArray() {
    // Static because callers receive a reference that must stay valid after the call.
    static const PlistValue::Array empty;
    return empty;
}
const PlistValue::Members& emptyMembers() {
    static const PlistValue::Members empty;
    return empty;
}
const PlistValue::Bytes& emptyBytes() {
    static const PlistValue::Bytes empty;
    return empty;
}

}  // namespace

bool PlistValue::DictBox::operator==(const DictBox& o) const {
    // Comparing in sequence is enough because keys are sorted and unique: two dictionaries filled
    // in different orders still compare equal.
    return members == o.members;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.v_ = DictBox{};
    return v;
}
PlistValue PlistValue::array(Array items) {
    PlistValue v;
    v.v_ = std::move(items);
    return v;
}
PlistValue PlistValue::string(std::string text) {
    PlistValue v;
    v.v_ = std::move(text);
    return v;
}
PlistValue PlistValue::integer(int64_t i) {
    PlistValue v;
    v.v_ = i;
    return v;
}
PlistValue PlistValue::real(double d) {
    PlistValue v;
    v.v_ = d;
    return v;
}
PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.v_ = b;
    return v;
}
PlistValue PlistValue::data(Bytes bytes) {
    PlistValue v;
    v.v_ = DataBox{std::move(bytes)};
    return v;
}
PlistValue PlistValue::date(std::string text) {
    PlistValue v;
    // The box makes a date a different alternative from a plain string, although both hold a
    // std::string.
    v.v_ = DateBox{std::move(text)};
    return v;
}

const PlistValue& PlistValue::null() {
    static const PlistValue nothing;
    return nothing;
}

std::string PlistValue::asString(std::string_view fallback) const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* d = std::get_if<DateBox>(&v_)) return d->text;
    return std::string(fallback);
}

std::string_view PlistValue::asStringView() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* d = std::get_if<DateBox>(&v_)) return d->text;
    return {};
}

double PlistValue::asDouble(double fallback) const {
    switch (type()) {
        case Type::Integer:
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        case Type::Bool:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::String:
            return parseReal(std::get<std::string>(v_)).value_or(fallback);
        default:
            return fallback;
    }
}

float PlistValue::asFloat(float fallback) const {
    // The fallback passes through the clamp too. A finite one comes back unchanged, as float to
    // double and back is exact.
    return clampToFloat(asDouble(static_cast<double>(fallback)));
}

int64_t PlistValue::asInt64(int64_t fallback) const {
    switch (type()) {
        case Type::Integer:
            return std::get<int64_t>(v_);
        case Type::Real:
            return realToInt64(std::get<double>(v_)).value_or(fallback);
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // The integer parse comes first to keep precision: a double cannot hold
            // "9007199254740993" (2^53 + 1). Text such as "2.9" or "1e3" fails it and goes by way
            // of a real, giving 2 and 1000.
            if (auto i = parseInteger(s)) return *i;
            if (auto d = parseReal(s)) return realToInt64(*d).value_or(fallback);
            return fallback;
        }
        default:
            return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    // Clamps instead of wrapping: with a 32-bit int, 3000000000 reads as 2147483647.
    return clampToInt(asInt64(fallback));
}

bool PlistValue::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Integer:
            return std::get<int64_t>(v_) != 0;
        case Type::Real:
            return std::get<double>(v_) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // The words must match without surrounding blanks, whereas parseReal() trims: " 1 " is
            // true, but " yes " gives the fallback.
            if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "yes")) return true;
            if (equalsIgnoringCase(s, "false") || equalsIgnoringCase(s, "no")) return false;
            if (auto d = parseReal(s)) return *d != 0.0;
            return fallback;
        }
        default:
            return fallback;
    }
}

const PlistValue::Bytes& PlistValue::asData() const {
    if (auto* d = std::get_if<DataBox>(&v_)) return d->bytes;
    return emptyBytes();
}

// Requires a dictionary, as std::get throws on any other type; callers check isDict() first.
// Returns the first member whose key is not less than `key`, which may be a different key or the
// end.
PlistValue::Members::const_iterator PlistValue::lowerBound(std::string_view key) const {
    const Members& m = std::get<DictBox>(v_).members;
    return std::lower_bound(m.begin(), m.end(), key,
                            [](const Member& a, std::string_view k) { return a.first < k; });
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (!isDict()) return nullptr;
    auto it = lowerBound(key);
    // Both tests are needed: with keys "a" and "c", looking up "b" lands on "c", and looking up
    // "d" lands on the end.
    if (it == std::get<DictBox>(v_).members.end() || it->first != key) return nullptr;
    return &it->second;
}

const PlistValue& PlistValue::get(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? *v : null();
}

const PlistValue& PlistValue::getDict(std::string_view key) const {
    const PlistValue& v = get(key);
    return v.isDict() ? v : null();
}

void PlistValue::set(std::string key, PlistValue value) {
    // Has to precede the isDict() test, so that a default-constructed value can be filled
    // directly.
    if (isNull()) v_ = DictBox{};
    if (!isDict()) return;
    Members& m = std::get<DictBox>(v_).members;
    // lowerBound() is const and returns a const_iterator; its distance from the start gives a
    // mutable iterator to the same member.
    auto pos = m.begin() + (lowerBound(key) - m.cbegin());
    if (pos != m.end() && pos->first == key) {
        pos->second = std::move(value);
    } else {
        // Inserting at the lower bound keeps the keys sorted, which the binary search relies on.
        // It can move other members, so pointers and references from find() or get() must not be
        // kept across a set(). The same goes for erase().
        m.emplace(pos, std::move(key), std::move(value));
    }
}

bool PlistValue::erase(std::string_view key) {
    if (!isDict()) return false;
    Members& m = std::get<DictBox>(v_).members;
    auto pos = m.begin() + (lowerBound(key) - m.cbegin());
    if (pos == m.end() || pos->first != key) return false;
    m.erase(pos);
    return true;
}

const PlistValue::Members& PlistValue::members() const {
    if (auto* d = std::get_if<DictBox>(&v_)) return d->members;
    return emptyMembers();
}

size_t PlistValue::size() const {
    if (auto* a = std::get_if<Array>(&v_)) return a->size();
    if (auto* d = std::get_if<DictBox>(&v_)) return d->members.size();
    return 0;
}

const PlistValue& PlistValue::at(size_t i) const {
    // An index past the end and a value that is not an array are treated alike.
    if (auto* a = std::get_if<Array>(&v_); a && i < a->size()) return (*a)[i];
    return null();
}

const PlistValue::Array& PlistValue::items() const {
    if (auto* a = std::get_if<Array>(&v_)) return *a;
    return emptyArray();
}

void PlistValue::push(PlistValue value) {
    // Once a null has become an array, the test below succeeds and the item is appended. Values of
    // other types fail it and stay unchanged.
    if (isNull()) v_ = Array{};
    if (auto* a = std::get_if<Array>(&v_)) a->push_back(std::move(value));
}

}  // namespace engine
