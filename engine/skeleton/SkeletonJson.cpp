/*
 * Turns the JSON text of a skeleton into SkeletonData. read() parses the text, settles the file's
 * major version, then reads bones, slots, skins, events and animations in that order, because
 * slots name bones and skins name slots. A Rejected thrown while reading bones or slots turns the
 * whole file down, while skin entries and events that cannot be read are left out. Linked meshes
 * wait in linked_ until the skins are in. Lengths and positions are multiplied by scale_; angles,
 * scale factors and weights are not.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cstdlib>

#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {

using namespace skeleton_json;

namespace {

/// Thrown when the text is not a usable skeleton.
struct Rejected {
    // Handed to fail() by read(). Throwing lets the callbacks inside readBones() and readSlots()
    // abandon the file from any depth, which a plain return from a lambda could not do.
    std::string reason;
};

// Wants digits, a dot and another digit at the start; what follows is ignored. "3.8.99" passes,
// while "3", "v3.8" and "./images/" do not.
bool startsWithVersion(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    // The bounds test comes before s[i], so a text made of digits alone ends here without reading
    // past its end.
    if (i == 0 || i >= s.size() || s[i] != '.') return false;
    return i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]));
}

struct ModeName {
    std::string_view name;
    TransformMode mode;
};
// Spellings of the mode as text. A name that is not in this table leaves the bone at BoneData's
// default, Normal.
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
// As with the modes, an unlisted name leaves the slot at SlotBlend::Normal.
constexpr BlendName kBlends[] = {
    {"normal", SlotBlend::Normal},
    {"additive", SlotBlend::Additive},
    {"multiply", SlotBlend::Multiply},
    {"screen", SlotBlend::Screen},
};

}  // namespace

// Returns null after fail() when the text does not parse, its top level is not an object, or bones
// or slots are rejected.
Ptr<SkeletonData> SkeletonJsonReader::read(std::string_view json, Ptr<Atlas> atlas) {
    // Reused: keeps its buffers between files, the padded copy of the text among them.
    thread_local simdjson::dom::parser parser;
    // Elements and string views taken from doc point into the parser's buffers and last until its
    // next parse on this thread. Whatever goes into data_ is therefore copied into std::string or
    // numbers.
    element doc;
    // An empty view may have no address; the parser copies from it all the same.
    static constexpr char kNoText = 0;
    const char* text = json.empty() ? &kNoText : json.data();
    if (auto err = parser.parse(text, json.size()).get(doc)) {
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
    // The major version must be known before the animations are read, as their layout depends on
    // it. atoi stops at the dot, so "3.8.99" gives 3. Without a version the animation keys decide,
    // and without animations it is 3.
    if (!data_->version_.empty())
        major_ = std::atoi(data_->version_.c_str());
    else
        major_ = member(root, "animations", e) ? looksLikeNewLayout(e) : 3;
    // Bones and slots are what the other sections refer to, so a fault in them ends the read. The
    // bones must be complete first: readSlots() looks their names up in boneIndex_.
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
    // Constraints are not read, but a file that has them still loads. An empty list changes no
    // pose and so gives no warning.
    for (std::string_view c : {"ik", "transform", "path", "physics"}) {
        array a;
        if (member(root, c, e) && asArray(e, a) && a.size() > 0)
            warnOnce("constraints (" + std::string(c) + ") are not supported; poses may differ");
    }
    if (member(root, "animations", e)) readAnimations(e);
    // data_ is a member, so without the move the return would copy the reference instead of
    // handing it over.
    return std::move(data_);
}

// ---- Metadata --------------------------------------------------------------------------
void SkeletonJsonReader::readMetadata(const element& v) {
    object sk;
    if (!asObject(v, sk)) return;
    // The version is the first string member that looks like one, whatever its name.
    for (auto field : sk) {
        // These can hold arbitrary text that might start like a version, so they are passed over
        // before the test.
        if (field.key == "hash" || field.key == "images" || field.key == "audio") continue;
        std::string_view s;
        if (str(field.value, s) && startsWithVersion(s)) {
            data_->version_ = std::string(s);
            break;
        }
    }
    element e;
    // The box is scaled like the bone positions, so it still fits the skeleton built from them.
    if (member(sk, "x", e)) data_->x = num(e, 0) * scale_;
    if (member(sk, "y", e)) data_->y = num(e, 0) * scale_;
    if (member(sk, "width", e)) data_->width = num(e, 0) * scale_;
    if (member(sk, "height", e)) data_->height = num(e, 0) * scale_;
}

// Without a version: 4.x bone timelines key `value` where 3.x key `angle`, x or y.
int SkeletonJsonReader::looksLikeNewLayout(const element& v) {
    object anims;
    if (!asObject(v, anims)) return 3;
    // Searches animation, bone, timeline and key in file order, and the first key that has one of
    // the telling members decides. A key such as {"time": 0} has none and is passed over. Parts
    // with an unexpected shape are skipped, as this is a guess and not a check.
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
    // Nothing told the layouts apart, for instance because no bone is animated: fall back to the
    // older one.
    return 3;
}

// ---- Bones and slots -------------------------------------------------------------------
void SkeletonJsonReader::readBones(const element& v) {
    array bones;
    // Unlike slots, bones are required: a value that is not a list rejects the file, and so does
    // an empty list at the end of this method.
    if (!asArray(v, bones)) throw Rejected{"no bones"};
    // Reserved whole: the index keeps positions in the list, and the names stay put.
    boneIndex_.reset(bones.size());
    data_->bones_.reserve(bones.size());
    elements(bones, [&](const element& e) {
        object b;
        if (!asObject(e, b)) throw Rejected{"a bone is not an object"};
        // Starts as the identity pose, so members missing from the file keep those values. Each
        // key below passes its own number to seen.first(); a new key needs a number not yet used
        // in this object.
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
                // Lengths and offsets take scale_ here; rotation, scale and shear below do not,
                // since they mean the same at any size.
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
        // The view points into the parser's buffer, so the name is copied before it is stored.
        d.name = std::string(name);
        if (d.name.empty()) throw Rejected{"a bone has no name"};
        // Parents, slots and timelines refer to bones by name, so a name must mean one bone.
        if (boneIndex_.find(d.name, data_->bones_) >= 0)
            throw Rejected{"two bones are named '" + d.name + "'"};
        // The parent is looked up among the bones already stored, so a parent comes before its
        // children in bones_ and a bone cannot be its own ancestor. For the list root, hip, leg
        // the parents become -1, 0, 1. A file that puts a child first is rejected.
        if (!parent.empty()) {
            d.parent = boneIndex_.find(parent, data_->bones_);
            if (d.parent < 0)
                throw Rejected{"bone '" + d.name + "': unknown parent '" + std::string(parent) +
                               "'"};
        } else if (!data_->bones_.empty()) {
            throw Rejected{"bone '" + d.name +
                           "' has no parent (only the first bone may be the root)"};
        }
        // The index equals the position in bones_. Slots, weighted meshes and child bones store
        // this number, so the list must not be reordered afterwards.
        d.index = static_cast<int>(data_->bones_.size());
        // `transform`, or else `inherit`; an empty string counts as absent.
        std::string_view m = hasMode ? mode : std::string_view{};
        if (m.empty() && !hasMode) m = hasInherit ? inherit : std::string_view{};
        if (!m.empty()) {
            // A name found in the file settles the mode even if it is unknown; the two booleans
            // are then not consulted.
            for (const ModeName& mn : kModes)
                if (mn.name == m) d.mode = mn.mode;
        } else {
            // Older files: two booleans.
            d.mode = inheritRotation
                         ? (inheritScale ? TransformMode::Normal : TransformMode::NoScale)
                         : (inheritScale ? TransformMode::NoRotationOrReflection
                                         : TransformMode::OnlyTranslation);
        }
        // d is empty after the move, so the index is given the stored bone's name and not d.name.
        data_->bones_.push_back(std::move(d));
        boneIndex_.add(data_->bones_.back().name, data_->bones_.back().index);
    });
    if (data_->bones_.empty()) throw Rejected{"no bones"};
}

void SkeletonJsonReader::readSlots(const element& v) {
    array slots;
    if (!asArray(v, slots)) return;  // a skeleton without slots is fine
    // Sized once for the whole list, as with the bones, so the stored slots do not move while
    // names are being added to the index.
    slotIndex_.reset(slots.size());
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
        // A slot without a bone member searches for an empty name, which no stored bone has, and
        // is rejected below like one with an unknown bone.
        d.bone = boneIndex_.find(bone, data_->bones_);
        if (d.name.empty() || d.bone < 0)
            throw Rejected{"slot '" + d.name + "': unknown bone '" + std::string(bone) + "'"};
        if (slotIndex_.find(d.name, data_->slots_) >= 0)
            throw Rejected{"two slots are named '" + d.name + "'"};
        // Position in the list, which is also the number under which skins file their attachments.
        d.index = static_cast<int>(data_->slots_.size());
        d.color = parseColor(color, Color4F());
        // Kept as a name and not checked here, because the skins are read after the slots and the
        // active skin decides what the name stands for.
        d.attachment = std::string(attachment);
        for (const BlendName& b : kBlends)
            if (b.name == blend) d.blend = b.blend;
        data_->slots_.push_back(std::move(d));
        slotIndex_.add(data_->slots_.back().name, data_->slots_.back().index);
    });
}

// ---- Skins and attachments -------------------------------------------------------------
void SkeletonJsonReader::readSkins(const element& v) {
    object byName;
    array list;
    // Two layouts are accepted: an object from skin name to slots, or a list of objects with
    // "name" and "attachments". In the list form a skin without attachments is still added, empty,
    // so findSkin() can find it.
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
    // Must come before resolveLinkedMeshes(), where an empty skin name stands for the default
    // skin. The raw pointer holds because skins_ stores each Skin behind its own unique_ptr.
    for (const auto& s : data_->skins_)
        if (s->name() == "default") data_->defaultSkin_ = s.get();
    // Runs after the last skin, since a linked mesh may name a parent from a skin that stands
    // later in the file.
    resolveLinkedMeshes();
}

void SkeletonJsonReader::readSkin(std::string_view name, const object* slots) {
    auto skin = std::make_unique<Skin>(std::string(name));
    if (slots) readSkinSlots(*skin, *slots);
    data_->skins_.push_back(std::move(skin));
}

void SkeletonJsonReader::readSkinSlots(Skin& skin, const object& slots) {
    fields(slots, [&](Name slotName, const element& f) {
        // The file names slots while Skin is keyed by index. An unknown name costs that slot's
        // attachments; the rest of the skin is still read.
        const int slot = slotIndex_.find(slotName, data_->slots_);
        if (slot < 0) {
            warn("skin '" + skin.name() + "': unknown slot '" + std::string(slotName) + "'");
            return;
        }
        object attachments;
        if (!asObject(f, attachments)) return;
        fields(attachments, [&](Name key, const element& a) {
            object o;
            if (!asObject(a, o)) return;
            std::string placeholder(key);
            // Null means that readAttachment() has already warned and left the attachment out.
            if (auto attachment = readAttachment(slot, placeholder, o))
                skin.add(slot, placeholder, std::move(attachment));
        });
    });
}

const AtlasRegion* SkeletonJsonReader::findRegion(const std::string& path) {
    // Data built without images is legitimate, so this gives no warning. The attachment is kept
    // with a null region here, as it is when the atlas lacks the path.
    if (!data_->atlas_) return nullptr;
    const AtlasRegion* r = data_->atlas_->findRegion(path);
    if (!r) warnOnce("region '" + path + "' is not in " + data_->atlas_->fileName());
    return r;
}

std::unique_ptr<Attachment> SkeletonJsonReader::readAttachment(int slot,
                                                               const std::string& placeholder,
                                                               const object& a) {
    // The members are gathered first and interpreted afterwards, because "type" may stand anywhere
    // in the object and decides which of them matter.
    std::string_view type = "region", name, path, color, parent, skin;
    bool hasName = false, hasPath = false;
    // f, kFields and kDefaults share one order, and the code below uses the positions directly, so
    // change them together. These seven take the numbers 0 to 6 in seen, which is why "type"
    // starts at 7.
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
                // Positions 5 and 6 are width and height. A value that is not a number leaves the
                // flag false, so the image's size is used instead of 0.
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
            // The lists are read as written. Scaling has to wait for readMesh(), because a
            // weighted vertex list mixes positions with counts, bone indices and weights.
            uvsOk = readFloats(v, uvs, 1);
        } else if (key == "vertices" && seen.first(17)) {
            verticesOk = readFloats(v, vertices, 1);
        } else if (key == "triangles" && seen.first(18)) {
            trianglesOk = readFloats(v, triangles, 1);
        }
    });
    // A missing name falls back to the placeholder, and a missing path below falls back to this
    // name. Placeholder "head" with neither thus looks for the region "head".
    std::string nameText = hasName ? std::string(name) : placeholder;
    // Uses the placeholder and not nameText, which has been moved away by the time some of the
    // warnings are built.
    auto where = [&] { return "attachment '" + placeholder + "'"; };  // for a warning only
    if (type == "region") {
        auto r = std::make_unique<RegionAttachment>(std::move(nameText));
        r->path = hasPath ? path : std::string_view(r->name());
        r->x = f[0] * scale_;
        r->y = f[1] * scale_;
        r->rotation = f[2];
        r->scaleX = f[3];
        r->scaleY = f[4];
        r->color = parseColor(color, Color4F());
        r->region = findRegion(r->path);
        // The size is always written; should it be missing, the image's own size serves.
        r->width = (hasSize[0] ? f[5] : r->region ? float(r->region->originalWidth) : 0) * scale_;
        r->height = (hasSize[1] ? f[6] : r->region ? float(r->region->originalHeight) : 0) * scale_;
        // Comes last, once the offsets, size and region are all set.
        r->updateGeometry();
        return r;
    }
    // "mesh", "skinnedmesh" and "weightedmesh" take the same path: readMesh() tells weighted
    // vertices by the length of the list, not by the type.
    if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" || type == "linkedmesh") {
        auto m = std::make_unique<MeshAttachment>(std::move(nameText));
        m->path = hasPath ? path : std::string_view(m->name());
        m->color = parseColor(color, Color4F());
        m->region = findRegion(m->path);
        if (type == "linkedmesh") {
            // "deform" wins over "ffd", and with neither the deform is inherited. With deform
            // absent and "ffd": false the values are -1 and 0, giving false.
            const bool inherit = deform >= 0 ? deform == 1 : ffd >= 0 ? ffd == 1 : true;
            // The mesh goes to the skin without geometry. linked_ holds a plain pointer and does
            // not own it, so the skin must still have the mesh when resolveLinkedMeshes() runs.
            linked_.push_back({m.get(), std::string(parent), std::string(skin), slot, inherit});
            return m;
        }
        m->regionUVs = std::move(uvs);
        // readMesh() may stop with the mesh half filled; returning null discards it whole.
        if (!uvsOk || !readMesh(*m, vertices, verticesOk, triangles, trianglesOk, hull)) {
            warn(where() + ": malformed mesh, left out");
            return nullptr;
        }
        m->updateUVs();
        return m;
    }
    // Only warns: the table below still yields an attachment for it, so the placeholder exists.
    // For these types just the type and name are kept.
    if (type == "clipping") warnOnce("clipping attachments are not supported");
    static constexpr std::pair<std::string_view, AttachmentType> kOthers[] = {
        {"boundingbox", AttachmentType::BoundingBox},
        {"point", AttachmentType::Point},
        {"path", AttachmentType::Path},
        {"clipping", AttachmentType::Clipping},
    };
    for (const auto& [n, t] : kOthers)
        if (n == type) return std::make_unique<OtherAttachment>(t, std::move(nameText));
    warn(where() + ": unknown type '" + std::string(type) + "', left out");
    return nullptr;
}

// Expects regionUVs to be filled already, since the vertex count comes from it: 8 numbers make 4
// vertices. False means the lists contradict each other, and m must then be dropped.
bool SkeletonJsonReader::readMesh(MeshAttachment& m, std::vector<float>& raw, bool rawOk,
                                  const std::vector<float>& triangles, bool trianglesOk,
                                  float hull) {
    if (m.regionUVs.size() % 2 != 0 || !rawOk || !trianglesOk) return false;
    m.vertexCount = static_cast<int>(m.regionUVs.size() / 2);
    // Triangle corners are stored as uint16_t, which limits how many vertices can be addressed.
    if (m.vertexCount > 65535 || triangles.size() % 3 != 0) return false;
    m.triangles.reserve(triangles.size());
    for (float t : triangles) {
        // Checked before the cast, as a negative or too large number would not survive the
        // conversion to uint16_t.
        if (t < 0 || t >= m.vertexCount) return false;
        m.triangles.push_back(static_cast<uint16_t>(t));
    }
    m.hullLength = toInt(hull);
    // One x, y pair per vertex means the mesh is not weighted. A weighted vertex takes at least 5
    // numbers against 2 texture coordinates, so the lengths cannot be mistaken for each other. 4
    // vertices give 8 numbers here, but 20 or more when weighted.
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
        // Makes sure that all n groups of four are present before the loop reads them. The product
        // is taken in size_t so that a huge count cannot overflow an int. A vertex bound to no
        // bone is refused.
        if (n <= 0 || i + 4 * static_cast<size_t>(n) > raw.size()) return false;
        // bones receives the count and then the bone indices; vertices receives x, y and weight
        // per bone. At scale 1 the input 2, 0, 10, 0, 0.5, 1, -5, 0, 0.5 becomes bones 2, 0, 1 and
        // vertices 10, 0, 0.5, -5, 0, 0.5.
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
    // Numbers left over mean that the list and the vertex count disagree, so the mesh is refused.
    return i == raw.size();
}

void SkeletonJsonReader::resolveLinkedMeshes() {
    for (const LinkedMesh& l : linked_) {
        const Skin* skin = l.skin.empty() ? data_->defaultSkin_ : data_->findSkin(l.skin);
        // The parent is sought under the linked mesh's own slot, by placeholder.
        const Attachment* p = skin ? skin->find(l.slot, l.parent) : nullptr;
        // The type test also guards the static_cast below. When it fails, the linked mesh stays in
        // its skin without geometry.
        if (!p || p->type() != AttachmentType::Mesh) {
            warn("linked mesh '" + l.mesh->name() + "': parent mesh '" + l.parent + "' not found");
            continue;
        }
        const auto& parent = static_cast<const MeshAttachment&>(*p);
        l.mesh->vertexCount = parent.vertexCount;
        l.mesh->vertices = parent.vertices;
        l.mesh->bones = parent.bones;
        l.mesh->regionUVs = parent.regionUVs;
        l.mesh->triangles = parent.triangles;
        l.mesh->hullLength = parent.hullLength;
        // Takes the parent's source and not the parent itself, so a parent that inherits its
        // deform passes the same source on.
        if (l.inheritDeform) l.mesh->deformSource = parent.deformSource;
        // The coordinates were copied from the parent, but the region is the linked mesh's own, so
        // the final ones are worked out again.
        l.mesh->updateUVs();
    }
    linked_.clear();
}

// ---- Events ----------------------------------------------------------------------------
void SkeletonJsonReader::readEvents(const element& v) {
    object events;
    if (!asObject(v, events)) return;
    fields(events, [&](Name key, const element& f) {
        object e;
        if (!asObject(f, e)) return;
        // Members that are missing keep EventData's defaults, such as volume 1. An event whose
        // value is not an object is left out.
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

Ptr<SkeletonData> readSkeletonJson(std::string_view json, const std::string& fileName,
                                   Ptr<Atlas> atlas, float scale) {
    // A new reader for each call, because the indices, the version and the list of linked meshes
    // belong to one file. The data outlives the reader, which is gone when this returns.
    return SkeletonJsonReader(fileName, scale).read(json, std::move(atlas));
}

}  // namespace engine
