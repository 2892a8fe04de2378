// The animation stage of the skeleton JSON reader: each animation's bone, slot, deform,
// draw-order and event timelines. The key loops and everything they call stay in this file,
// so that the flattened readers inline them.
#include <algorithm>
#include <cstring>

#include "engine/skeleton/SkeletonJsonReader.h"

namespace engine {

using namespace skeleton_json;

namespace {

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

/// The kind a bone timeline's name names, or null. By the name's length first, then
/// compares against literals, which compile to a few instructions: this runs for every
/// timeline of a file.
const BoneTimelineKind* boneTimelineKind(Name n) {
    const BoneTimelineKind* k = kBoneTimelines;
    switch (n.text.size()) {
        case 5:
            return n == "scale" ? &k[4] : n == "shear" ? &k[7] : nullptr;
        case 6:
            return n == "rotate"   ? &k[0]
                   : n == "scalex" ? &k[5]
                   : n == "scaley" ? &k[6]
                   : n == "shearx" ? &k[8]
                   : n == "sheary" ? &k[9]
                                   : nullptr;
        case 9:
            return n == "translate" ? &k[1] : nullptr;
        case 10:
            return n == "translatex" ? &k[2] : n == "translatey" ? &k[3] : nullptr;
        default:
            return nullptr;
    }
}

std::string describe(std::string_view what, std::string_view owner) {
    std::string d(what);
    if (!owner.empty()) d.append(" of ").append(owner);
    return d;
}

}  // namespace

// ---- Animations ------------------------------------------------------------------------
void SkeletonJsonReader::readAnimations(const element& v) {
    object anims;
    if (!asObject(v, anims)) return;
    fields(anims, [&](Name key, const element& f) {
        object a;
        if (asObject(f, a)) readAnimation(key, a);
    });
}

void SkeletonJsonReader::readAnimation(std::string_view name, const object& a) {
    auto anim = std::make_unique<SkeletonAnimation>(std::string(name));
    anim_.assign(name);
    // The members it may have, found in one pass (the first of each name counts, as a
    // lookup by name finds it): most animations are small, and a lookup per name would
    // cost more than reading them.
    enum Member {
        kBones,
        kSlots,
        kDeform,
        kFfd,
        kAttachments,
        kDrawOrder,
        kDraworder,
        kEvents,
        kConstraint,
        kMembers
    };
    element found[kMembers];
    Seen seen;
    fields(a, [&](Name key, const element& v) {
        const int m = key == "bones"         ? kBones
                      : key == "slots"       ? kSlots
                      : key == "deform"      ? kDeform
                      : key == "ffd"         ? kFfd
                      : key == "attachments" ? kAttachments
                      : key == "drawOrder"   ? kDrawOrder
                      : key == "draworder"   ? kDraworder
                      : key == "events"      ? kEvents
                      : key == "ik" || key == "transform" || key == "path" || key == "physics"
                          ? kConstraint
                          : -1;
        if (m >= 0 && seen.first(m)) found[m] = v;
    });
    auto has = [&](Member m) { return (seen.bits >> m) & 1u; };
    // Room for a timeline per name under each bone and slot (most of them are).
    size_t timelines = 0;
    for (Member m : {kBones, kSlots}) {
        object owners;
        if (!has(m) || !asObject(found[m], owners)) continue;
        fields(owners, [&](Name, const element& t) {
            object named;
            if (asObject(t, named)) timelines += named.size();
        });
    }
    anim->reserveTimelines(timelines);
    if (has(kBones)) readBoneTimelines(found[kBones], *anim);
    if (has(kSlots)) readSlotTimelines(found[kSlots], *anim);
    // 3.x: deform (or ffd) / skin / slot / attachment -> keys.
    // 4.x: attachments / skin / slot / attachment -> { deform: keys }.
    object skins;
    if ((has(kDeform) && asObject(found[kDeform], skins)) ||
        (has(kFfd) && asObject(found[kFfd], skins)))
        readDeformTimelines(skins, false, *anim);
    else if (has(kAttachments) && asObject(found[kAttachments], skins))
        readDeformTimelines(skins, true, *anim);
    array keys;
    if (has(kDrawOrder) && asArray(found[kDrawOrder], keys))
        readDrawOrder(found[kDrawOrder], *anim);
    else if (has(kDraworder) && asArray(found[kDraworder], keys))
        readDrawOrder(found[kDraworder], *anim);
    if (has(kEvents) && asArray(found[kEvents], keys)) readEventKeys(found[kEvents], *anim);
    if (has(kConstraint)) warnOnce("constraint timelines are not supported");
    anim->finish();
    data_->animations_.push_back(std::move(anim));
}

std::string SkeletonJsonReader::where(std::string_view what) const {
    return "animation '" + anim_ + "': " + std::string(what);
}

void SkeletonJsonReader::warnTimeline(std::string_view what, std::string_view owner,
                                      std::string_view problem) {
    warn(where(describe(what, owner)).append(problem));
}

// ---- Keys and curves -------------------------------------------------------------------
/// Reads one key object's members into `k` (times, values, curve, names, vertices).
/// The names are tried most frequent first (a bone key's time, values and curve): this
/// runs for every member of every key.
FLORIMO_FLATTEN void SkeletonJsonReader::readKey(const object& o, KeyScratch& k) {
    Seen seen;
    uint32_t has = 0;  // the key's `has`, kept here while its members are read
    // A number member, read once: sets `bit` of `has` when it is a number.
    auto keyNumber = [&](int member, uint32_t bit, float& out, const element& v) {
        double d;
        if (seen.first(member) && number(v, d)) {
            out = float(d);
            has |= bit;
        }
    };
    for (auto field : o) {
        const Name key{field.key};
        const element v = field.value;
        double d;
        if (key == "time") {
            if (seen.first(0)) k.time = number(v, d) ? float(d) : 0.0f;
        } else if (key == "x") {
            keyNumber(7, kHasX, k.x, v);
        } else if (key == "y") {
            keyNumber(8, kHasY, k.y, v);
        } else if (key == "curve") {
            if (seen.first(1)) readCurveValue(v, k);
        } else if (key == "angle") {
            keyNumber(5, kHasAngle, k.angle, v);
        } else if (key == "value") {
            keyNumber(6, kHasValue, k.value, v);
        } else if (key == "c2") {
            if (seen.first(2)) k.c2 = number(v, d) ? float(d) : 0.0f;
        } else if (key == "c3") {
            if (seen.first(3)) k.c3 = number(v, d) ? float(d) : 1.0f;
        } else if (key == "c4") {
            if (seen.first(4)) k.c4 = number(v, d) ? float(d) : 1.0f;
        } else if (key == "name") {
            if (seen.first(12)) k.nameIsString = str(v, k.name);
        } else if (key == "color") {
            if (seen.first(9) && str(v, k.color)) has |= kHasColor;
        } else if (key == "light") {
            if (seen.first(10) && str(v, k.light)) has |= kHasLight;
        } else if (key == "offset") {
            keyNumber(11, kHasOffset, k.offset, v);
        } else if (key == "vertices") {
            if (seen.first(13)) readKeyVertices(v, k);
        }
    }
    k.has = has;
}

FLORIMO_FLATTEN void SkeletonJsonReader::readCurveValue(const element& v, KeyScratch& k) {
    double d;
    array a;
    if (v.is_string()) {
        k.curve = KeyScratch::Stepped;
    } else if (number(v, d)) {
        k.curve = KeyScratch::Number;
        k.c[0] = float(d);
    } else if (asArray(v, a)) {
        k.curve = KeyScratch::Numbers;
        uint32_t count = 0;  // counted here, not in the key: a store and load less per number
        for (element e : a) {
            if (count == 16) break;
            k.c[count++] = number(e, d) ? float(d) : 0.0f;
        }
        k.count = count;
    }
}

/// Reads a timeline's keys into keys_, or false (with a warning) when a key is not an
/// object or the times go backwards.
bool SkeletonJsonReader::readKeys(const element& v, std::string_view what, std::string_view owner) {
    return readKeys(v, what, owner, [this](const object& o, KeyScratch& k) { readKey(o, k); });
}

template <class Reader>
FLORIMO_FLATTEN bool SkeletonJsonReader::readKeys(const element& v, std::string_view what,
                                                  std::string_view owner, Reader&& reader) {
    array keys;
    if (!asArray(v, keys)) {
        startKeys(0);
        return false;
    }
    // Room for the keys up to a first few dozen, and more as they come: what is not a key
    // object ends the timeline, and an array of numbers makes no room for each.
    KeyScratch* scratch = startKeys(std::min<size_t>(keys.size(), 64));
    size_t i = 0;
    for (const element e : keys) {
        object o;
        if (!asObject(e, o)) {
            warnTimeline(what, owner, ": a key is not an object, left out");
            return false;
        }
        if (i == keys_.size()) scratch = moreKeys();
        KeyScratch& k = scratch[i];
        reader(o, k);
        if (i > 0 && k.time < scratch[i - 1].time) {
            warnTimeline(what, owner, ": keys out of time order, left out");
            return false;
        }
        ++i;
    }
    keys_.resize(i);
    return i > 0;
}

KeyScratch* SkeletonJsonReader::startKeys(size_t count) {
    vertices_.clear();
    keys_.clear();
    keys_.resize(count);
    return keys_.data();
}

KeyScratch* SkeletonJsonReader::moreKeys() {
    keys_.resize(std::max<size_t>(64, 2 * keys_.size()));
    return keys_.data();
}

void SkeletonJsonReader::readKeyVertices(const element& v, KeyScratch& k) {
    k.listBegin = vertices_.size();
    readFloats(v, vertices_, scale_);
    k.listEnd = vertices_.size();
}

namespace {
/// The control points of a key's normalised Bezier (3.x files), if it has one.
bool normalisedBezier(const KeyScratch& k, int major, float (&p)[4]) {
    if (k.curve == KeyScratch::Number) {  // 3.8: curve, c2, c3, c4
        p[0] = k.c[0], p[1] = k.c2, p[2] = k.c3, p[3] = k.c4;
        return true;
    }
    if (k.curve == KeyScratch::Numbers && major < 4 && k.count >= 4) {
        p[0] = k.c[0], p[1] = k.c[1], p[2] = k.c[2], p[3] = k.c[3];
        return true;
    }
    return false;
}

/// Whether two sets of control points are the same floats (bit for bit: the same table).
/// Float by float: the points were just stored one by one, and a wider load of them would
/// wait for the stores to reach the cache.
bool sameBits(const float (&a)[4], const float (&b)[4]) {
    bool same = true;
    for (int i = 0; i < 4; ++i) {
        uint32_t x, y;
        std::memcpy(&x, &a[i], sizeof x);
        std::memcpy(&y, &b[i], sizeof y);
        same &= x == y;
    }
    return same;
}
}  // namespace

/// Puts each key's curve into the timeline (after all keys are set). Values of 4.x
/// curves are multiplied by `valueScale` and shifted by `valueOffset` (deform: the key
/// index) the way the keys' values were. A normalised Bezier the same as the last one
/// tabulated shares its table.
void SkeletonJsonReader::setCurves(CurveTimeline& tl, int channels, float valueScale,
                                   bool offsetByKey) {
    const size_t n = keys_.size();
    size_t last = n;  // the key whose table a repeated curve shares; n: none yet
    float lastPoints[4] = {};
    for (size_t i = 0; i < n; ++i) {
        const KeyScratch& k = keys_[i];
        const float valueOffset = offsetByKey ? float(i) : 0.0f;
        float p[4];
        if (normalisedBezier(k, major_, p)) {
            if (i + 1 == n) {
                tl.setBezier(i, -1, p[0], p[1], p[2], p[3]);  // the last key: never tabulated
            } else if (last < n && sameBits(p, lastPoints)) {
                tl.setSameCurve(i, last);
            } else {
                tl.setBezier(i, -1, p[0], p[1], p[2], p[3]);
                last = i;
                std::memcpy(lastPoints, p, sizeof p);
            }
            continue;
        }
        switch (k.curve) {
            case KeyScratch::Stepped:
                tl.setStepped(i);
                break;
            case KeyScratch::Numbers:
                if (major_ >= 4) {  // four numbers per value, in seconds and value units
                    for (int ch = 0; ch < channels && k.count >= 4u * unsigned(ch) + 4; ++ch) {
                        const float* q = &k.c[4 * ch];
                        tl.setAbsoluteBezier(i, ch, q[0], q[1] * valueScale + valueOffset, q[2],
                                             q[3] * valueScale + valueOffset);
                    }
                }
                break;
            default:
                break;
        }
    }
}

/// How many Bezier tables setCurves() will make for the keys read (none on the last key,
/// whose curve is never followed, nor on a repeated one), so that each timeline is
/// allocated once.
size_t SkeletonJsonReader::bezierTables(int channels) const {
    size_t tables = 0;
    bool any = false;
    float lastPoints[4] = {};
    for (size_t i = 0; i + 1 < keys_.size(); ++i) {
        const KeyScratch& k = keys_[i];
        float p[4];
        if (normalisedBezier(k, major_, p)) {
            if (any && sameBits(p, lastPoints)) continue;
            ++tables;
            any = true;
            std::memcpy(lastPoints, p, sizeof p);
        } else if (k.curve == KeyScratch::Numbers && major_ >= 4) {
            tables += std::min<size_t>(size_t(channels), k.count / 4u);
        }
    }
    return tables;
}

// ---- Timelines -------------------------------------------------------------------------
void SkeletonJsonReader::readBoneTimelines(const element& v, SkeletonAnimation& out) {
    object bones;
    if (!asObject(v, bones)) return;
    fields(bones, [&](Name boneName, const element& b) {
        const int bone = boneIndex_.find(boneName, data_->bones_);
        if (bone < 0) {
            warn(where("unknown bone '" + std::string(boneName) + "'"));
            return;
        }
        const std::string& owner = data_->bones_[size_t(bone)].name;
        object timelines;
        if (!asObject(b, timelines)) return;
        fields(timelines, [&](Name name, const element& t) {
            const BoneTimelineKind* kind = boneTimelineKind(name);
            if (!kind) return;
            if (!readKeys(t, name, owner)) return;
            const int channels = kind->members[1].empty() ? 1 : 2;
            std::unique_ptr<BoneTimeline> timeline(
                new (out.arena()) BoneTimeline(keys_.size(), bone, kind->property, major_ < 4,
                                               bezierTables(channels), &out.arena()));
            const float factor = kind->scaled ? scale_ : 1.0f;
            const bool angle = kind->members[0] == "angle";
            for (size_t i = 0; i < keys_.size(); ++i) {
                const KeyScratch& k = keys_[i];
                float values[2] = {0, 0};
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

void SkeletonJsonReader::readSlotTimelines(const element& v, SkeletonAnimation& out) {
    object slots;
    if (!asObject(v, slots)) return;
    fields(slots, [&](Name slotName, const element& s) {
        const int slot = slotIndex_.find(slotName, data_->slots_);
        if (slot < 0) {
            warn(where("unknown slot '" + std::string(slotName) + "'"));
            return;
        }
        const std::string& owner = data_->slots_[size_t(slot)].name;
        object timelines;
        if (!asObject(s, timelines)) return;
        fields(timelines, [&](Name name, const element& t) {
            if (!readKeys(t, name, owner)) return;
            if (name == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                for (const KeyScratch& k : keys_)
                    timeline->addKey(k.time, k.nameIsString ? std::string(k.name) : std::string(),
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
                float values[4] = {0, 0, 0, 0};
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

void SkeletonJsonReader::readDeformTimelines(const object& skins, bool nested,
                                             SkeletonAnimation& out) {
    fields(skins, [&](Name skinName, const element& sv) {
        const Skin* skin = data_->findSkin(skinName);
        object slots;
        if (!skin || !asObject(sv, slots)) return;
        fields(slots, [&](Name slotName, const element& slv) {
            const int slot = slotIndex_.find(slotName, data_->slots_);
            object atts;
            if (slot < 0 || !asObject(slv, atts)) return;
            fields(atts, [&](Name attName, const element& av) {
                element keys = av;
                if (nested) {
                    object inner;
                    if (!asObject(av, inner) || !member(inner, "deform", keys)) return;
                }
                readDeformFor(keys, skin, slot, attName, out);
            });
        });
    });
}

void SkeletonJsonReader::readDeformFor(const element& keys, const Skin* skin, int slot,
                                       std::string_view attName, SkeletonAnimation& out) {
    if (!keys.is_array()) return;
    const Attachment* a = skin->find(slot, attName);
    if (!a || a->type() != AttachmentType::Mesh) {
        warn(where("deform of '" + std::string(attName) + "' which is not a mesh"));
        return;
    }
    const auto* mesh = static_cast<const MeshAttachment*>(a);
    if (!readKeys(keys, "deform", mesh->name())) return;
    std::unique_ptr<DeformTimeline> timeline(
        new (out.arena()) DeformTimeline(keys_.size(), slot, mesh, bezierTables(1), &out.arena()));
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
        const float index[] = {float(i)};
        timeline->setKey(i, k.time, index);
    }
    setCurves(*timeline, 1, 1, true);
    out.addTimeline(std::move(timeline));
}

void SkeletonJsonReader::readDrawOrder(const element& v, SkeletonAnimation& out) {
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
                    moves.push_back({slotIndex_.find(slot, data_->slots_), toInt(offset)});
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

void SkeletonJsonReader::readEventKeys(const element& v, SkeletonAnimation& anim) {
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

}  // namespace engine
