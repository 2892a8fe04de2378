#include "engine/skeleton/SkeletonJson.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

namespace {

// One walk over simdjson's parsed document: each object's members are visited once (rather
// than looked up by name, member by member), names stay views into the parser's buffer until
// they are kept, bones and slots are found through hash maps of views, and each timeline's
// keys go into one reused scratch list and from there straight into the timeline's arrays.

/// Thrown when the text is not a usable skeleton.
struct Rejected {
    std::string reason;
};

// Float to integer as a cast does it, but a number out of the integer's range (which a cast
// leaves undefined) clamps to the nearest end.
int toInt(float v) {
    if (!(v >= -2147483648.0f)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

/// A count or position: negative numbers count as 0.
size_t toIndex(float v) {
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

float num(const element& v, float def) {
    double d;
    return number(v, d) ? static_cast<float>(d) : def;
}

FLORIMO_FLATTEN inline bool str(const element& v, std::string_view& out) {
    return v.get_string().get(out) == simdjson::SUCCESS;
}

std::string_view strOr(const element& v, std::string_view def) {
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
bool member(const object& o, std::string_view key, element& out) {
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
    // Provided, so that keys_.emplace_back() does not clear the whole key (c above all)
    // before the member initialisers run: one per key of the file.
    KeyScratch() {}  // NOLINT(modernize-use-equals-default)
    enum CurveKind : uint8_t { Linear, Stepped, Number, Numbers };
    float time = 0;
    float angle = 0, value = 0, x = 0, y = 0, offset = 0;
    float c2 = 0, c3 = 1, c4 = 1;
    uint32_t has = 0;  // KeyMember bits: which members were there, of the right type
    CurveKind curve = Linear;
    uint8_t count = 0;  // numbers in c
    float c[16];        // only the first `count` are set
    std::string_view color, light, name, string;
    float intValue = 0, floatValue = 0, volume = 0, balance = 0;  // event keys
    size_t listBegin = 0, listEnd = 0;  // its deform vertices or draw-order moves, in scratch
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

}  // namespace

class SkeletonJsonReader {
  public:
    SkeletonJsonReader(const std::string& fileName, float scale) : file_(fileName), scale_(scale) {}

    Ptr<SkeletonData> read(std::string_view json, Ptr<Atlas> atlas) {
        // Reused: keeps its buffers between files, the padded copy of the text among them.
        thread_local simdjson::dom::parser parser;
        element doc;
        if (auto err = parser.parse(json.data(), json.size()).get(doc)) {
            fail(std::string("not valid JSON (") + simdjson::error_message(err) + ")");
            return nullptr;
        }
        object root;
        if (!asObject(doc, root)) {
            fail("the top level is not an object");
            return nullptr;
        }
        data_ = makeRef<SkeletonData>();
        data_->fileName_ = file_;
        data_->atlas_ = std::move(atlas);
        element e;
        if (member(root, "skeleton", e)) readMetadata(e);
        if (!data_->version_.empty())
            major_ = std::atoi(data_->version_.c_str());
        else
            major_ = member(root, "animations", e) ? looksLikeNewLayout(e) : 3;
        try {
            if (!member(root, "bones", e)) throw Rejected{"no bones"};
            readBones(e);
            if (member(root, "slots", e)) readSlots(e);
        } catch (const Rejected& r) {
            fail(r.reason);
            return nullptr;
        }
        if (member(root, "skins", e)) readSkins(e);
        if (member(root, "events", e)) readEvents(e);
        for (std::string_view c : {"ik", "transform", "path", "physics"}) {
            array a;
            if (member(root, c, e) && asArray(e, a) && a.size() > 0)
                warnOnce("constraints (" + std::string(c) +
                         ") are not supported; poses may differ");
        }
        if (member(root, "animations", e)) readAnimations(e);
        return std::move(data_);
    }

  private:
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

    // ---- Metadata ----------------------------------------------------------------------
    void readMetadata(const element& v) {
        object sk;
        if (!asObject(v, sk)) return;
        // The version is the first string member that looks like one, whatever its name.
        for (auto field : sk) {
            if (field.key == "hash" || field.key == "images" || field.key == "audio") continue;
            std::string_view s;
            if (str(field.value, s) && startsWithVersion(s)) {
                data_->version_ = std::string(s);
                break;
            }
        }
        element e;
        if (member(sk, "x", e)) data_->x = num(e, 0) * scale_;
        if (member(sk, "y", e)) data_->y = num(e, 0) * scale_;
        if (member(sk, "width", e)) data_->width = num(e, 0) * scale_;
        if (member(sk, "height", e)) data_->height = num(e, 0) * scale_;
    }

    // Without a version: 4.x bone timelines key `value` where 3.x key `angle`, x or y.
    static int looksLikeNewLayout(const element& v) {
        object anims;
        if (!asObject(v, anims)) return 3;
        for (auto anim : anims) {
            object a, bones;
            element b;
            if (!asObject(anim.value, a) || !member(a, "bones", b) || !asObject(b, bones)) continue;
            for (auto bone : bones) {
                object timelines;
                if (!asObject(bone.value, timelines)) continue;
                for (auto tl : timelines) {
                    array keys;
                    if (!asArray(tl.value, keys)) continue;
                    for (element k : keys) {
                        object key;
                        if (!asObject(k, key)) continue;
                        element m;
                        if (member(key, "value", m)) return 4;
                        if (member(key, "angle", m) || member(key, "x", m) || member(key, "y", m))
                            return 3;
                    }
                }
            }
        }
        return 3;
    }

    // ---- Bones and slots ---------------------------------------------------------------
    void readBones(const element& v) {
        array bones;
        if (!asArray(v, bones)) throw Rejected{"no bones"};
        std::unordered_map<std::string_view, int>& index = boneIndex_;
        data_->bones_.reserve(bones.size());
        elements(bones, [&](const element& e) {
            object b;
            if (!asObject(e, b)) throw Rejected{"a bone is not an object"};
            BoneData d;
            std::string_view name, parent, mode, inherit;
            bool hasMode = false, hasInherit = false;
            bool inheritRotation = true, inheritScale = true;
            Seen seen;
            fields(b, [&](Name key, const element& f) {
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

    void readSlots(const element& v) {
        array slots;
        if (!asArray(v, slots)) return;  // a skeleton without slots is fine
        data_->slots_.reserve(slots.size());
        elements(slots, [&](const element& e) {
            object s;
            if (!asObject(e, s)) throw Rejected{"a slot is not an object"};
            SlotData d;
            std::string_view name, bone, color, attachment, blend = "normal";
            Seen seen;
            fields(s, [&](Name key, const element& f) {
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

    void readSkins(const element& v) {
        object byName;
        array list;
        if (asObject(v, byName)) {
            fields(byName, [&](Name key, const element& f) {
                object slots;
                if (asObject(f, slots)) readSkin(key, &slots);
            });
        } else if (asArray(v, list)) {
            elements(list, [&](const element& e) {
                object skin, slots;
                element n, at;
                if (!asObject(e, skin)) return;
                const std::string_view name =
                    member(skin, "name", n) ? strOr(n, {}) : std::string_view{};
                readSkin(name,
                         member(skin, "attachments", at) && asObject(at, slots) ? &slots : nullptr);
            });
        }
        for (const auto& s : data_->skins_)
            if (s->name() == "default") data_->defaultSkin_ = s.get();
        resolveLinkedMeshes();
    }

    void readSkin(std::string_view name, const object* slots) {
        auto skin = std::make_unique<Skin>(std::string(name));
        if (slots) readSkinSlots(*skin, *slots);
        data_->skins_.push_back(std::move(skin));
    }

    void readSkinSlots(Skin& skin, const object& slots) {
        fields(slots, [&](Name slotName, const element& f) {
            auto it = slotIndex_.find(slotName);
            if (it == slotIndex_.end()) {
                warn("skin '" + skin.name() + "': unknown slot '" + std::string(slotName) + "'");
                return;
            }
            object attachments;
            if (!asObject(f, attachments)) return;
            fields(attachments, [&](Name key, const element& a) {
                object o;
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
    static bool readFloats(const element& v, std::vector<float>& out, float factor) {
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

    std::unique_ptr<Attachment> readAttachment(int slot, const std::string& placeholder,
                                               const object& a) {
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
        fields(a, [&](Name key, const element& v) {
            for (int i = 0; i < 7; ++i) {
                if (key != kFields[i]) continue;
                if (!seen.first(i)) return;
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
                if (v.get_bool().get(b) == simdjson::SUCCESS) deform = b;

            } else if (key == "ffd" && seen.first(15)) {
                bool b;
                if (v.get_bool().get(b) == simdjson::SUCCESS) ffd = b;

            } else if (key == "uvs" && seen.first(16)) {
                uvsOk = readFloats(v, uvs, 1);
            } else if (key == "vertices" && seen.first(17)) {
                verticesOk = readFloats(v, vertices, 1);
            } else if (key == "triangles" && seen.first(18)) {
                trianglesOk = readFloats(v, triangles, 1);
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
    void readEvents(const element& v) {
        object events;
        if (!asObject(v, events)) return;
        fields(events, [&](Name key, const element& f) {
            object e;
            if (!asObject(f, e)) return;
            EventData d;
            d.name = std::string(key);
            Seen seen;
            fields(e, [&](Name m, const element& x) {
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
            });
            data_->events_.push_back(std::move(d));
        });
    }

    // ---- Animations --------------------------------------------------------------------
    void readAnimations(const element& v) {
        object anims;
        if (!asObject(v, anims)) return;
        fields(anims, [&](Name key, const element& f) {
            object a;
            if (asObject(f, a)) readAnimation(key, a);
        });
    }

    void readAnimation(std::string_view name, const object& a) {
        auto anim = std::make_unique<SkeletonAnimation>(std::string(name));
        anim_ = std::string(name);
        element e;
        if (member(a, "bones", e)) readBoneTimelines(e, *anim);
        if (member(a, "slots", e)) readSlotTimelines(e, *anim);
        // 3.x: deform (or ffd) / skin / slot / attachment -> keys.
        // 4.x: attachments / skin / slot / attachment -> { deform: keys }.
        object skins;
        if ((member(a, "deform", e) && asObject(e, skins)) ||
            (member(a, "ffd", e) && asObject(e, skins)))
            readDeformTimelines(skins, false, *anim);
        else if (member(a, "attachments", e) && asObject(e, skins))
            readDeformTimelines(skins, true, *anim);
        array keys;
        if ((member(a, "drawOrder", e) && asArray(e, keys)) ||
            (member(a, "draworder", e) && asArray(e, keys)))
            readDrawOrder(e, *anim);
        if (member(a, "events", e) && asArray(e, keys)) readEventKeys(e, *anim);
        for (std::string_view c : {"ik", "transform", "path", "physics"})
            if (member(a, c, e)) warnOnce("constraint timelines are not supported");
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
    /// Dispatched on the name's length first: this runs for every member of every key.
    FLORIMO_FLATTEN void readKey(const object& o, KeyScratch& k) {
        Seen seen;
        float* const values[] = {&k.angle, &k.value, &k.x, &k.y, nullptr, nullptr, &k.offset};
        // A number member: bit `i` of k.has, read once.
        auto keyNumber = [&](int i, const element& v) {
            double d;
            if (seen.first(5 + i) && number(v, d)) {
                *values[i] = float(d);
                k.has |= 1u << i;
            }
        };
        for (auto field : o) {
            const Name key{field.key};
            const element v = field.value;
            double d;
            switch (key.text.size()) {
                case 1:
                    if (key == "x")
                        keyNumber(2, v);
                    else if (key == "y")
                        keyNumber(3, v);
                    break;
                case 2:
                    if (key.text[0] == 'c' && key.text[1] >= '2' && key.text[1] <= '4') {
                        const int i = key.text[1] - '2';
                        if (!seen.first(2 + i)) break;
                        float* out[] = {&k.c2, &k.c3, &k.c4};
                        *out[i] = number(v, d) ? float(d) : (i == 0 ? 0.0f : 1.0f);
                    }
                    break;
                case 4:
                    if (key == "time") {
                        if (seen.first(0)) k.time = number(v, d) ? float(d) : 0.0f;
                    } else if (key == "name") {
                        if (seen.first(12)) k.nameIsString = str(v, k.name);
                    }
                    break;
                case 5:
                    if (key == "curve") {
                        if (seen.first(1)) readCurveValue(v, k);
                    } else if (key == "angle") {
                        keyNumber(0, v);
                    } else if (key == "value") {
                        keyNumber(1, v);
                    } else if (key == "color" || key == "light") {
                        const int i = key == "color" ? 4 : 5;
                        if (seen.first(5 + i) && str(v, i == 4 ? k.color : k.light))
                            k.has |= 1u << i;
                    }
                    break;
                case 6:
                    if (key == "offset") keyNumber(6, v);
                    break;
                case 8:
                    if (key == "vertices" && seen.first(13)) {
                        k.listBegin = vertices_.size();
                        readFloats(v, vertices_, scale_);
                        k.listEnd = vertices_.size();
                    }
                    break;
                default:
                    break;
            }
        }
    }

    FLORIMO_FLATTEN static void readCurveValue(const element& v, KeyScratch& k) {
        double d;
        array a;
        if (v.is_string()) {
            k.curve = KeyScratch::Stepped;
        } else if (number(v, d)) {
            k.curve = KeyScratch::Number;
            k.c[0] = float(d);
        } else if (asArray(v, a)) {
            k.curve = KeyScratch::Numbers;
            k.count = 0;
            for (element e : a) {
                if (k.count == 16) break;
                k.c[k.count++] = number(e, d) ? float(d) : 0.0f;
            }
        }
    }

    /// Reads a timeline's keys into keys_, or false (with a warning) when a key is not an
    /// object or the times go backwards.
    bool readKeys(const element& v, std::string_view what, std::string_view owner) {
        return readKeys(v, what, owner, [this](const object& o, KeyScratch& k) { readKey(o, k); });
    }

    template <class Reader>
    FLORIMO_FLATTEN bool readKeys(const element& v, std::string_view what, std::string_view owner,
                                  Reader&& reader) {
        keys_.clear();
        vertices_.clear();
        array keys;
        if (!asArray(v, keys)) return false;
        bool ok = true;
        elements(keys, [&](const element& e) {
            if (!ok) return;
            object o;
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

    /// How many Bezier tables setCurves() will make for the keys read (none on the last key,
    /// whose curve is never followed), so that each timeline is allocated once.
    size_t bezierTables(int channels) const {
        size_t n = 0;
        for (size_t i = 0; i + 1 < keys_.size(); ++i) {
            const KeyScratch& k = keys_[i];
            if (k.curve == KeyScratch::Number)
                ++n;
            else if (k.curve == KeyScratch::Numbers)
                n += major_ >= 4 ? std::min<size_t>(size_t(channels), k.count / 4u) : k.count >= 4;
        }
        return n;
    }

    void readBoneTimelines(const element& v, SkeletonAnimation& out) {
        object bones;
        if (!asObject(v, bones)) return;
        fields(bones, [&](Name boneName, const element& b) {
            auto it = boneIndex_.find(boneName);
            if (it == boneIndex_.end()) {
                warn(where("unknown bone '" + std::string(boneName) + "'"));
                return;
            }
            object timelines;
            if (!asObject(b, timelines)) return;
            fields(timelines, [&](Name name, const element& t) {
                const BoneTimelineKind* kind = nullptr;
                for (const BoneTimelineKind& k : kBoneTimelines)
                    if (k.name == name) kind = &k;
                if (!kind) return;
                if (!readKeys(t, name, it->first)) return;
                const int channels = kind->members[1].empty() ? 1 : 2;
                std::unique_ptr<BoneTimeline> timeline(new (out.arena()) BoneTimeline(
                    keys_.size(), it->second, kind->property, major_ < 4, bezierTables(channels),
                    &out.arena()));
                const float factor = kind->scaled ? scale_ : 1.0f;
                const bool angle = kind->members[0] == "angle";
                for (size_t i = 0; i < keys_.size(); ++i) {
                    const KeyScratch& k = keys_[i];
                    float values[2];
                    if (channels == 2) {
                        values[0] = ((k.has & kHasX) ? k.x : kind->def) * factor;
                        values[1] = ((k.has & kHasY) ? k.y : kind->def) * factor;
                    } else if (angle) {
                        float value = (k.has & kHasAngle) ? k.angle : kind->def;
                        if (value == kind->def && (k.has & kHasValue)) value = k.value;
                        values[0] = value * factor;
                    } else {
                        values[0] = ((k.has & kHasValue) ? k.value : kind->def) * factor;
                    }
                    timeline->setKey(i, k.time, values);
                }
                setCurves(*timeline, channels, factor);
                out.addTimeline(std::move(timeline));
            });
        });
    }

    void readSlotTimelines(const element& v, SkeletonAnimation& out) {
        object slots;
        if (!asObject(v, slots)) return;
        fields(slots, [&](Name slotName, const element& s) {
            auto it = slotIndex_.find(slotName);
            if (it == slotIndex_.end()) {
                warn(where("unknown slot '" + std::string(slotName) + "'"));
                return;
            }
            const int slot = it->second;
            object timelines;
            if (!asObject(s, timelines)) return;
            fields(timelines, [&](Name name, const element& t) {
                if (!readKeys(t, name, it->first)) return;
                if (name == "attachment") {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    for (const KeyScratch& k : keys_)
                        timeline->addKey(k.time,
                                         k.nameIsString ? std::string(k.name) : std::string(),
                                         !k.nameIsString);
                    out.addTimeline(std::move(timeline));
                    return;
                }
                const ColorTimelineKind* kind = nullptr;
                for (const ColorTimelineKind& c : kColorTimelines)
                    if (c.name == name) kind = &c;
                if (!kind) return;
                const int channels = kind->channels == SlotColorTimeline::RGBA  ? 4
                                     : kind->channels == SlotColorTimeline::RGB ? 3
                                                                                : 1;
                std::unique_ptr<SlotColorTimeline> timeline(new (out.arena()) SlotColorTimeline(
                    keys_.size(), slot, kind->channels, bezierTables(channels), &out.arena()));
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
                out.addTimeline(std::move(timeline));
            });
        });
    }

    void readDeformTimelines(const object& skins, bool nested, SkeletonAnimation& out) {
        fields(skins, [&](Name skinName, const element& sv) {
            const Skin* skin = data_->findSkin(skinName);
            object slots;
            if (!skin || !asObject(sv, slots)) return;
            fields(slots, [&](Name slotName, const element& slv) {
                auto it = slotIndex_.find(slotName);
                object atts;
                if (it == slotIndex_.end() || !asObject(slv, atts)) return;
                fields(atts, [&](Name attName, const element& av) {
                    element keys = av;
                    if (nested) {
                        object inner;
                        if (!asObject(av, inner) || !member(inner, "deform", keys)) return;
                    }
                    readDeformFor(keys, skin, it->second, attName, out);
                });
            });
        });
    }

    void readDeformFor(const element& keys, const Skin* skin, int slot, std::string_view attName,
                       SkeletonAnimation& out) {
        if (!keys.is_array()) return;
        const Attachment* a = skin->find(slot, attName);
        if (!a || a->type() != AttachmentType::Mesh) {
            warn(where("deform of '" + std::string(attName) + "' which is not a mesh"));
            return;
        }
        const auto* mesh = static_cast<const MeshAttachment*>(a);
        if (!readKeys(keys, "deform", mesh->name())) return;
        std::unique_ptr<DeformTimeline> timeline(new (out.arena()) DeformTimeline(
            keys_.size(), slot, mesh, bezierTables(1), &out.arena()));
        const size_t length = mesh->deformLength();
        for (size_t i = 0; i < keys_.size(); ++i) {
            const KeyScratch& k = keys_[i];
            std::vector<float>& offsets = timeline->offsets(i);
            offsets.assign(length, 0.0f);
            const size_t start = (k.has & kHasOffset) ? toIndex(std::max(0.0f, k.offset)) : 0;
            const size_t n = k.listEnd - k.listBegin;
            if (start + n > length) {
                warn(where("deform of " + mesh->name() + " has too many vertices, left out"));
                return;
            }
            std::copy(vertices_.begin() + long(k.listBegin), vertices_.begin() + long(k.listEnd),
                      offsets.begin() + static_cast<long>(start));
            const float index = float(i);
            timeline->setKey(i, k.time, &index);
        }
        setCurves(*timeline, 1, 1, true);
        out.addTimeline(std::move(timeline));
    }

    void readDrawOrder(const element& v, SkeletonAnimation& out) {
        struct Move {
            int slot;  // -1: unknown
            int offset;
        };
        std::vector<Move> moves;
        auto reader = [&](const object& o, KeyScratch& k) {
            Seen seen;
            fields(o, [&](Name key, const element& m) {
                double d;
                if (key == "time" && seen.first(0)) {
                    k.time = number(m, d) ? float(d) : 0.0f;
                } else if (key == "offsets" && seen.first(1)) {
                    array offsets;
                    if (!asArray(m, offsets)) return;
                    k.has |= kHasOffsets;
                    k.listBegin = moves.size();
                    elements(offsets, [&](const element& e) {
                        object off;
                        if (!asObject(e, off)) return;
                        std::string_view slot;
                        float offset = 0;
                        Seen s2;
                        fields(off, [&](Name ok, const element& ov) {
                            if (ok == "slot" && s2.first(0))
                                str(ov, slot);
                            else if (ok == "offset" && s2.first(1))
                                offset = num(ov, 0);
                        });
                        auto it = slotIndex_.find(slot);
                        moves.push_back({it == slotIndex_.end() ? -1 : it->second, toInt(offset)});
                    });
                    k.listEnd = moves.size();
                }
            });
        };
        if (!readKeys(v, "draw order", {}, reader)) return;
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
                for (size_t i = k.listBegin; i < k.listEnd; ++i) {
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
        out.addTimeline(std::move(timeline));
    }

    void readEventKeys(const element& v, SkeletonAnimation& anim) {
        auto reader = [&](const object& o, KeyScratch& k) {
            Seen seen;
            fields(o, [&](Name key, const element& m) {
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
                        if (!seen.first(3 + i)) return;
                        if (number(m, d)) {
                            *out[i] = float(d);
                            k.has |= kBits[i];
                        }
                        return;
                    }
                }
            });
        };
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

    const std::string& file_;
    float scale_;
    int major_ = 3;
    Ptr<SkeletonData> data_;
    // Names by index; the keys view the names kept in the data.
    std::unordered_map<std::string_view, int> boneIndex_, slotIndex_;
    std::vector<LinkedMesh> linked_;
    std::set<std::string> warned_;
    std::string anim_;
    std::vector<KeyScratch> keys_;  // the keys of the timeline being read
    std::vector<float> vertices_;   // their deform vertices
};

Ptr<SkeletonData> readSkeletonJson(std::string_view json, const std::string& fileName,
                                   Ptr<Atlas> atlas, float scale) {
    return SkeletonJsonReader(fileName, scale).read(json, std::move(atlas));
}

}  // namespace engine
