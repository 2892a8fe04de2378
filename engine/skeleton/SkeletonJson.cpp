#include "engine/skeleton/SkeletonJson.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

namespace {

// ---- Small readers: a missing or mistyped member reads as its default ------------------

float num(const object& o, std::string_view key, float def) {
    double v;
    if (o[key].get_double().get(v)) return def;
    return static_cast<float>(v);
}

float num(const element& e, float def) {
    double v;
    if (e.get_double().get(v)) return def;
    return static_cast<float>(v);
}

std::string_view str(const object& o, std::string_view key, std::string_view def = {}) {
    std::string_view v;
    if (o[key].get_string().get(v)) return def;
    return v;
}

bool boolean(const object& o, std::string_view key, bool def) {
    bool v;
    if (o[key].get_bool().get(v)) return def;
    return v;
}

bool getObject(const object& o, std::string_view key, object& out) {
    return !o[key].get_object().get(out);
}

bool getArray(const object& o, std::string_view key, array& out) {
    return !o[key].get_array().get(out);
}

/// A timeline key already known to be an object.
object keyObject(const element& e) {
    object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) return object();
    return o;
}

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

}  // namespace

class SkeletonJsonReader {
  public:
    SkeletonJsonReader(const std::string& fileName, float scale) : file_(fileName), scale_(scale) {}

    Ptr<SkeletonData> read(std::string_view json, Ptr<Atlas> atlas) {
        static simdjson::dom::parser parser;  // reused: keeps its buffers between files
        simdjson::padded_string padded(json);
        element doc;
        if (auto err = parser.parse(padded).get(doc)) {
            fail(std::string("not valid JSON (") + simdjson::error_message(err) + ")");
            return nullptr;
        }
        object root;
        if (doc.get_object().get(root)) {
            fail("the top level is not an object");
            return nullptr;
        }
        data_ = makeRef<SkeletonData>();
        data_->fileName_ = file_;
        data_->atlas_ = std::move(atlas);
        readMetadata(root);
        if (!readBones(root) || !readSlots(root)) return nullptr;
        readSkins(root);
        readEvents(root);
        for (std::string_view c : {"ik", "transform", "path", "physics"}) {
            array a;
            if (getArray(root, c, a) && a.size() > 0)
                warnOnce("constraints (" + std::string(c) +
                         ") are not supported; poses may differ");
        }
        readAnimations(root);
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
    void readMetadata(const object& root) {
        object sk;
        if (getObject(root, "skeleton", sk)) {
            for (auto field : sk) {
                if (field.key == "hash" || field.key == "images" || field.key == "audio") continue;
                std::string_view v;
                if (!field.value.get_string().get(v) && startsWithVersion(v)) {
                    data_->version_ = std::string(v);
                    break;
                }
            }
            data_->x = num(sk, "x", 0) * scale_;
            data_->y = num(sk, "y", 0) * scale_;
            data_->width = num(sk, "width", 0) * scale_;
            data_->height = num(sk, "height", 0) * scale_;
        }
        if (!data_->version_.empty()) {
            major_ = std::atoi(data_->version_.c_str());
        } else {
            major_ = looksLikeNewLayout(root) ? 4 : 3;
        }
    }

    // Without a version: 4.x bone timelines key `value` where 3.x key `angle`, x or y.
    static bool looksLikeNewLayout(const object& root) {
        object anims;
        if (!getObject(root, "animations", anims)) return false;
        for (auto anim : anims) {
            object a, bones;
            if (anim.value.get_object().get(a) || !getObject(a, "bones", bones)) continue;
            for (auto bone : bones) {
                object timelines;
                if (bone.value.get_object().get(timelines)) continue;
                for (auto tl : timelines) {
                    array keys;
                    if (tl.value.get_array().get(keys)) continue;
                    for (element k : keys) {
                        object key;
                        if (k.get_object().get(key)) continue;
                        element v;
                        if (!key["value"].get(v)) return true;
                        if (!key["angle"].get(v) || !key["x"].get(v) || !key["y"].get(v))
                            return false;
                    }
                }
            }
        }
        return false;
    }

    // ---- Bones and slots ---------------------------------------------------------------
    bool readBones(const object& root) {
        array bones;
        if (!getArray(root, "bones", bones) || bones.size() == 0) {
            fail("no bones");
            return false;
        }
        for (element e : bones) {
            object b;
            if (e.get_object().get(b)) {
                fail("a bone is not an object");
                return false;
            }
            BoneData d;
            d.name = std::string(str(b, "name"));
            if (d.name.empty()) {
                fail("a bone has no name");
                return false;
            }
            if (boneIndex_.count(d.name)) {
                fail("two bones are named '" + d.name + "'");
                return false;
            }
            std::string_view parent = str(b, "parent");
            if (!parent.empty()) {
                auto it = boneIndex_.find(std::string(parent));
                if (it == boneIndex_.end()) {
                    fail("bone '" + d.name + "': unknown parent '" + std::string(parent) + "'");
                    return false;
                }
                d.parent = it->second;
            } else if (!data_->bones_.empty()) {
                fail("bone '" + d.name + "' has no parent (only the first bone may be the root)");
                return false;
            }
            d.index = static_cast<int>(data_->bones_.size());
            d.length = num(b, "length", 0) * scale_;
            d.x = num(b, "x", 0) * scale_;
            d.y = num(b, "y", 0) * scale_;
            d.rotation = num(b, "rotation", 0);
            d.scaleX = num(b, "scaleX", 1);
            d.scaleY = num(b, "scaleY", 1);
            d.shearX = num(b, "shearX", 0);
            d.shearY = num(b, "shearY", 0);
            std::string_view mode = str(b, "transform", str(b, "inherit"));
            if (!mode.empty()) {
                for (const ModeName& m : kModes)
                    if (m.name == mode) d.mode = m.mode;
            } else {
                // Older files: two booleans.
                const bool rotation = boolean(b, "inheritRotation", true);
                const bool scale = boolean(b, "inheritScale", true);
                d.mode = rotation ? (scale ? TransformMode::Normal : TransformMode::NoScale)
                                  : (scale ? TransformMode::NoRotationOrReflection
                                           : TransformMode::OnlyTranslation);
            }
            boneIndex_.emplace(d.name, d.index);
            data_->bones_.push_back(std::move(d));
        }
        return true;
    }

    bool readSlots(const object& root) {
        array slots;
        if (!getArray(root, "slots", slots)) return true;  // a skeleton without slots is fine
        for (element e : slots) {
            object s;
            if (e.get_object().get(s)) {
                fail("a slot is not an object");
                return false;
            }
            SlotData d;
            d.name = std::string(str(s, "name"));
            std::string_view bone = str(s, "bone");
            auto it = boneIndex_.find(std::string(bone));
            if (d.name.empty() || it == boneIndex_.end()) {
                fail("slot '" + d.name + "': unknown bone '" + std::string(bone) + "'");
                return false;
            }
            if (slotIndex_.count(d.name)) {
                fail("two slots are named '" + d.name + "'");
                return false;
            }
            d.index = static_cast<int>(data_->slots_.size());
            d.bone = it->second;
            d.color = parseColor(str(s, "color"), Color4F());
            d.attachment = std::string(str(s, "attachment"));
            std::string_view blend = str(s, "blend", "normal");
            for (const BlendName& b : kBlends)
                if (b.name == blend) d.blend = b.blend;
            slotIndex_.emplace(d.name, d.index);
            data_->slots_.push_back(std::move(d));
        }
        return true;
    }

    // ---- Skins and attachments ---------------------------------------------------------
    struct LinkedMesh {
        MeshAttachment* mesh;
        std::string parent, skin;
        int slot;
        bool inheritDeform;
    };

    void readSkins(const object& root) {
        element skins;
        if (root["skins"].get(skins)) return;
        object byName;
        array list;
        if (!skins.get_object().get(byName)) {
            for (auto field : byName) {
                object slots;
                if (!field.value.get_object().get(slots)) readSkin(field.key, &slots);
            }
        } else if (!skins.get_array().get(list)) {
            for (element e : list) {
                object skin, slots;
                if (e.get_object().get(skin)) continue;
                readSkin(str(skin, "name"),
                         getObject(skin, "attachments", slots) ? &slots : nullptr);
            }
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
        const std::string& name = skin.name();
        for (auto slotField : slots) {
            auto it = slotIndex_.find(std::string(slotField.key));
            if (it == slotIndex_.end()) {
                warn("skin '" + std::string(name) + "': unknown slot '" +
                     std::string(slotField.key) + "'");
                continue;
            }
            object attachments;
            if (slotField.value.get_object().get(attachments)) continue;
            for (auto att : attachments) {
                object a;
                if (att.value.get_object().get(a)) continue;
                std::string placeholder(att.key);
                if (auto attachment = readAttachment(it->second, placeholder, a))
                    skin.add(it->second, placeholder, std::move(attachment));
            }
        }
    }

    const AtlasRegion* findRegion(const std::string& path) {
        if (!data_->atlas_) return nullptr;
        const AtlasRegion* r = data_->atlas_->findRegion(path);
        if (!r) warnOnce("region '" + path + "' is not in " + data_->atlas_->fileName());
        return r;
    }

    bool readFloats(const object& o, std::string_view key, std::vector<float>& out, float factor) {
        array a;
        if (!getArray(o, key, a)) return false;
        out.reserve(a.size());
        for (element e : a) {
            double v;
            if (e.get_double().get(v)) return false;
            out.push_back(static_cast<float>(v) * factor);
        }
        return true;
    }

    std::unique_ptr<Attachment> readAttachment(int slot, const std::string& placeholder,
                                               const object& a) {
        const std::string_view type = str(a, "type", "region");
        std::string name(str(a, "name", placeholder));
        const std::string where = "attachment '" + placeholder + "'";
        if (type == "region") {
            auto r = std::make_unique<RegionAttachment>(name);
            r->path = std::string(str(a, "path", name));
            r->x = num(a, "x", 0) * scale_;
            r->y = num(a, "y", 0) * scale_;
            r->rotation = num(a, "rotation", 0);
            r->scaleX = num(a, "scaleX", 1);
            r->scaleY = num(a, "scaleY", 1);
            r->color = parseColor(str(a, "color"), Color4F());
            r->region = findRegion(r->path);
            // The size is always written; should it be missing, the image's own size serves.
            r->width = num(a, "width", r->region ? float(r->region->originalWidth) : 0) * scale_;
            r->height = num(a, "height", r->region ? float(r->region->originalHeight) : 0) * scale_;
            r->updateGeometry();
            return r;
        }
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" ||
            type == "linkedmesh") {
            auto m = std::make_unique<MeshAttachment>(name);
            m->path = std::string(str(a, "path", name));
            m->color = parseColor(str(a, "color"), Color4F());
            m->region = findRegion(m->path);
            if (type == "linkedmesh") {
                linked_.push_back({m.get(), std::string(str(a, "parent")),
                                   std::string(str(a, "skin")), slot,
                                   boolean(a, "deform", boolean(a, "ffd", true))});
                return m;
            }
            if (!readMesh(*m, a)) {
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
            if (n == type) return std::make_unique<OtherAttachment>(t, name);
        warn(where + ": unknown type '" + std::string(type) + "', left out");
        return nullptr;
    }

    bool readMesh(MeshAttachment& m, const object& a) {
        std::vector<float> raw, triangles;
        if (!readFloats(a, "uvs", m.regionUVs, 1) || m.regionUVs.size() % 2 != 0) return false;
        if (!readFloats(a, "vertices", raw, 1) || !readFloats(a, "triangles", triangles, 1))
            return false;
        m.vertexCount = static_cast<int>(m.regionUVs.size() / 2);
        if (m.vertexCount > 65535 || triangles.size() % 3 != 0) return false;
        for (float t : triangles) {
            if (t < 0 || t >= m.vertexCount) return false;
            m.triangles.push_back(static_cast<uint16_t>(t));
        }
        m.hullLength = static_cast<int>(num(a, "hull", 0));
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
            const int n = static_cast<int>(raw[i++]);
            if (n <= 0 || i + 4 * static_cast<size_t>(n) > raw.size()) return false;
            m.bones.push_back(n);
            for (int k = 0; k < n; ++k) {
                const int bone = static_cast<int>(raw[i]);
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
    void readEvents(const object& root) {
        object events;
        if (!getObject(root, "events", events)) return;
        for (auto field : events) {
            object e;
            if (field.value.get_object().get(e)) continue;
            EventData d;
            d.name = std::string(field.key);
            d.intValue = static_cast<int>(num(e, "int", 0));
            d.floatValue = num(e, "float", 0);
            d.stringValue = std::string(str(e, "string"));
            d.audio = std::string(str(e, "audio"));
            d.volume = num(e, "volume", 1);
            d.balance = num(e, "balance", 0);
            data_->events_.push_back(std::move(d));
        }
    }

    // ---- Animations --------------------------------------------------------------------
    void readAnimations(const object& root) {
        object anims;
        if (!getObject(root, "animations", anims)) return;
        for (auto field : anims) {
            object a;
            if (field.value.get_object().get(a)) continue;
            auto anim = std::make_unique<SkeletonAnimation>(std::string(field.key));
            anim_ = std::string(field.key);
            readBoneTimelines(a, *anim);
            readSlotTimelines(a, *anim);
            readDeformTimelines(a, *anim);
            readDrawOrder(a, *anim);
            readEventKeys(a, *anim);
            for (std::string_view c : {"ik", "transform", "path", "physics"}) {
                element e;
                if (!a[c].get(e)) warnOnce("constraint timelines are not supported");
            }
            anim->finish();
            data_->animations_.push_back(std::move(anim));
        }
    }

    static std::string describe(std::string_view what, std::string_view owner) {
        std::string d(what);
        if (!owner.empty()) d.append(" of ").append(owner);
        return d;
    }

    std::string where(std::string_view what) const {
        return "animation '" + anim_ + "': " + std::string(what);
    }

    /// Key times in order, or false (with a warning) when a key is not an object or the
    /// times go backwards.
    bool keyTimes(const array& keys, std::vector<float>& times, std::string_view what,
                  std::string_view owner = {}) {
        times.clear();
        for (element e : keys) {
            object k;
            if (e.get_object().get(k)) {
                warn(where(describe(what, owner)) + ": a key is not an object, left out");
                return false;
            }
            const float t = num(k, "time", 0);
            if (!times.empty() && t < times.back()) {
                warn(where(describe(what, owner)) + ": keys out of time order, left out");
                return false;
            }
            times.push_back(t);
        }
        return !times.empty();
    }

    /// Reads key `k`'s curve into the timeline. Values of 4.x curves are multiplied by
    /// `valueScale` and shifted by `valueOffset` the way the keys' values were.
    void readCurve(const object& key, CurveTimeline& tl, size_t k, int channels,
                   float valueScale = 1, float valueOffset = 0) {
        element c;
        if (key["curve"].get(c)) return;  // linear
        if (c.is_string()) {
            tl.setStepped(k);
            return;
        }
        double cx1;
        if (!c.get_double().get(cx1)) {  // 3.8: curve, c2, c3, c4
            const float cy1 = num(key, "c2", 0), cx2 = num(key, "c3", 1), cy2 = num(key, "c4", 1);
            tl.setBezier(k, -1, float(cx1), cy1, cx2, cy2);
            return;
        }
        array a;
        if (c.get_array().get(a)) return;
        float v[16];  // at most four values of four numbers
        size_t n = 0;
        for (element e : a) {
            if (n == 16) break;
            v[n++] = num(e, 0);
        }
        if (major_ >= 4) {  // four numbers per value, in seconds and the value's units
            for (int ch = 0; ch < channels && n >= 4 * size_t(ch) + 4; ++ch) {
                const float* p = &v[4 * ch];
                tl.setAbsoluteBezier(k, ch, p[0], p[1] * valueScale + valueOffset, p[2],
                                     p[3] * valueScale + valueOffset);
            }
        } else if (n >= 4) {
            tl.setBezier(k, -1, v[0], v[1], v[2], v[3]);
        }
    }

    void readBoneTimelines(const object& anim, SkeletonAnimation& out) {
        object bones;
        if (!getObject(anim, "bones", bones)) return;
        for (auto boneField : bones) {
            auto it = boneIndex_.find(std::string(boneField.key));
            if (it == boneIndex_.end()) {
                warn(where("unknown bone '" + std::string(boneField.key) + "'"));
                continue;
            }
            object timelines;
            if (boneField.value.get_object().get(timelines)) continue;
            for (auto tl : timelines) {
                const BoneTimelineKind* kind = nullptr;
                for (const BoneTimelineKind& k : kBoneTimelines)
                    if (k.name == tl.key) kind = &k;
                array keys;
                if (!kind || tl.value.get_array().get(keys)) continue;
                std::vector<float> times;
                if (!keyTimes(keys, times, tl.key, it->first)) continue;
                auto timeline = std::make_unique<BoneTimeline>(times.size(), it->second,
                                                               kind->property, major_ < 4);
                const int channels = kind->members[1].empty() ? 1 : 2;
                const float factor = kind->scaled ? scale_ : 1.0f;
                size_t k = 0;
                for (element e : keys) {
                    object key;
                    key = keyObject(e);
                    float v[2];
                    for (int ch = 0; ch < channels; ++ch) {
                        const std::string_view m = kind->members[ch];
                        float value = num(key, m, kind->def);
                        if (m == "angle" && value == kind->def) value = num(key, "value", value);
                        v[ch] = value * factor;
                    }
                    timeline->setKey(k, times[k], v);
                    ++k;
                }
                k = 0;
                for (element e : keys) {
                    object key;
                    key = keyObject(e);
                    readCurve(key, *timeline, k++, channels, factor);
                }
                out.addTimeline(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(const object& anim, SkeletonAnimation& out) {
        object slots;
        if (!getObject(anim, "slots", slots)) return;
        for (auto slotField : slots) {
            auto it = slotIndex_.find(std::string(slotField.key));
            if (it == slotIndex_.end()) {
                warn(where("unknown slot '" + std::string(slotField.key) + "'"));
                continue;
            }
            const int slot = it->second;
            object timelines;
            if (slotField.value.get_object().get(timelines)) continue;
            for (auto tl : timelines) {
                array keys;
                if (tl.value.get_array().get(keys)) continue;
                std::vector<float> times;
                if (!keyTimes(keys, times, tl.key, it->first)) continue;
                if (tl.key == "attachment") {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    size_t k = 0;
                    for (element e : keys) {
                        object key;
                        key = keyObject(e);
                        std::string_view name;
                        const bool none = key["name"].get_string().get(name) != simdjson::SUCCESS;
                        timeline->addKey(times[k++], std::string(name), none);
                    }
                    out.addTimeline(std::move(timeline));
                    continue;
                }
                const ColorTimelineKind* kind = nullptr;
                for (const ColorTimelineKind& c : kColorTimelines)
                    if (c.name == tl.key) kind = &c;
                if (!kind) continue;
                auto timeline =
                    std::make_unique<SlotColorTimeline>(times.size(), slot, kind->channels);
                const int channels = kind->channels == SlotColorTimeline::RGBA  ? 4
                                     : kind->channels == SlotColorTimeline::RGB ? 3
                                                                                : 1;
                size_t k = 0;
                for (element e : keys) {
                    object key;
                    key = keyObject(e);
                    float v[4];
                    if (kind->channels == SlotColorTimeline::Alpha) {
                        v[0] = num(key, kind->member, 1);
                    } else {
                        const Color4F c = parseColor(str(key, kind->member), Color4F());
                        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                    }
                    timeline->setKey(k, times[k], v);
                    ++k;
                }
                k = 0;
                for (element e : keys) {
                    object key;
                    key = keyObject(e);
                    readCurve(key, *timeline, k++, channels);
                }
                out.addTimeline(std::move(timeline));
            }
        }
    }

    void readDeformTimelines(const object& anim, SkeletonAnimation& out) {
        // 3.x: deform (or ffd) / skin / slot / attachment -> keys.
        // 4.x: attachments / skin / slot / attachment -> { deform: keys }.
        object skins;
        const bool nested = !getObject(anim, "deform", skins) && !getObject(anim, "ffd", skins);
        if (nested && !getObject(anim, "attachments", skins)) return;
        for (auto skinField : skins) {
            const Skin* skin = data_->findSkin(skinField.key);
            object slots;
            if (!skin || skinField.value.get_object().get(slots)) continue;
            for (auto slotField : slots) {
                auto it = slotIndex_.find(std::string(slotField.key));
                object atts;
                if (it == slotIndex_.end() || slotField.value.get_object().get(atts)) continue;
                for (auto attField : atts) {
                    array keys;
                    if (nested) {
                        object inner;
                        if (attField.value.get_object().get(inner) ||
                            !getArray(inner, "deform", keys))
                            continue;
                    } else if (attField.value.get_array().get(keys)) {
                        continue;
                    }
                    const Attachment* a = skin->find(it->second, attField.key);
                    if (!a || a->type() != AttachmentType::Mesh) {
                        warn(where("deform of '" + std::string(attField.key) +
                                   "' which is not a mesh"));
                        continue;
                    }
                    readDeform(keys, it->second, static_cast<const MeshAttachment*>(a), out);
                }
            }
        }
    }

    void readDeform(const array& keys, int slot, const MeshAttachment* mesh,
                    SkeletonAnimation& out) {
        std::vector<float> times;
        if (!keyTimes(keys, times, "deform", mesh->name())) return;
        auto timeline = std::make_unique<DeformTimeline>(times.size(), slot, mesh);
        const size_t length = mesh->deformLength();
        size_t k = 0;
        for (element e : keys) {
            object key;
            key = keyObject(e);
            std::vector<float>& offsets = timeline->offsets(k);
            offsets.assign(length, 0.0f);
            std::vector<float> v;
            readFloats(key, "vertices", v, scale_);
            const size_t start = static_cast<size_t>(std::max(0.0f, num(key, "offset", 0)));
            if (start + v.size() > length) {
                warn(where("deform of " + mesh->name() + " has too many vertices, left out"));
                return;
            }
            std::copy(v.begin(), v.end(), offsets.begin() + static_cast<long>(start));
            const float index = float(k);
            timeline->setKey(k, times[k], &index);
            ++k;
        }
        k = 0;
        for (element e : keys) {
            object key;
            key = keyObject(e);
            readCurve(key, *timeline, k, 1, 1, float(k));
            ++k;
        }
        out.addTimeline(std::move(timeline));
    }

    void readDrawOrder(const object& anim, SkeletonAnimation& out) {
        array keys;
        if (!getArray(anim, "drawOrder", keys) && !getArray(anim, "draworder", keys)) return;
        std::vector<float> times;
        if (!keyTimes(keys, times, "draw order")) return;
        auto timeline = std::make_unique<DrawOrderTimeline>();
        const int n = static_cast<int>(data_->slots_.size());
        size_t k = 0;
        for (element e : keys) {
            object key;
            key = keyObject(e);
            array offsets;
            std::vector<int> order;
            if (getArray(key, "offsets", offsets)) {
                // Listed slots move to setup index + offset; the others fill the positions
                // left, keeping their setup order.
                order.assign(static_cast<size_t>(n), -1);
                std::vector<bool> moved(static_cast<size_t>(n), false);
                bool ok = true;
                for (element o : offsets) {
                    object off;
                    if (o.get_object().get(off)) continue;
                    auto it = slotIndex_.find(std::string(str(off, "slot")));
                    const int pos = it == slotIndex_.end()
                                        ? -1
                                        : it->second + static_cast<int>(num(off, "offset", 0));
                    if (pos < 0 || pos >= n || order[pos] != -1 || moved[it->second]) {
                        ok = false;
                        break;
                    }
                    order[pos] = it->second;
                    moved[it->second] = true;
                }
                if (!ok) {
                    warn(where("a draw order key is inconsistent; the setup order is used"));
                    order.clear();
                } else {
                    int next = 0;
                    for (int& o : order) {
                        if (o != -1) continue;
                        while (moved[next])
                            ++next;
                        o = next++;
                    }
                }
            }
            timeline->addKey(times[k++], std::move(order));
        }
        out.addTimeline(std::move(timeline));
    }

    void readEventKeys(const object& anim, SkeletonAnimation& out) {
        array keys;
        if (!getArray(anim, "events", keys)) return;
        std::vector<float> times;
        if (!keyTimes(keys, times, "events")) return;
        size_t k = 0;
        for (element e : keys) {
            object key;
            key = keyObject(e);
            const float time = times[k++];
            const EventData* d = data_->findEvent(str(key, "name"));
            if (!d) {
                warn(where("unknown event '" + std::string(str(key, "name")) + "'"));
                continue;
            }
            SkeletonEvent ev;
            ev.data = d;
            ev.time = time;
            ev.intValue = static_cast<int>(num(key, "int", float(d->intValue)));
            ev.floatValue = num(key, "float", d->floatValue);
            ev.stringValue = std::string(str(key, "string", d->stringValue));
            ev.volume = num(key, "volume", d->volume);
            ev.balance = num(key, "balance", d->balance);
            out.events().addKey(std::move(ev));
        }
    }

    const std::string& file_;
    float scale_;
    int major_ = 3;
    Ptr<SkeletonData> data_;
    std::unordered_map<std::string, int> boneIndex_, slotIndex_;
    std::vector<LinkedMesh> linked_;
    std::set<std::string> warned_;
    std::string anim_;
};

Ptr<SkeletonData> readSkeletonJson(std::string_view json, const std::string& fileName,
                                   Ptr<Atlas> atlas, float scale) {
    return SkeletonJsonReader(fileName, scale).read(json, std::move(atlas));
}

}  // namespace engine
