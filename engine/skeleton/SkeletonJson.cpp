#include "engine/skeleton/SkeletonJson.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

namespace od = simdjson::ondemand;

namespace {

// One walk over simdjson's on-demand iterator: nothing is copied into a tree first, names stay
// views into the parser's buffer until they are kept, and each timeline's keys go into one
// reused scratch list and from there straight into the timeline's own arrays. Every value the
// reader does not use is still walked (skip()), so the whole text is checked as strictly as a
// full parse would, and a file that is not JSON is rejected whatever part of it is broken.

/// Thrown when the text is not valid JSON.
struct JsonError {
    simdjson::error_code code;
};
/// Thrown when the text is JSON but not a usable skeleton.
struct Rejected {
    std::string reason;
};

void check(simdjson::error_code e) {
    if (e != simdjson::SUCCESS) throw JsonError{e};
}

/// Float to int without undefined behaviour for values out of range.
int toInt(float v) {
    if (!(v > -2147483520.0f)) return std::numeric_limits<int>::min();
    if (!(v < 2147483520.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

size_t toIndex(float v) {
    if (!(v > 0)) return 0;
    if (!(v < 1e18f)) return size_t(1e18);
    return static_cast<size_t>(v);
}

constexpr int kMaxDepth = 1024;

/// Walks a value the reader has no use for, checking that it is valid JSON.
void skip(od::value& v, int depth = 0) {
    if (depth > kMaxDepth) throw JsonError{simdjson::DEPTH_ERROR};
    od::json_type type;
    check(v.type().get(type));
    switch (type) {
        case od::json_type::array: {
            od::array a;
            check(v.get_array().get(a));
            for (auto r : a) {
                od::value e;
                check(std::move(r).get(e));
                skip(e, depth + 1);
            }
            return;
        }
        case od::json_type::object: {
            od::object o;
            check(v.get_object().get(o));
            for (auto r : o) {
                od::field f;
                check(std::move(r).get(f));
                std::string_view key;
                check(f.unescaped_key().get(key));
                od::value e = f.value();
                skip(e, depth + 1);
            }
            return;
        }
        case od::json_type::number: {
            od::number n;
            if (v.get_number().get(n)) throw JsonError{simdjson::NUMBER_ERROR};
            return;
        }
        case od::json_type::string: {
            std::string_view s;
            check(v.get_string().get(s));
            return;
        }
        case od::json_type::boolean: {
            bool b;
            if (v.get_bool().get(b)) throw JsonError{simdjson::T_ATOM_ERROR};
            return;
        }
        case od::json_type::null: {
            bool n = false;
            if (v.is_null().get(n) || !n) throw JsonError{simdjson::N_ATOM_ERROR};
            return;
        }
    }
}

// ---- Small readers: a value of another type reads as the default (and is still checked) -

/// True with the number, or false when the value is not a number.
bool number(od::value& v, double& out) {
    od::number n;
    const simdjson::error_code e = v.get_number().get(n);
    if (e == simdjson::SUCCESS) {
        out = n.as_double();
        return true;
    }
    skip(v);  // a malformed number throws here
    return false;
}

float num(od::value& v, float def) {
    double d;
    return number(v, d) ? static_cast<float>(d) : def;
}

bool str(od::value& v, std::string_view& out) {
    if (v.get_string().get(out) == simdjson::SUCCESS) return true;
    skip(v);
    return false;
}

std::string_view strOr(od::value& v, std::string_view def) {
    std::string_view s;
    return str(v, s) ? s : def;
}

bool boolean(od::value& v, bool def) {
    bool b;
    if (v.get_bool().get(b) == simdjson::SUCCESS) return b;
    skip(v);
    return def;
}

bool asObject(od::value& v, od::object& o) {
    if (v.get_object().get(o) == simdjson::SUCCESS) return true;
    skip(v);
    return false;
}

bool asArray(od::value& v, od::array& a) {
    if (v.get_array().get(a) == simdjson::SUCCESS) return true;
    skip(v);
    return false;
}

template <class F>
void fields(od::object& o, F&& f) {
    for (auto r : o) {
        od::field field;
        check(std::move(r).get(field));
        std::string_view key;
        check(field.unescaped_key().get(key));
        od::value v = field.value();
        f(key, v);
    }
}

template <class F>
void elements(od::array& a, F&& f) {
    for (auto r : a) {
        od::value v;
        check(std::move(r).get(v));
        f(v);
    }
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

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// "RRGGBBAA" or "RRGGBB" (alpha FF); anything else gives `def`.
Color4F parseColor(std::string_view s, Color4F def) {
    if (s.size() != 6 && s.size() != 8) return def;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return def;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

bool startsWithVersion(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i == 0 || i >= s.size() || s[i] != '.') return false;
    return i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]));
}

struct ModeName {
    std::string_view name;
    TransformMode mode;
};
constexpr ModeName kModes[] = {
    {"normal", TransformMode::Normal},
    {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
    {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
};

struct BlendName {
    std::string_view name;
    SlotBlend blend;
};
constexpr BlendName kBlends[] = {
    {"normal", SlotBlend::Normal},
    {"additive", SlotBlend::Additive},
    {"multiply", SlotBlend::Multiply},
    {"screen", SlotBlend::Screen},
};

/// A bone timeline's name in the file and how its keys read.
struct BoneTimelineKind {
    std::string_view name;
    BoneProperty property;
    std::string_view members[2];  // value members; "angle" falls back to "value"
    float def;
    bool scaled;  // translations follow the load scale
};
constexpr BoneTimelineKind kBoneTimelines[] = {
    {"rotate", BoneProperty::Rotate, {"angle", {}}, 0, false},
    {"translate", BoneProperty::Translate, {"x", "y"}, 0, true},
    {"translatex", BoneProperty::TranslateX, {"value", {}}, 0, true},
    {"translatey", BoneProperty::TranslateY, {"value", {}}, 0, true},
    {"scale", BoneProperty::Scale, {"x", "y"}, 1, false},
    {"scalex", BoneProperty::ScaleX, {"value", {}}, 1, false},
    {"scaley", BoneProperty::ScaleY, {"value", {}}, 1, false},
    {"shear", BoneProperty::Shear, {"x", "y"}, 0, false},
    {"shearx", BoneProperty::ShearX, {"value", {}}, 0, false},
    {"sheary", BoneProperty::ShearY, {"value", {}}, 0, false},
};

/// A slot colour timeline's name and the member holding the colour.
struct ColorTimelineKind {
    std::string_view name;
    SlotColorTimeline::Channels channels;
    std::string_view member;
};
constexpr ColorTimelineKind kColorTimelines[] = {
    {"color", SlotColorTimeline::RGBA, "color"},    {"rgba", SlotColorTimeline::RGBA, "color"},
    {"rgb", SlotColorTimeline::RGB, "color"},       {"alpha", SlotColorTimeline::Alpha, "value"},
    {"twoColor", SlotColorTimeline::RGBA, "light"}, {"rgba2", SlotColorTimeline::RGBA, "light"},
    {"rgb2", SlotColorTimeline::RGB, "light"},
};

/// One key of a timeline as read, before it goes into the timeline.
struct KeyScratch {
    enum CurveKind : uint8_t { Linear, Stepped, Number, Numbers };
    float time = 0;
    float angle = 0, value = 0, x = 0, y = 0, offset = 0;
    float c2 = 0, c3 = 1, c4 = 1;
    uint32_t has = 0;  // which of the members below were present (and of their type)
    CurveKind curve = Linear;
    uint8_t count = 0;  // numbers in c
    float c[16];
    std::string_view color, light, name, string;
    float intValue = 0, floatValue = 0, volume = 0, balance = 0;  // event keys
    size_t verticesBegin = 0, verticesEnd = 0;                    // in the reader's vertex scratch
    bool nameIsString = false;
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

enum Section {
    kSkeleton,
    kBones,
    kSlots,
    kSkins,
    kEvents,
    kIk,
    kTransform,
    kPath,
    kPhysics,
    kAnimations,
    kSectionCount
};
constexpr std::string_view kSectionNames[kSectionCount] = {
    "skeleton", "bones",     "slots", "skins",   "events",
    "ik",       "transform", "path",  "physics", "animations"};

// Warnings are kept until the file is accepted and then written in the order of the parts
// they concern (skins, constraints, then each animation's bones, slots, deform, draw order
// and events), whatever order the file lists them in.
constexpr uint64_t kSkinsPhase = 1;
constexpr uint64_t kConstraintsPhase = 2;  // + constraint kind
constexpr uint64_t kAnimationsPhase = 16;  // + 16 per animation + part

}  // namespace

class SkeletonJsonReader {
  public:
    SkeletonJsonReader(const std::string& fileName, float scale) : file_(fileName), scale_(scale) {}

    Ptr<SkeletonData> read(std::string_view json, Ptr<Atlas> atlas) {
        thread_local od::parser parser;  // reused: keeps its buffers between files
        simdjson::padded_string padded(json);
        data_ = makeRef<SkeletonData>();
        data_->fileName_ = file_;
        data_->atlas_ = std::move(atlas);
        try {
            od::document doc;
            check(parser.iterate(padded).get(doc));
            od::object root;
            const simdjson::error_code e = doc.get_object().get(root);
            if (e == simdjson::INCORRECT_TYPE) throw Rejected{"the top level is not an object"};
            check(e);
            readRoot(root, doc);
        } catch (const JsonError& e) {
            reject(padded, std::string("not valid JSON (") + simdjson::error_message(e.code) + ")");
            return nullptr;
        } catch (const Rejected& r) {
            reject(padded, r.reason);
            return nullptr;
        }
        flushWarnings();
        return std::move(data_);
    }

  private:
    // ---- Diagnostics -------------------------------------------------------------------
    // A rejected file gets one line. A full parse names the first fault of a text that is
    // not JSON (the walk may have stopped at a skeleton fault before reaching it).
    void reject(const simdjson::padded_string& text, std::string reason) {
        thread_local simdjson::dom::parser dom;
        simdjson::dom::element doc;
        if (auto err = dom.parse(text).get(doc))
            reason = std::string("not valid JSON (") + simdjson::error_message(err) + ")";
        else if (!doc.is_object())
            reason = "the top level is not an object";
        logError("skeleton", "%s: %s", file_.c_str(), reason.c_str());
    }
    void warn(std::string reason) { notes_.push_back({phase_, false, std::move(reason)}); }
    void warnOnce(std::string reason) { notes_.push_back({phase_, true, std::move(reason)}); }
    void dropWarnings(uint64_t from, uint64_t to) {
        notes_.erase(std::remove_if(notes_.begin(), notes_.end(),
                                    [&](const Note& n) { return n.phase >= from && n.phase < to; }),
                     notes_.end());
    }
    void flushWarnings() {
        std::stable_sort(notes_.begin(), notes_.end(),
                         [](const Note& a, const Note& b) { return a.phase < b.phase; });
        std::set<std::string> warned;
        for (const Note& n : notes_)
            if (!n.once || warned.insert(n.text).second)
                logWarning("skeleton", "%s: %s", file_.c_str(), n.text.c_str());
    }

    // ---- The top level -----------------------------------------------------------------
    // Sections are read as they come; one that needs another not read yet is read on a later
    // walk over the top level (files list them in the needed order, so one walk is usual).
    // Animations assume an unseen section is absent and are read again should it follow.
    void readRoot(od::object& root, od::document& doc) {
        bool seen[kSectionCount] = {}, done[kSectionCount] = {};
        int first[kSectionCount] = {};
        for (int pass = 0;; ++pass) {
            if (pass > 0) {
                bool nonEmpty;
                check(root.reset().get(nonEmpty));
            }
            int index = 0;
            fields(root, [&](std::string_view key, od::value& v) {
                const int i = index++;
                int s = 0;
                while (s < kSectionCount && kSectionNames[s] != key)
                    ++s;
                if (s < kSectionCount && pass == 0 && !seen[s]) {
                    seen[s] = true;
                    first[s] = i;
                    if (done[kAnimations] &&
                        (s == kSkeleton || s == kSlots || s == kSkins || s == kEvents)) {
                        data_->animations_.clear();
                        dropWarnings(kAnimationsPhase, std::numeric_limits<uint64_t>::max());
                        done[kAnimations] = false;
                        animationCount_ = 0;
                    }
                }
                if (s == kSectionCount || i != first[s] || done[s] || !ready(s, pass, seen, done)) {
                    if (pass == 0) skip(v);
                    return;
                }
                done[s] = readSection(s, v);
            });
            if (pass == 0) {
                const char* at;
                if (doc.current_location().get(at) != simdjson::OUT_OF_BOUNDS)
                    throw JsonError{simdjson::TRAILING_CONTENT};
                if (!seen[kBones]) throw Rejected{"no bones"};
            }
            bool all = true;
            for (int s = 0; s < kSectionCount; ++s)
                all = all && (!seen[s] || done[s]);
            if (all) return;
        }
    }

    static bool ready(int s, int pass, const bool* seen, const bool* done) {
        auto settled = [&](int d) { return done[d] || (pass > 0 && !seen[d]); };
        switch (s) {
            case kSlots:
                return done[kBones];
            case kSkins:
                return done[kBones] && settled(kSlots);
            case kAnimations:
                for (int d : {kSkeleton, kBones, kSlots, kSkins, kEvents})
                    if (!done[d] && seen[d]) return false;
                return done[kBones];
            default:
                return true;
        }
    }

    bool readSection(int s, od::value& v) {
        switch (s) {
            case kSkeleton:
                readMetadata(v);
                return true;
            case kBones:
                readBones(v);
                return true;
            case kSlots:
                readSlots(v);
                return true;
            case kSkins:
                phase_ = kSkinsPhase;
                readSkins(v);
                return true;
            case kEvents:
                readEvents(v);
                return true;
            case kAnimations:
                return readAnimations(v);
            default: {  // constraints
                phase_ = kConstraintsPhase + uint64_t(s - kIk);
                od::array a;
                size_t n = 0;
                if (asArray(v, a))
                    elements(a, [&](od::value& e) {
                        ++n;
                        skip(e);
                    });
                if (n > 0)
                    warnOnce("constraints (" + std::string(kSectionNames[s]) +
                             ") are not supported; poses may differ");
                return true;
            }
        }
    }

    // ---- Metadata ----------------------------------------------------------------------
    void readMetadata(od::value& v) {
        od::object sk;
        if (!asObject(v, sk)) return;
        Seen seen;
        bool versionFound = false;
        // The version is the first string member that looks like one, whatever its name.
        auto version = [&](std::string_view key, std::string_view s) {
            if (versionFound || key == "hash" || key == "images" || key == "audio") return;
            if (startsWithVersion(s)) {
                data_->version_ = std::string(s);
                versionFound = true;
            }
        };
        constexpr std::string_view kBox[] = {"x", "y", "width", "height"};
        fields(sk, [&](std::string_view key, od::value& f) {
            for (int i = 0; i < 4; ++i) {
                if (key != kBox[i] || !seen.first(i)) continue;
                float* out[] = {&data_->x, &data_->y, &data_->width, &data_->height};
                od::number n;
                std::string_view s;
                if (f.get_number().get(n) == simdjson::SUCCESS) {
                    *out[i] = static_cast<float>(n.as_double()) * scale_;
                } else if (f.get_string().get(s) == simdjson::SUCCESS) {
                    version(key, s);
                } else {
                    skip(f);
                }
                return;
            }
            std::string_view s;
            if (str(f, s)) version(key, s);
        });
    }

    // Without a version: 4.x bone timelines key `value` where 3.x key `angle`, x or y.
    static int looksLikeNewLayout(od::value& v) {
        od::object anims;
        if (v.get_object().get(anims)) return 3;
        for (auto ra : anims) {
            od::field fa;
            check(std::move(ra).get(fa));
            od::object a;
            if (fa.value().get_object().get(a)) continue;
            for (auto rb : a) {
                od::field fb;
                check(std::move(rb).get(fb));
                std::string_view key;
                check(fb.unescaped_key().get(key));
                if (key != "bones") continue;
                od::object bones;
                if (fb.value().get_object().get(bones)) break;
                for (auto rbone : bones) {
                    od::field fbone;
                    check(std::move(rbone).get(fbone));
                    od::object timelines;
                    if (fbone.value().get_object().get(timelines)) continue;
                    for (auto rt : timelines) {
                        od::field ft;
                        check(std::move(rt).get(ft));
                        od::array keys;
                        if (ft.value().get_array().get(keys)) continue;
                        for (auto rk : keys) {
                            od::value kv;
                            check(std::move(rk).get(kv));
                            od::object k;
                            if (kv.get_object().get(k)) continue;
                            bool value = false, other = false;
                            for (auto rm : k) {
                                od::field fm;
                                check(std::move(rm).get(fm));
                                std::string_view m;
                                check(fm.unescaped_key().get(m));
                                value = value || m == "value";
                                other = other || m == "angle" || m == "x" || m == "y";
                            }
                            if (value) return 4;
                            if (other) return 3;
                        }
                    }
                }
                break;  // only the first `bones` member counts
            }
        }
        return 3;
    }

    // ---- Bones and slots ---------------------------------------------------------------
    void readBones(od::value& v) {
        od::array bones;
        if (!asArray(v, bones)) throw Rejected{"no bones"};
        std::unordered_map<std::string_view, int>& index = boneIndex_;
        size_t count = 0;
        check(bones.count_elements().get(count));
        data_->bones_.reserve(count);
        elements(bones, [&](od::value& e) {
            od::object b;
            if (!asObject(e, b)) throw Rejected{"a bone is not an object"};
            BoneData d;
            std::string_view name, parent, mode, inherit;
            bool hasMode = false, hasInherit = false;
            bool inheritRotation = true, inheritScale = true;
            Seen seen;
            fields(b, [&](std::string_view key, od::value& f) {
                if (key == "name" && seen.first(0)) {
                    str(f, name);
                } else if (key == "parent" && seen.first(1)) {
                    str(f, parent);
                } else if (key == "length" && seen.first(2)) {
                    d.length = num(f, 0) * scale_;
                } else if (key == "x" && seen.first(3)) {
                    d.x = num(f, 0) * scale_;
                } else if (key == "y" && seen.first(4)) {
                    d.y = num(f, 0) * scale_;
                } else if (key == "rotation" && seen.first(5)) {
                    d.rotation = num(f, 0);
                } else if (key == "scaleX" && seen.first(6)) {
                    d.scaleX = num(f, 1);
                } else if (key == "scaleY" && seen.first(7)) {
                    d.scaleY = num(f, 1);
                } else if (key == "shearX" && seen.first(8)) {
                    d.shearX = num(f, 0);
                } else if (key == "shearY" && seen.first(9)) {
                    d.shearY = num(f, 0);
                } else if (key == "transform" && seen.first(10)) {
                    hasMode = str(f, mode);
                } else if (key == "inherit" && seen.first(11)) {
                    hasInherit = str(f, inherit);
                } else if (key == "inheritRotation" && seen.first(12)) {
                    inheritRotation = boolean(f, true);
                } else if (key == "inheritScale" && seen.first(13)) {
                    inheritScale = boolean(f, true);
                } else {
                    skip(f);
                }
            });
            d.name = std::string(name);
            if (d.name.empty()) throw Rejected{"a bone has no name"};
            if (index.count(d.name)) throw Rejected{"two bones are named '" + d.name + "'"};
            if (!parent.empty()) {
                auto it = index.find(parent);
                if (it == index.end())
                    throw Rejected{"bone '" + d.name + "': unknown parent '" + std::string(parent) +
                                   "'"};
                d.parent = it->second;
            } else if (!data_->bones_.empty()) {
                throw Rejected{"bone '" + d.name +
                               "' has no parent (only the first bone may be the root)"};
            }
            d.index = static_cast<int>(data_->bones_.size());
            // `transform`, or else `inherit`; an empty string counts as absent.
            std::string_view m = hasMode ? mode : std::string_view{};
            if (m.empty() && !hasMode) m = hasInherit ? inherit : std::string_view{};
            if (!m.empty()) {
                for (const ModeName& mn : kModes)
                    if (mn.name == m) d.mode = mn.mode;
            } else {
                // Older files: two booleans.
                d.mode = inheritRotation
                             ? (inheritScale ? TransformMode::Normal : TransformMode::NoScale)
                             : (inheritScale ? TransformMode::NoRotationOrReflection
                                             : TransformMode::OnlyTranslation);
            }
            const size_t capacity = data_->bones_.capacity();
            data_->bones_.push_back(std::move(d));
            // The index views the names in the list: made again should the list move.
            if (data_->bones_.capacity() != capacity) {
                index.clear();
                for (const BoneData& bd : data_->bones_)
                    index.emplace(bd.name, bd.index);
            } else {
                index.emplace(data_->bones_.back().name, data_->bones_.back().index);
            }
        });
        if (data_->bones_.empty()) throw Rejected{"no bones"};
    }

    void readSlots(od::value& v) {
        od::array slots;
        if (!asArray(v, slots)) return;  // a skeleton without slots is fine
        size_t count = 0;
        check(slots.count_elements().get(count));
        data_->slots_.reserve(count);
        elements(slots, [&](od::value& e) {
            od::object s;
            if (!asObject(e, s)) throw Rejected{"a slot is not an object"};
            SlotData d;
            std::string_view name, bone, color, attachment, blend = "normal";
            Seen seen;
            fields(s, [&](std::string_view key, od::value& f) {
                if (key == "name" && seen.first(0))
                    str(f, name);
                else if (key == "bone" && seen.first(1))
                    str(f, bone);
                else if (key == "color" && seen.first(2))
                    str(f, color);
                else if (key == "attachment" && seen.first(3))
                    str(f, attachment);
                else if (key == "blend" && seen.first(4))
                    blend = strOr(f, "normal");
                else
                    skip(f);
            });
            d.name = std::string(name);
            auto it = boneIndex_.find(bone);
            if (d.name.empty() || it == boneIndex_.end())
                throw Rejected{"slot '" + d.name + "': unknown bone '" + std::string(bone) + "'"};
            for (const SlotData& other : data_->slots_)
                if (other.name == d.name) throw Rejected{"two slots are named '" + d.name + "'"};
            d.index = static_cast<int>(data_->slots_.size());
            d.bone = it->second;
            d.color = parseColor(color, Color4F());
            d.attachment = std::string(attachment);
            for (const BlendName& b : kBlends)
                if (b.name == blend) d.blend = b.blend;
            data_->slots_.push_back(std::move(d));
        });
        for (const SlotData& d : data_->slots_)
            slotIndex_.emplace(d.name, d.index);
    }

    // ---- Skins and attachments ---------------------------------------------------------
    struct LinkedMesh {
        MeshAttachment* mesh;
        std::string parent, skin;
        int slot;
        bool inheritDeform;
    };

    void readSkins(od::value& v) {
        od::json_type type;
        check(v.type().get(type));
        if (type == od::json_type::object) {
            od::object byName;
            check(v.get_object().get(byName));
            fields(byName, [&](std::string_view key, od::value& f) {
                od::object slots;
                if (!asObject(f, slots)) return;
                auto skin = std::make_unique<Skin>(std::string(key));
                readSkinSlots(*skin, slots);
                data_->skins_.push_back(std::move(skin));
            });
        } else if (type == od::json_type::array) {
            od::array list;
            check(v.get_array().get(list));
            elements(list, [&](od::value& e) {
                od::object skin;
                if (!asObject(e, skin)) return;
                readSkinEntry(skin);
            });
        } else {
            skip(v);
        }
        for (const auto& s : data_->skins_)
            if (s->name() == "default") data_->defaultSkin_ = s.get();
        resolveLinkedMeshes();
    }

    // {name, attachments}: the attachments are read once the name is known, on a second
    // walk over the entry should they come first.
    void readSkinEntry(od::object& entry) {
        std::unique_ptr<Skin> skin;
        std::string_view name;
        bool named = false, attachmentsSeen = false, readLater = false;
        fields(entry, [&](std::string_view key, od::value& f) {
            if (key == "name" && !named) {
                named = true;
                str(f, name);
            } else if (key == "attachments" && !attachmentsSeen) {
                attachmentsSeen = true;
                if (!named) {
                    readLater = true;
                    skip(f);
                    return;
                }
                skin = std::make_unique<Skin>(std::string(name));
                od::object slots;
                if (asObject(f, slots)) readSkinSlots(*skin, slots);
            } else {
                skip(f);
            }
        });
        if (!skin) skin = std::make_unique<Skin>(std::string(name));
        if (readLater) {
            bool nonEmpty;
            check(entry.reset().get(nonEmpty));
            fields(entry, [&](std::string_view key, od::value& f) {
                if (key != "attachments" || !readLater) return;
                readLater = false;
                od::object slots;
                if (f.get_object().get(slots) == simdjson::SUCCESS) readSkinSlots(*skin, slots);
            });
        }
        data_->skins_.push_back(std::move(skin));
    }

    void readSkinSlots(Skin& skin, od::object& slots) {
        fields(slots, [&](std::string_view slotName, od::value& f) {
            auto it = slotIndex_.find(slotName);
            if (it == slotIndex_.end()) {
                warn("skin '" + skin.name() + "': unknown slot '" + std::string(slotName) + "'");
                skip(f);
                return;
            }
            od::object attachments;
            if (!asObject(f, attachments)) return;
            fields(attachments, [&](std::string_view key, od::value& a) {
                od::object o;
                if (!asObject(a, o)) return;
                std::string placeholder(key);
                if (auto attachment = readAttachment(it->second, placeholder, o))
                    skin.add(it->second, placeholder, std::move(attachment));
            });
        });
    }

    const AtlasRegion* findRegion(const std::string& path) {
        if (!data_->atlas_) return nullptr;
        const AtlasRegion* r = data_->atlas_->findRegion(path);
        if (!r) warnOnce("region '" + path + "' is not in " + data_->atlas_->fileName());
        return r;
    }

    /// Numbers of an array into `out` (times `factor`) up to the first that is not one;
    /// false when the value is not an array or holds something else.
    static bool readFloats(od::value& v, std::vector<float>& out, float factor) {
        od::array a;
        if (!asArray(v, a)) return false;
        bool ok = true;
        elements(a, [&](od::value& e) {
            double d;
            if (!ok) {
                skip(e);
            } else if (number(e, d)) {
                out.push_back(static_cast<float>(d) * factor);
            } else {
                ok = false;
            }
        });
        return ok;
    }

    std::unique_ptr<Attachment> readAttachment(int slot, const std::string& placeholder,
                                               od::object& a) {
        std::string_view type = "region", name, path, color, parent, skin;
        bool hasName = false, hasPath = false;
        float f[7] = {0, 0, 0, 1, 1, 0, 0};  // x, y, rotation, scaleX, scaleY, width, height
        bool hasSize[2] = {false, false};
        float hull = 0;
        int deform = -1, ffd = -1;  // -1: absent
        std::vector<float> uvs, vertices, triangles;
        bool uvsOk = false, verticesOk = false, trianglesOk = false;
        constexpr std::string_view kFields[] = {"x",      "y",     "rotation", "scaleX",
                                                "scaleY", "width", "height"};
        constexpr float kDefaults[] = {0, 0, 0, 1, 1, 0, 0};
        Seen seen;
        fields(a, [&](std::string_view key, od::value& v) {
            for (int i = 0; i < 7; ++i) {
                if (key != kFields[i]) continue;
                if (!seen.first(i)) return skip(v);
                double d;
                if (number(v, d)) {
                    f[i] = static_cast<float>(d);
                    if (i >= 5) hasSize[i - 5] = true;
                } else {
                    f[i] = kDefaults[i];
                }
                return;
            }
            if (key == "type" && seen.first(7)) {
                type = strOr(v, "region");
            } else if (key == "name" && seen.first(8)) {
                hasName = str(v, name);
            } else if (key == "path" && seen.first(9)) {
                hasPath = str(v, path);
            } else if (key == "color" && seen.first(10)) {
                str(v, color);
            } else if (key == "parent" && seen.first(11)) {
                str(v, parent);
            } else if (key == "skin" && seen.first(12)) {
                str(v, skin);
            } else if (key == "hull" && seen.first(13)) {
                hull = num(v, 0);
            } else if (key == "deform" && seen.first(14)) {
                bool b;
                if (v.get_bool().get(b) == simdjson::SUCCESS)
                    deform = b;
                else
                    skip(v);
            } else if (key == "ffd" && seen.first(15)) {
                bool b;
                if (v.get_bool().get(b) == simdjson::SUCCESS)
                    ffd = b;
                else
                    skip(v);
            } else if (key == "uvs" && seen.first(16)) {
                uvsOk = readFloats(v, uvs, 1);
            } else if (key == "vertices" && seen.first(17)) {
                verticesOk = readFloats(v, vertices, 1);
            } else if (key == "triangles" && seen.first(18)) {
                trianglesOk = readFloats(v, triangles, 1);
            } else {
                skip(v);
            }
        });
        const std::string nameText = hasName ? std::string(name) : placeholder;
        const std::string pathText = hasPath ? std::string(path) : nameText;
        const std::string where = "attachment '" + placeholder + "'";
        if (type == "region") {
            auto r = std::make_unique<RegionAttachment>(nameText);
            r->path = pathText;
            r->x = f[0] * scale_;
            r->y = f[1] * scale_;
            r->rotation = f[2];
            r->scaleX = f[3];
            r->scaleY = f[4];
            r->color = parseColor(color, Color4F());
            r->region = findRegion(r->path);
            // The size is always written; should it be missing, the image's own size serves.
            r->width = (hasSize[0]  ? f[5]
                        : r->region ? float(r->region->originalWidth)
                                    : 0) *
                       scale_;
            r->height = (hasSize[1]  ? f[6]
                         : r->region ? float(r->region->originalHeight)
                                     : 0) *
                        scale_;
            r->updateGeometry();
            return r;
        }
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" ||
            type == "linkedmesh") {
            auto m = std::make_unique<MeshAttachment>(nameText);
            m->path = pathText;
            m->color = parseColor(color, Color4F());
            m->region = findRegion(m->path);
            if (type == "linkedmesh") {
                const bool inherit = deform >= 0 ? deform == 1 : ffd >= 0 ? ffd == 1 : true;
                linked_.push_back({m.get(), std::string(parent), std::string(skin), slot, inherit});
                return m;
            }
            m->regionUVs = std::move(uvs);
            if (!uvsOk || !readMesh(*m, vertices, verticesOk, triangles, trianglesOk, hull)) {
                warn(where + ": malformed mesh, left out");
                return nullptr;
            }
            m->updateUVs();
            return m;
        }
        if (type == "clipping") warnOnce("clipping attachments are not supported");
        static constexpr std::pair<std::string_view, AttachmentType> kOthers[] = {
            {"boundingbox", AttachmentType::BoundingBox},
            {"point", AttachmentType::Point},
            {"path", AttachmentType::Path},
            {"clipping", AttachmentType::Clipping},
        };
        for (const auto& [n, t] : kOthers)
            if (n == type) return std::make_unique<OtherAttachment>(t, nameText);
        warn(where + ": unknown type '" + std::string(type) + "', left out");
        return nullptr;
    }

    bool readMesh(MeshAttachment& m, std::vector<float>& raw, bool rawOk,
                  const std::vector<float>& triangles, bool trianglesOk, float hull) {
        if (m.regionUVs.size() % 2 != 0 || !rawOk || !trianglesOk) return false;
        m.vertexCount = static_cast<int>(m.regionUVs.size() / 2);
        if (m.vertexCount > 65535 || triangles.size() % 3 != 0) return false;
        m.triangles.reserve(triangles.size());
        for (float t : triangles) {
            if (t < 0 || t >= m.vertexCount) return false;
            m.triangles.push_back(static_cast<uint16_t>(t));
        }
        m.hullLength = toInt(hull);
        if (raw.size() == m.regionUVs.size()) {
            for (float& v : raw)
                v *= scale_;
            m.vertices = std::move(raw);
            return true;
        }
        // Weighted: per vertex a bone count, then bone index, bind x, bind y, weight each.
        const int boneCount = static_cast<int>(data_->bones_.size());
        size_t i = 0;
        for (int v = 0; v < m.vertexCount; ++v) {
            if (i >= raw.size()) return false;
            const int n = toInt(raw[i++]);
            if (n <= 0 || i + 4 * static_cast<size_t>(n) > raw.size()) return false;
            m.bones.push_back(n);
            for (int k = 0; k < n; ++k) {
                const int bone = toInt(raw[i]);
                if (bone < 0 || bone >= boneCount) return false;
                m.bones.push_back(bone);
                m.vertices.push_back(raw[i + 1] * scale_);
                m.vertices.push_back(raw[i + 2] * scale_);
                m.vertices.push_back(raw[i + 3]);
                i += 4;
            }
        }
        return i == raw.size();
    }

    void resolveLinkedMeshes() {
        for (const LinkedMesh& l : linked_) {
            const Skin* skin = l.skin.empty() ? data_->defaultSkin_ : data_->findSkin(l.skin);
            const Attachment* p = skin ? skin->find(l.slot, l.parent) : nullptr;
            if (!p || p->type() != AttachmentType::Mesh) {
                warn("linked mesh '" + l.mesh->name() + "': parent mesh '" + l.parent +
                     "' not found");
                continue;
            }
            const auto& parent = static_cast<const MeshAttachment&>(*p);
            l.mesh->vertexCount = parent.vertexCount;
            l.mesh->vertices = parent.vertices;
            l.mesh->bones = parent.bones;
            l.mesh->regionUVs = parent.regionUVs;
            l.mesh->triangles = parent.triangles;
            l.mesh->hullLength = parent.hullLength;
            if (l.inheritDeform) l.mesh->deformSource = parent.deformSource;
            l.mesh->updateUVs();
        }
        linked_.clear();
    }

    // ---- Events ------------------------------------------------------------------------
    void readEvents(od::value& v) {
        od::object events;
        if (!asObject(v, events)) return;
        fields(events, [&](std::string_view key, od::value& f) {
            od::object e;
            if (!asObject(f, e)) return;
            EventData d;
            d.name = std::string(key);
            Seen seen;
            fields(e, [&](std::string_view m, od::value& x) {
                if (m == "int" && seen.first(0))
                    d.intValue = toInt(num(x, 0));
                else if (m == "float" && seen.first(1))
                    d.floatValue = num(x, 0);
                else if (m == "string" && seen.first(2))
                    d.stringValue = std::string(strOr(x, ""));
                else if (m == "audio" && seen.first(3))
                    d.audio = std::string(strOr(x, ""));
                else if (m == "volume" && seen.first(4))
                    d.volume = num(x, 1);
                else if (m == "balance" && seen.first(5))
                    d.balance = num(x, 0);
                else
                    skip(x);
            });
            data_->events_.push_back(std::move(d));
        });
    }

    // ---- Animations --------------------------------------------------------------------
    /// False when the layout had to be guessed first: the animations are read on the next
    /// walk over the file.
    bool readAnimations(od::value& v) {
        if (data_->version_.empty() && guessedMajor_ == 0) {
            guessedMajor_ = looksLikeNewLayout(v);
            return false;
        }
        major_ = data_->version_.empty() ? guessedMajor_ : std::atoi(data_->version_.c_str());
        od::object anims;
        if (!asObject(v, anims)) return true;
        fields(anims, [&](std::string_view key, od::value& f) {
            od::object a;
            if (!asObject(f, a)) return;
            readAnimation(key, a);
        });
        return true;
    }

    enum Part {
        kBonesPart,
        kSlotsPart,
        kDeformPart,
        kFfdPart,
        kAttachmentsPart,
        kDrawOrderPart,
        kDraworderPart,
        kEventsPart,
        kConstraintPart,
        kPartCount
    };

    void readAnimation(std::string_view name, od::object& a) {
        auto anim = std::make_unique<SkeletonAnimation>(std::string(name));
        anim_ = std::string(name);
        const uint64_t base = kAnimationsPhase + 16 * uint64_t(animationCount_++);
        std::vector<std::unique_ptr<Timeline>> parts[kPartCount];
        bool present[kPartCount] = {};
        Seen seen;
        fields(a, [&](std::string_view key, od::value& v) {
            constexpr std::string_view kNames[] = {"bones",     "slots",       "deform",
                                                   "ffd",       "attachments", "drawOrder",
                                                   "draworder", "events"};
            int p = 0;
            while (p < kConstraintPart && kNames[p] != key)
                ++p;
            if (p == kConstraintPart) {
                phase_ = base + kConstraintPart;
                if (key == "ik" || key == "transform" || key == "path" || key == "physics")
                    warnOnce("constraint timelines are not supported");
                skip(v);
                return;
            }
            if (!seen.first(p)) return skip(v);
            phase_ = base + uint64_t(p);
            switch (p) {
                case kBonesPart:
                    readBoneTimelines(v, parts[p]);
                    break;
                case kSlotsPart:
                    readSlotTimelines(v, parts[p]);
                    break;
                case kDeformPart:
                case kFfdPart:
                case kAttachmentsPart:
                    present[p] = readDeformTimelines(v, p == kAttachmentsPart, parts[p]);
                    break;
                case kDrawOrderPart:
                case kDraworderPart:
                    present[p] = readDrawOrder(v, parts[p]);
                    break;
                case kEventsPart:
                    readEventKeys(v, *anim);
                    break;
            }
        });
        // `deform` (or `ffd`) wins over `attachments`, `drawOrder` over `draworder`.
        const int deform = present[kDeformPart] ? kDeformPart
                           : present[kFfdPart]  ? kFfdPart
                                                : kAttachmentsPart;
        const int drawOrder = present[kDrawOrderPart] ? kDrawOrderPart : kDraworderPart;
        for (int p : {kDeformPart, kFfdPart, kAttachmentsPart})
            if (p != deform) dropWarnings(base + uint64_t(p), base + uint64_t(p) + 1);
        if (drawOrder != kDraworderPart)
            dropWarnings(base + kDraworderPart, base + kDraworderPart + 1);
        for (int p : {int(kBonesPart), int(kSlotsPart), deform, drawOrder})
            for (auto& t : parts[p])
                anim->addTimeline(std::move(t));
        anim->finish();
        data_->animations_.push_back(std::move(anim));
    }

    static std::string describe(std::string_view what, std::string_view owner) {
        std::string d(what);
        if (!owner.empty()) d.append(" of ").append(owner);
        return d;
    }

    std::string where(std::string_view what) const {
        return "animation '" + anim_ + "': " + std::string(what);
    }

    /// Reads one key object's members into `k` (times, values, curve, names, vertices).
    void readKey(od::object& o, KeyScratch& k) {
        Seen seen;
        fields(o, [&](std::string_view key, od::value& v) {
            double d;
            if (key == "time") {
                if (!seen.first(0)) return skip(v);
                k.time = number(v, d) ? float(d) : 0.0f;
            } else if (key == "curve") {
                if (!seen.first(1)) return skip(v);
                readCurveValue(v, k);
            } else if (key == "c2" || key == "c3" || key == "c4") {
                const int i = key[1] - '2';
                if (!seen.first(2 + i)) return skip(v);
                float* out[] = {&k.c2, &k.c3, &k.c4};
                *out[i] = number(v, d) ? float(d) : (i == 0 ? 0.0f : 1.0f);
            } else if (key == "angle" || key == "value" || key == "x" || key == "y" ||
                       key == "offset") {
                const int i = key == "angle"   ? 0
                              : key == "value" ? 1
                              : key == "x"     ? 2
                              : key == "y"     ? 3
                                               : 6;
                if (!seen.first(5 + i)) return skip(v);
                if (!number(v, d)) return;
                float* out[] = {&k.angle, &k.value, &k.x, &k.y, nullptr, nullptr, &k.offset};
                *out[i] = float(d);
                k.has |= 1u << i;
            } else if (key == "color" || key == "light") {
                const int i = key == "color" ? 4 : 5;
                if (!seen.first(5 + i)) return skip(v);
                if (str(v, i == 4 ? k.color : k.light)) k.has |= 1u << i;
            } else if (key == "name") {
                if (!seen.first(12)) return skip(v);
                k.nameIsString = str(v, k.name);
            } else if (key == "vertices") {
                if (!seen.first(13)) return skip(v);
                k.verticesBegin = vertices_.size();
                readFloats(v, vertices_, scale_);
                k.verticesEnd = vertices_.size();
            } else {
                skip(v);
            }
        });
    }

    static void readCurveValue(od::value& v, KeyScratch& k) {
        od::json_type type;
        check(v.type().get(type));
        double d;
        if (type == od::json_type::string) {
            std::string_view s;
            check(v.get_string().get(s));
            k.curve = KeyScratch::Stepped;
        } else if (type == od::json_type::number) {
            number(v, d);  // a malformed number throws
            k.curve = KeyScratch::Number;
            k.c[0] = float(d);
        } else if (type == od::json_type::array) {
            od::array a;
            check(v.get_array().get(a));
            k.curve = KeyScratch::Numbers;
            k.count = 0;
            elements(a, [&](od::value& e) {
                if (k.count == 16) return skip(e);
                k.c[k.count++] = number(e, d) ? float(d) : 0.0f;
            });
        } else {
            skip(v);
        }
    }

    /// Reads a timeline's keys into keys_, or false (with a warning) when a key is not an
    /// object or the times go backwards. The rest of the array is still checked.
    bool readKeys(od::value& v, std::string_view what, std::string_view owner) {
        return readKeys(v, what, owner, [this](od::object& o, KeyScratch& k) { readKey(o, k); });
    }

    template <class Reader>
    bool readKeys(od::value& v, std::string_view what, std::string_view owner, Reader&& reader) {
        keys_.clear();
        vertices_.clear();
        od::array keys;
        if (!asArray(v, keys)) return false;
        bool ok = true;
        elements(keys, [&](od::value& e) {
            if (!ok) return skip(e);
            od::object o;
            if (!asObject(e, o)) {
                warn(where(describe(what, owner)) + ": a key is not an object, left out");
                ok = false;
                return;
            }
            KeyScratch& k = keys_.emplace_back();
            reader(o, k);
            if (keys_.size() > 1 && k.time < keys_[keys_.size() - 2].time) {
                warn(where(describe(what, owner)) + ": keys out of time order, left out");
                ok = false;
            }
        });
        return ok && !keys_.empty();
    }

    /// Puts each key's curve into the timeline (after all keys are set). Values of 4.x
    /// curves are multiplied by `valueScale` and shifted by `valueOffset` (deform: the key
    /// index) the way the keys' values were.
    void setCurves(CurveTimeline& tl, int channels, float valueScale = 1,
                   bool offsetByKey = false) {
        for (size_t i = 0; i < keys_.size(); ++i) {
            const KeyScratch& k = keys_[i];
            const float valueOffset = offsetByKey ? float(i) : 0.0f;
            switch (k.curve) {
                case KeyScratch::Linear:
                    break;
                case KeyScratch::Stepped:
                    tl.setStepped(i);
                    break;
                case KeyScratch::Number:  // 3.8: curve, c2, c3, c4
                    tl.setBezier(i, -1, k.c[0], k.c2, k.c3, k.c4);
                    break;
                case KeyScratch::Numbers:
                    if (major_ >= 4) {  // four numbers per value, in seconds and value units
                        for (int ch = 0; ch < channels && k.count >= 4 * ch + 4; ++ch) {
                            const float* p = &k.c[4 * ch];
                            tl.setAbsoluteBezier(i, ch, p[0], p[1] * valueScale + valueOffset, p[2],
                                                 p[3] * valueScale + valueOffset);
                        }
                    } else if (k.count >= 4) {
                        tl.setBezier(i, -1, k.c[0], k.c[1], k.c[2], k.c[3]);
                    }
                    break;
            }
        }
    }

    void readBoneTimelines(od::value& v, std::vector<std::unique_ptr<Timeline>>& out) {
        od::object bones;
        if (!asObject(v, bones)) return;
        fields(bones, [&](std::string_view boneName, od::value& b) {
            auto it = boneIndex_.find(boneName);
            if (it == boneIndex_.end()) {
                warn(where("unknown bone '" + std::string(boneName) + "'"));
                return skip(b);
            }
            od::object timelines;
            if (!asObject(b, timelines)) return;
            fields(timelines, [&](std::string_view name, od::value& t) {
                const BoneTimelineKind* kind = nullptr;
                for (const BoneTimelineKind& k : kBoneTimelines)
                    if (k.name == name) kind = &k;
                if (!kind) return skip(t);
                if (!readKeys(t, name, it->first)) return;
                auto timeline = std::make_unique<BoneTimeline>(keys_.size(), it->second,
                                                               kind->property, major_ < 4);
                const int channels = kind->members[1].empty() ? 1 : 2;
                const float factor = kind->scaled ? scale_ : 1.0f;
                for (size_t i = 0; i < keys_.size(); ++i) {
                    const KeyScratch& k = keys_[i];
                    float values[2];
                    if (channels == 2) {
                        values[0] = ((k.has & kHasX) ? k.x : kind->def) * factor;
                        values[1] = ((k.has & kHasY) ? k.y : kind->def) * factor;
                    } else if (kind->members[0] == "angle") {
                        float value = (k.has & kHasAngle) ? k.angle : kind->def;
                        if (value == kind->def && (k.has & kHasValue)) value = k.value;
                        values[0] = value * factor;
                    } else {
                        values[0] = ((k.has & kHasValue) ? k.value : kind->def) * factor;
                    }
                    timeline->setKey(i, k.time, values);
                }
                setCurves(*timeline, channels, factor);
                out.push_back(std::move(timeline));
            });
        });
    }

    void readSlotTimelines(od::value& v, std::vector<std::unique_ptr<Timeline>>& out) {
        od::object slots;
        if (!asObject(v, slots)) return;
        fields(slots, [&](std::string_view slotName, od::value& s) {
            auto it = slotIndex_.find(slotName);
            if (it == slotIndex_.end()) {
                warn(where("unknown slot '" + std::string(slotName) + "'"));
                return skip(s);
            }
            const int slot = it->second;
            od::object timelines;
            if (!asObject(s, timelines)) return;
            fields(timelines, [&](std::string_view name, od::value& t) {
                if (!readKeys(t, name, it->first)) return;
                if (name == "attachment") {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    for (const KeyScratch& k : keys_)
                        timeline->addKey(k.time,
                                         k.nameIsString ? std::string(k.name) : std::string(),
                                         !k.nameIsString);
                    out.push_back(std::move(timeline));
                    return;
                }
                const ColorTimelineKind* kind = nullptr;
                for (const ColorTimelineKind& c : kColorTimelines)
                    if (c.name == name) kind = &c;
                if (!kind) return;
                auto timeline =
                    std::make_unique<SlotColorTimeline>(keys_.size(), slot, kind->channels);
                const int channels = kind->channels == SlotColorTimeline::RGBA  ? 4
                                     : kind->channels == SlotColorTimeline::RGB ? 3
                                                                                : 1;
                const bool light = kind->member == "light";
                for (size_t i = 0; i < keys_.size(); ++i) {
                    const KeyScratch& k = keys_[i];
                    float values[4];
                    if (kind->channels == SlotColorTimeline::Alpha) {
                        values[0] = (k.has & kHasValue) ? k.value : 1.0f;
                    } else {
                        const bool has = k.has & (light ? kHasLight : kHasColor);
                        const Color4F c = parseColor(
                            has ? (light ? k.light : k.color) : std::string_view{}, Color4F());
                        values[0] = c.r, values[1] = c.g, values[2] = c.b, values[3] = c.a;
                    }
                    timeline->setKey(i, k.time, values);
                }
                setCurves(*timeline, channels);
                out.push_back(std::move(timeline));
            });
        });
    }

    /// 3.x: deform (or ffd) / skin / slot / attachment -> keys.
    /// 4.x: attachments / skin / slot / attachment -> { deform: keys }.
    /// False when the value is not an object.
    bool readDeformTimelines(od::value& v, bool nested,
                             std::vector<std::unique_ptr<Timeline>>& out) {
        od::object skins;
        if (!asObject(v, skins)) return false;
        fields(skins, [&](std::string_view skinName, od::value& sv) {
            const Skin* skin = data_->findSkin(skinName);
            od::object slots;
            if (!skin) return skip(sv);
            if (!asObject(sv, slots)) return;
            fields(slots, [&](std::string_view slotName, od::value& slv) {
                auto it = slotIndex_.find(slotName);
                od::object atts;
                if (it == slotIndex_.end()) return skip(slv);
                if (!asObject(slv, atts)) return;
                fields(atts, [&](std::string_view attName, od::value& av) {
                    od::value keys;
                    bool found = false;
                    if (nested) {
                        od::object inner;
                        if (!asObject(av, inner)) return;
                        // The first `deform` member, which must be an array.
                        fields(inner, [&](std::string_view k, od::value& iv) {
                            if (k != "deform" || found) return skip(iv);
                            found = true;
                            readDeformFor(iv, skin, it->second, attName, true, out);
                        });
                        return;
                    }
                    readDeformFor(av, skin, it->second, attName, false, out);
                    (void)keys;
                });
            });
        });
        return true;
    }

    void readDeformFor(od::value& keys, const Skin* skin, int slot, std::string_view attName,
                       bool nested, std::vector<std::unique_ptr<Timeline>>& out) {
        od::json_type type;
        check(keys.type().get(type));
        if (type != od::json_type::array) {
            skip(keys);
            return;
        }
        (void)nested;
        const Attachment* a = skin->find(slot, attName);
        if (!a || a->type() != AttachmentType::Mesh) {
            warn(where("deform of '" + std::string(attName) + "' which is not a mesh"));
            skip(keys);
            return;
        }
        const auto* mesh = static_cast<const MeshAttachment*>(a);
        if (!readKeys(keys, "deform", mesh->name())) return;
        auto timeline = std::make_unique<DeformTimeline>(keys_.size(), slot, mesh);
        const size_t length = mesh->deformLength();
        for (size_t i = 0; i < keys_.size(); ++i) {
            const KeyScratch& k = keys_[i];
            std::vector<float>& offsets = timeline->offsets(i);
            offsets.assign(length, 0.0f);
            const size_t start = (k.has & kHasOffset) ? toIndex(std::max(0.0f, k.offset)) : 0;
            const size_t n = k.verticesEnd - k.verticesBegin;
            if (start + n > length) {
                warn(where("deform of " + mesh->name() + " has too many vertices, left out"));
                return;
            }
            std::copy(vertices_.begin() + long(k.verticesBegin),
                      vertices_.begin() + long(k.verticesEnd),
                      offsets.begin() + static_cast<long>(start));
            const float index = float(i);
            timeline->setKey(i, k.time, &index);
        }
        setCurves(*timeline, 1, 1, true);
        out.push_back(std::move(timeline));
    }

    bool readDrawOrder(od::value& v, std::vector<std::unique_ptr<Timeline>>& out) {
        od::json_type type;
        check(v.type().get(type));
        if (type != od::json_type::array) {
            skip(v);
            return false;
        }
        struct Move {
            int slot;  // -1: unknown
            int offset;
        };
        std::vector<Move> moves;
        auto reader = [&](od::object& o, KeyScratch& k) {
            Seen seen;
            fields(o, [&](std::string_view key, od::value& m) {
                double d;
                if (key == "time" && seen.first(0)) {
                    k.time = number(m, d) ? float(d) : 0.0f;
                } else if (key == "offsets" && seen.first(1)) {
                    od::array offsets;
                    if (!asArray(m, offsets)) return;
                    k.has |= kHasOffsets;
                    k.verticesBegin = moves.size();
                    elements(offsets, [&](od::value& e) {
                        od::object off;
                        if (!asObject(e, off)) return;
                        std::string_view slot;
                        float offset = 0;
                        Seen s2;
                        fields(off, [&](std::string_view ok, od::value& ov) {
                            if (ok == "slot" && s2.first(0))
                                str(ov, slot);
                            else if (ok == "offset" && s2.first(1))
                                offset = num(ov, 0);
                            else
                                skip(ov);
                        });
                        auto it = slotIndex_.find(slot);
                        moves.push_back({it == slotIndex_.end() ? -1 : it->second, toInt(offset)});
                    });
                    k.verticesEnd = moves.size();
                } else {
                    skip(m);
                }
            });
        };
        if (!readKeys(v, "draw order", {}, reader)) return true;
        auto timeline = std::make_unique<DrawOrderTimeline>();
        const int n = static_cast<int>(data_->slots_.size());
        for (const KeyScratch& k : keys_) {
            std::vector<int> order;
            if (k.has & kHasOffsets) {
                // Listed slots move to setup index + offset; the others fill the positions
                // left, keeping their setup order.
                order.assign(static_cast<size_t>(n), -1);
                std::vector<bool> moved(static_cast<size_t>(n), false);
                bool ok = true;
                for (size_t i = k.verticesBegin; i < k.verticesEnd; ++i) {
                    const Move& m = moves[i];
                    const long pos = m.slot < 0 ? -1 : long(m.slot) + long(m.offset);
                    if (pos < 0 || pos >= n || order[size_t(pos)] != -1 || moved[size_t(m.slot)]) {
                        ok = false;
                        break;
                    }
                    order[size_t(pos)] = m.slot;
                    moved[size_t(m.slot)] = true;
                }
                if (!ok) {
                    warn(where("a draw order key is inconsistent; the setup order is used"));
                    order.clear();
                } else {
                    int next = 0;
                    for (int& o : order) {
                        if (o != -1) continue;
                        while (moved[size_t(next)])
                            ++next;
                        o = next++;
                    }
                }
            }
            timeline->addKey(k.time, std::move(order));
        }
        out.push_back(std::move(timeline));
        return true;
    }

    void readEventKeys(od::value& v, SkeletonAnimation& anim) {
        auto reader = [&](od::object& o, KeyScratch& k) {
            Seen seen;
            fields(o, [&](std::string_view key, od::value& m) {
                double d;
                if (key == "time" && seen.first(0)) {
                    k.time = number(m, d) ? float(d) : 0.0f;
                } else if (key == "name" && seen.first(1)) {
                    k.nameIsString = str(m, k.name);
                } else if (key == "string" && seen.first(2)) {
                    if (str(m, k.string)) k.has |= kHasString;
                } else {
                    constexpr std::string_view kNumbers[] = {"int", "float", "volume", "balance"};
                    constexpr uint32_t kBits[] = {kHasInt, kHasFloat, kHasVolume, kHasBalance};
                    float* out[] = {&k.intValue, &k.floatValue, &k.volume, &k.balance};
                    for (int i = 0; i < 4; ++i) {
                        if (key != kNumbers[i]) continue;
                        if (!seen.first(3 + i)) return skip(m);
                        if (number(m, d)) {
                            *out[i] = float(d);
                            k.has |= kBits[i];
                        }
                        return;
                    }
                    skip(m);
                }
            });
        };
        od::json_type type;
        check(v.type().get(type));
        if (type != od::json_type::array) return skip(v);
        if (!readKeys(v, "events", {}, reader)) return;
        for (const KeyScratch& k : keys_) {
            const std::string_view name = k.nameIsString ? k.name : std::string_view{};
            const EventData* d = data_->findEvent(name);
            if (!d) {
                warn(where("unknown event '" + std::string(name) + "'"));
                continue;
            }
            SkeletonEvent ev;
            ev.data = d;
            ev.time = k.time;
            ev.intValue = toInt((k.has & kHasInt) ? k.intValue : float(d->intValue));
            ev.floatValue = (k.has & kHasFloat) ? k.floatValue : d->floatValue;
            ev.stringValue = (k.has & kHasString) ? std::string(k.string) : d->stringValue;
            ev.volume = (k.has & kHasVolume) ? k.volume : d->volume;
            ev.balance = (k.has & kHasBalance) ? k.balance : d->balance;
            anim.events().addKey(std::move(ev));
        }
    }

    struct Note {
        uint64_t phase;
        bool once;
        std::string text;
    };

    const std::string& file_;
    float scale_;
    int major_ = 3;
    int guessedMajor_ = 0;  // 0: not guessed yet
    int animationCount_ = 0;
    uint64_t phase_ = 0;
    Ptr<SkeletonData> data_;
    // Names by index; the keys view the names kept in the data.
    std::unordered_map<std::string_view, int> boneIndex_, slotIndex_;
    std::vector<LinkedMesh> linked_;
    std::vector<Note> notes_;
    std::string anim_;
    std::vector<KeyScratch> keys_;  // the keys of the timeline being read
    std::vector<float> vertices_;   // their deform vertices
};

Ptr<SkeletonData> readSkeletonJson(std::string_view json, const std::string& fileName,
                                   Ptr<Atlas> atlas, float scale) {
    return SkeletonJsonReader(fileName, scale).read(json, std::move(atlas));
}

}  // namespace engine
