// The skeleton JSON reader, shared by its two stages: SkeletonJson.cpp reads the set-up
// (metadata, bones, slots, skins and attachments, events), SkeletonJsonAnimations.cpp the
// animations. Private to those two files.
#pragma once

#include <simdjson.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace skeleton_json {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// One walk over simdjson's parsed document: each object's members are visited once (rather
// than looked up by name, member by member), names stay views into the parser's buffer until
// they are kept, bones and slots are found through hash maps of views, and each timeline's
// keys go into one reused scratch list and from there straight into the timeline's arrays.

// Float to integer as a cast does it, but a number out of the integer's range (which a cast
// leaves undefined) clamps to the nearest end.
inline int toInt(float v) {
    if (!(v >= -2147483648.0f)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

/// A count or position: negative numbers count as 0.
inline size_t toIndex(float v) {
    if (!(v > 0)) return 0;
    if (!(v < 18446744073709551616.0f)) return std::numeric_limits<size_t>::max();
    return static_cast<size_t>(v);
}

// ---- Small readers: a missing or mistyped value reads as its default -------------------

// The small readers are flattened: simdjson's getters, left out of line, hand their result
// back through memory in a way the processor cannot forward to the next load, a stall on
// every value of the file. The same goes for the key loops below.
#define FLORIMO_FLATTEN [[gnu::flatten]]

FLORIMO_FLATTEN inline bool number(const element& v, double& out) {
    return v.get_double().get(out) == simdjson::SUCCESS;
}

inline float num(const element& v, float def) {
    double d;
    return number(v, d) ? static_cast<float>(d) : def;
}

FLORIMO_FLATTEN inline bool str(const element& v, std::string_view& out) {
    return v.get_string().get(out) == simdjson::SUCCESS;
}

inline std::string_view strOr(const element& v, std::string_view def) {
    std::string_view s;
    return str(v, s) ? s : def;
}

FLORIMO_FLATTEN inline bool boolean(const element& v, bool def) {
    bool b;
    return v.get_bool().get(b) == simdjson::SUCCESS ? b : def;
}

FLORIMO_FLATTEN inline bool asObject(const element& v, object& o) {
    return v.get_object().get(o) == simdjson::SUCCESS;
}

FLORIMO_FLATTEN inline bool asArray(const element& v, array& a) {
    return v.get_array().get(a) == simdjson::SUCCESS;
}

/// The first member named `key`, as a lookup by name finds it.
inline bool member(const object& o, std::string_view key, element& out) {
    return o[key].get(out) == simdjson::SUCCESS;
}

/// A member name. Comparing it with a literal is a length check and a fixed-size compare,
/// which the compiler turns into a few instructions.
struct Name {
    std::string_view text;
    template <size_t N>
    bool operator==(const char (&literal)[N]) const {
        return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
    }
    operator std::string_view() const { return text; }
};

template <class F>
void fields(const object& o, F&& f) {
    for (auto field : o) {
        const element v = field.value;
        f(Name{field.key}, v);
    }
}

template <class F>
void elements(const array& a, F&& f) {
    for (const element v : a)
        f(v);
}

/// Members read by name from an object: only the first of two equal keys counts, as a
/// lookup by name would find it.
struct Seen {
    uint32_t bits = 0;
    bool first(int member) {
        const uint32_t bit = 1u << member;
        if (bits & bit) return false;
        bits |= bit;
        return true;
    }
};

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// "RRGGBBAA" or "RRGGBB" (alpha FF); anything else gives `def`.
inline Color4F parseColor(std::string_view s, Color4F def) {
    if (s.size() != 6 && s.size() != 8) return def;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return def;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

/// Numbers of an array into `out` (times `factor`) up to the first that is not one;
/// false when the value is not an array or holds something else.
inline bool readFloats(const element& v, std::vector<float>& out, float factor) {
    array a;
    if (!asArray(v, a)) return false;
    bool ok = true;
    elements(a, [&](const element& e) {
        double d;
        if (!ok) {
        } else if (number(e, d)) {
            out.push_back(static_cast<float>(d) * factor);
        } else {
            ok = false;
        }
    });
    return ok;
}

/// Bones or slots by name: indices into their list in the data, in an open-addressed table
/// of a power-of-two size with each name's hash beside it, so that most probes that miss
/// never look at a name. Building and asking it costs a fraction of a node-based map's.
class NameIndex {
  public:
    static uint32_t hash(std::string_view s) {  // FNV-1a: names are short
        uint32_t h = 2166136261u;
        for (unsigned char c : s)
            h = (h ^ c) * 16777619u;
        return h;
    }
    /// Empties the table and makes room for `count` names.
    void reset(size_t count) {
        size_t size = 8;
        while (size < 2 * count)
            size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }
    /// The index of `name` among `list` (whose elements have a `name`), or -1.
    template <class List>
    int find(std::string_view name, const List& list) const {
        if (slots_.empty()) return -1;
        const uint32_t h = hash(name);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.index < 0) return -1;
            if (s.hash == h && list[size_t(s.index)].name == name) return s.index;
        }
    }
    /// Adds `index` under `name` (not yet in the table; at most the count reset() was given).
    void add(std::string_view name, int index) {
        const uint32_t h = hash(name);
        size_t i = h & mask_;
        while (slots_[i].index >= 0)
            i = (i + 1) & mask_;
        slots_[i] = Slot{h, index};
    }

  private:
    struct Slot {
        uint32_t hash = 0;
        int index = -1;  // -1: free
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

/// One key of a timeline as read, before it goes into the timeline.
struct KeyScratch {
    // Provided, so that keys_.emplace_back() sets only the members with an initialiser:
    // one key per key of the file. The others are read only when their bit in `has` (or
    // `count`, or nameIsString) says they were set.
    KeyScratch() {}  // NOLINT(modernize-use-equals-default)
    // No member is a byte: a store through a byte type may change any memory, and the
    // compiler would then load the parser's pointers again after each.
    enum CurveKind : uint32_t { Linear, Stepped, Number, Numbers };
    float time = 0;
    float c2 = 0, c3 = 1, c4 = 1;
    uint32_t has = 0;  // KeyMember bits: which members were there, of the right type
    CurveKind curve = Linear;
    uint32_t count = 0;  // numbers in c
    bool nameIsString = false;
    size_t listBegin = 0, listEnd = 0;  // its deform vertices or draw-order moves, in scratch
    float angle, value, x, y, offset;
    float c[16];  // only the first `count` are set
    std::string_view color, light, name, string;
    float intValue, floatValue, volume, balance;  // event keys
};
enum KeyMember : uint32_t {
    kHasAngle = 1,
    kHasValue = 2,
    kHasX = 4,
    kHasY = 8,
    kHasColor = 16,
    kHasLight = 32,
    kHasOffset = 64,
    kHasInt = 128,
    kHasFloat = 256,
    kHasString = 512,
    kHasVolume = 1024,
    kHasBalance = 2048,
    kHasOffsets = 4096,
};

}  // namespace skeleton_json

class SkeletonJsonReader {
  public:
    SkeletonJsonReader(const std::string& fileName, float scale) : file_(fileName), scale_(scale) {}

    Ptr<SkeletonData> read(std::string_view json, Ptr<Atlas> atlas);

  private:
    using array = skeleton_json::array;
    using element = skeleton_json::element;
    using object = skeleton_json::object;
    using KeyScratch = skeleton_json::KeyScratch;
    using Name = skeleton_json::Name;

    // ---- Diagnostics -------------------------------------------------------------------
    void fail(const std::string& reason) {
        logError("skeleton", "%s: %s", file_.c_str(), reason.c_str());
    }
    void warn(const std::string& reason) {
        logWarning("skeleton", "%s: %s", file_.c_str(), reason.c_str());
    }
    void warnOnce(const std::string& reason) {
        if (warned_.insert(reason).second) warn(reason);
    }

    // Each stage below is defined in, and called only from, one of the two files. They are
    // declared inline, as they were when the class was written in one piece: the engine is
    // built as position-independent code, where a function that is not inline may be
    // replaced at load time and so is never inlined, and the flattened key loops depend on
    // being inlined into their timelines. readAnimations() is the one call between the files.

    // ---- Metadata ----------------------------------------------------------------------
    inline void readMetadata(const element& v);
    static inline int looksLikeNewLayout(const element& v);

    // ---- Bones and slots ---------------------------------------------------------------
    inline void readBones(const element& v);
    inline void readSlots(const element& v);

    // ---- Skins and attachments ---------------------------------------------------------
    struct LinkedMesh {
        MeshAttachment* mesh;
        std::string parent, skin;
        int slot;
        bool inheritDeform;
    };
    inline void readSkins(const element& v);
    inline void readSkin(std::string_view name, const object* slots);
    inline void readSkinSlots(Skin& skin, const object& slots);
    inline const AtlasRegion* findRegion(const std::string& path);
    inline std::unique_ptr<Attachment> readAttachment(int slot, const std::string& placeholder,
                                                      const object& a);
    inline bool readMesh(MeshAttachment& m, std::vector<float>& raw, bool rawOk,
                         const std::vector<float>& triangles, bool trianglesOk, float hull);
    inline void resolveLinkedMeshes();

    // ---- Events ------------------------------------------------------------------------
    inline void readEvents(const element& v);

    // ---- Animations --------------------------------------------------------------------
    void readAnimations(const element& v);
    inline void readAnimation(std::string_view name, const object& a);
    inline std::string where(std::string_view what) const;
    /// "animation 'a': what of owner" and the problem. Kept out of the key loops, which
    /// are flattened: inlined there, building the line costs registers on every key.
    [[gnu::noinline, gnu::cold]] void warnTimeline(std::string_view what, std::string_view owner,
                                                   std::string_view problem);
    FLORIMO_FLATTEN inline void readKey(const object& o, KeyScratch& k);
    FLORIMO_FLATTEN static inline void readCurveValue(const element& v, KeyScratch& k);
    inline bool readKeys(const element& v, std::string_view what, std::string_view owner);
    // Kept out of the flattened key loops, which would otherwise carry the growing of the
    // lists inline: the scratch for `count` keys (vertices emptied), room for more, a
    // key's vertices.
    [[gnu::noinline]] KeyScratch* startKeys(size_t count);
    [[gnu::noinline]] KeyScratch* moreKeys();
    [[gnu::noinline]] void readKeyVertices(const element& v, KeyScratch& k);
    template <class Reader>
    FLORIMO_FLATTEN inline bool readKeys(const element& v, std::string_view what,
                                         std::string_view owner, Reader&& reader);
    inline void setCurves(CurveTimeline& tl, int channels, float valueScale = 1,
                          bool offsetByKey = false);
    inline size_t bezierTables(int channels) const;
    inline void readBoneTimelines(const element& v, SkeletonAnimation& out);
    inline void readSlotTimelines(const element& v, SkeletonAnimation& out);
    inline void readDeformTimelines(const object& skins, bool nested, SkeletonAnimation& out);
    inline void readDeformFor(const element& keys, const Skin* skin, int slot,
                              std::string_view attName, SkeletonAnimation& out);
    inline void readDrawOrder(const element& v, SkeletonAnimation& out);
    inline void readEventKeys(const element& v, SkeletonAnimation& anim);

    const std::string& file_;
    float scale_;
    int major_ = 3;
    Ptr<SkeletonData> data_;
    // Indices by name, into the lists in the data.
    skeleton_json::NameIndex boneIndex_, slotIndex_;
    std::vector<LinkedMesh> linked_;
    std::set<std::string> warned_;
    std::string anim_;
    std::vector<KeyScratch> keys_;  // the keys of the timeline being read
    std::vector<float> vertices_;   // their deform vertices
};

}  // namespace engine
