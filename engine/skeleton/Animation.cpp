/*
 * Poses a skeleton at a given time: keyed values are sampled, blended with the current pose and
 * written to bones, slots, mesh deformations and the draw order. SkeletonAnimation runs its
 * timelines in the order they were added, so a later one mixes over what an earlier one left.
 * Curve timelines keep their times, values, curves and Bezier tables in one block, from the heap
 * or a shared arena. Key times must ascend, because lookups are binary searches. Events are
 * gathered separately over a time span, and finish() works out the duration once everything has
 * been added.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

/// Wraps an angle difference into [-180, 180).
float wrap180(float d) {
    if (d >= -180.0f && d < 180.0f) return d;  // the usual case, without a division
    // Adding 180 before the floor counts the whole turns to take off: 270 gives floor(450 / 360) =
    // 1 and so -90, while 180 itself becomes -180.
    return d - 360.0f * std::floor((d + 180.0f) / 360.0f);
}

float mix(float from, float to, float alpha) {
    // At full weight the target is returned untouched, since from + (to - from) may differ from it
    // by rounding.
    return alpha >= 1 ? to : from + (to - from) * alpha;
}

// Bytes left uninitialised, as the timelines fill what they use (not
// make_unique_for_overwrite, which the browser build's standard library lacks).
std::unique_ptr<std::byte[]> uninitialisedBytes(size_t n) {
    return std::unique_ptr<std::byte[]>(new std::byte[n]);
}

}  // namespace

// ---- TimelineArena ---------------------------------------------------------------------

std::byte* TimelineArena::take(size_t bytes) {
    constexpr size_t kAlign = alignof(std::max_align_t);
    // Rounding every request up keeps next_ aligned for whatever is taken after it: with an
    // alignment of 16, a request for 20 bytes uses 32.
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    // next_ and left_ are not touched here, so small requests go on filling the current piece even
    // though it is no longer the last in pieces_.
    if (bytes > kLargestPiece / 4) {  // a large one gets a piece of its own
        pieces_.push_back(uninitialisedBytes(bytes));
        return pieces_.back().get();
    }
    // The unused tail of the old piece is given up. Pieces double in size between the two limits,
    // and the old ones stay in pieces_, so memory already handed out keeps its address.
    if (bytes > left_) {
        piece_ = std::max(bytes, std::clamp(2 * piece_, kFirstPiece, kLargestPiece));
        pieces_.push_back(uninitialisedBytes(piece_));
        next_ = pieces_.back().get();
        left_ = piece_;
    }
    std::byte* p = next_;
    next_ += bytes;
    left_ -= bytes;
    return p;
}

// ---- Timeline --------------------------------------------------------------------------

namespace {
constexpr size_t kOrigin = alignof(std::max_align_t);  // the word before, padded for alignment
constexpr std::byte kFromHeap{0}, kFromArena{1};
}  // namespace

// The first byte of the padding records where the memory came from, because operator delete is
// given nothing but the object's address. Padding by a full alignment unit keeps the object itself
// aligned.
void* Timeline::operator new(size_t size) {
    auto* p = static_cast<std::byte*>(::operator new(size + kOrigin));
    p[0] = kFromHeap;
    return p + kOrigin;
}

void* Timeline::operator new(size_t size, TimelineArena& arena) {
    std::byte* p = arena.take(size + kOrigin);
    p[0] = kFromArena;
    return p + kOrigin;
}

// Serves both forms of new, so one owning pointer type can hold either kind of timeline. The tag
// is read from the memory itself, so a timeline placed in an arena must be destroyed before that
// arena is.
void Timeline::operator delete(void* p) {
    if (!p) return;
    std::byte* origin = static_cast<std::byte*>(p) - kOrigin;
    if (origin[0] == kFromHeap) ::operator delete(origin);
    // From an arena: given back with it.
}

void Timeline::operator delete(void*, TimelineArena&) {}  // a constructor threw: the arena keeps it

// ---- CurveTimeline ---------------------------------------------------------------------

CurveTimeline::CurveTimeline(size_t keyCount, int channels, size_t bezierTables,
                             TimelineArena* arena)
    : channels_(channels), arena_(arena) {
    allocate(keyCount, bezierTables);
}

// One block: times, values, curves, then the tables (last, so that they can grow).
void CurveTimeline::allocate(size_t keyCount, size_t tables) {
    // Curves directly follow floats and floats directly follow curves in the block, so neither may
    // need padding.
    static_assert(alignof(Curve) <= alignof(float) && sizeof(Curve) % alignof(float) == 0);
    // A cell is one channel of one key. Three keys of two channels make 6 cells: 3 times, 6 values
    // and 6 curves, then the floats of each table.
    const size_t cells = keyCount * size_t(channels_);
    const size_t bytes = (keyCount + cells) * sizeof(float) + cells * sizeof(Curve) +
                         tables * kTableFloats * sizeof(float);
    std::unique_ptr<std::byte[]> block;
    std::byte* p;
    // Arena memory is not owned here: `block` stays null, and a block that is outgrown remains in
    // the arena, unused, until the arena goes.
    if (arena_) {
        p = arena_->take(bytes);
    } else {
        block = uninitialisedBytes(std::max<size_t>(bytes, 1));
        p = block.get();
    }
    // The construct functions return the end of the range, so the count is subtracted to get back
    // to its start. Times and values begin as zeros.
    float* times =
        std::uninitialized_value_construct_n(reinterpret_cast<float*>(p), keyCount) - keyCount;
    p += keyCount * sizeof(float);
    float* values =
        std::uninitialized_value_construct_n(reinterpret_cast<float*>(p), cells) - cells;
    p += cells * sizeof(float);
    Curve* curves =
        std::uninitialized_value_construct_n(reinterpret_cast<Curve*>(p), cells) - cells;
    p += cells * sizeof(Curve);
    // Each table is written whole before it is read.
    float* points =
        std::uninitialized_default_construct_n(reinterpret_cast<float*>(p), tables * kTableFloats) -
        tables * kTableFloats;
    // The old spans are still readable at this point because block_ holds their memory until the
    // end of the function. Replacing block_ any earlier would leave these copies reading freed
    // memory.
    if (!times_.empty()) {  // growing: keep what is set
        std::copy(times_.begin(), times_.end(), times);
        std::copy(values_.begin(), values_.end(), values);
        std::copy(curves_.begin(), curves_.end(), curves);
        std::copy(points_.begin(), points_.end(), points);
    }
    // points_ covers only the tables written so far, while tableCapacity_ counts those there is
    // room for; tabulate() compares the two to decide when to grow.
    const size_t used = points_.size();
    times_ = {times, keyCount};
    values_ = {values, cells};
    curves_ = {curves, cells};
    points_ = {points, used};
    tableCapacity_ = tables;
    block_ = std::move(block);
}

namespace {
// The Bernstein weights of the interior steps s = i / 10, each computed in the order the
// cubic's terms were always evaluated in, so that a table made from them holds the very
// same floats. One array per weight: the steps then go four at a time.
struct BezierWeights {
    float w[4][9];
};
// Evaluated at compile time. Column i - 1 belongs to step i, so i = 5 (s = 0.5) fills column 4
// with 0.125, 0.375, 0.375 and 0.125, which add up to 1.
constexpr BezierWeights bezierWeights() {
    BezierWeights b{};
    for (int i = 1; i < 10; ++i) {
        const float s = float(i) / 10, u = 1 - s;
        b.w[0][i - 1] = u * u * u;
        b.w[1][i - 1] = 3 * u * u * s;
        b.w[2][i - 1] = 3 * u * s * s;
        b.w[3][i - 1] = s * s * s;
    }
    return b;
}
constexpr BezierWeights kWeights = bezierWeights();
}  // namespace

// A Bezier is stored as points at parameter steps of 1/10 (the 9 x, then the 9 y), x as the
// fraction of the time between the two keys; sampling interpolates between them. Ten
// straight pieces follow the curve closely enough to be invisible and cost no root finding
// per frame.
Curve CurveTimeline::tabulate(size_t key, int channel, Curve::Kind kind, float x1, float y1,
                              float x2, float y2) {
    static_assert(kCurveSegments == 10 && kTableFloats == 18);
    Curve& curve = curves_[key * size_t(channels_) + size_t(channel)];
    if (key + 1 >= times_.size()) return curve;  // the last key's curve is never used
    // Growing moves every array, so `curve` would refer to the old block; starting again looks it
    // up afresh. Capacity goes from 0 to 4 to 8 and so on, so the second call finds room. Curves
    // made earlier survive the move because they hold an offset into points_, not a pointer.
    if (points_.size() / kTableFloats >= tableCapacity_) {
        allocate(times_.size(), std::max<size_t>(4, 2 * tableCapacity_));
        return tabulate(key, channel, kind, x1, y1, x2, y2);  // in the new block
    }
    // Set whole, from a value: setBezier copies it on without reading it back.
    const Curve c{kind, static_cast<uint32_t>(points_.size())};
    curve = c;
    points_ = {points_.data(), points_.size() + kTableFloats};
    float* xs = points_.data() + c.table;
    float* ys = xs + (kCurveSegments - 1);
    const float(&w)[4][9] = kWeights.w;
    // Here the handles are in the keys' own units of time and value, and the end points are read
    // from the two keys, so both keys must be set before their curve. With keys at 1 and 3 and
    // handles at 1.5 and 2.5, the middle step gives x = 0.125 + 0.5625 + 0.9375 + 0.375 = 2,
    // stored as the fraction (2 - 1) / 2 = 0.5.
    if (kind == Curve::AbsoluteBezier) {
        const float t0 = times_[key], t1 = times_[key + 1];
        const float y0 = values_[key * size_t(channels_) + size_t(channel)];
        const float y3 = values_[(key + 1) * size_t(channels_) + size_t(channel)];
        for (int i = 0; i < kCurveSegments - 1; ++i) {
            const float x = w[0][i] * t0 + w[1][i] * x1 + w[2][i] * x2 + w[3][i] * t1;
            // Two keys at the same time leave no span to divide by, so the fraction is set to 1.
            xs[i] = t1 > t0 ? (x - t0) / (t1 - t0) : 1.0f;
            ys[i] = w[0][i] * y0 + w[1][i] * y1 + w[2][i] * y2 + w[3][i] * y3;
        }
        return c;
    }
    // From (0, 0) to (1, 1): the first term is a zero and the last the weight itself, and
    // leaving them out gives the same sums.
    for (int i = 0; i < kCurveSegments - 1; ++i) {
        xs[i] = w[1][i] * x1 + w[2][i] * x2 + w[3][i];
        ys[i] = w[1][i] * y1 + w[2][i] * y2 + w[3][i];
    }
    return c;
}

// Index of the last key at or before `time`, or -1 before the first. With keys at 0, 1 and 2, time
// 1 gives 1, 0.5 gives 0 and 5 gives 2; among keys with equal times the last one wins.
long CurveTimeline::keyAt(float time) const {
    return static_cast<long>(std::upper_bound(times_.begin(), times_.end(), time) -
                             times_.begin()) -
           1;
}

float CurveTimeline::sample(int channel, float time, bool wrapDegrees) const {
    // All channels are sampled to get one, so the buffer must hold as many as a timeline can have;
    // the widest here is RGBA with four.
    float out[4];
    sampleAll(time, out, wrapDegrees);
    return out[channel];
}

// Follows a tabulated curve: the y of the table at x = p, between (0, y0) and (1, y1).
float CurveTimeline::curveAt(const Curve& c, float p, float y0, float y1) const {
    const float* xs = points_.data() + c.table;
    const float* ys = xs + (kCurveSegments - 1);
    float px = 0, py = y0;
    for (int i = 0; i < kCurveSegments - 1; ++i) {
        const float x = xs[i], y = ys[i];
        // The first point at or beyond p closes the piece that p lies in. With a first point of
        // (0.2, 0.1) and y0 = 0, p = 0.1 gives 0.05. A piece of no width yields its left end
        // instead of dividing by zero.
        if (p <= x) return py + (y - py) * (x > px ? (p - px) / (x - px) : 0.0f);
        px = x, py = y;
    }
    // Past the ninth point, the last piece runs to (1, y1), which is implied and not stored in the
    // table.
    return py + (y1 - py) * (px < 1 ? (p - px) / (1 - px) : 0.0f);
}

void CurveTimeline::sampleAll(float time, float* out, bool wrapDegrees) const {
    // Needs at least one key. A time before the first key is treated as lying in the first span,
    // where the clamp below makes p 0.
    const size_t key = static_cast<size_t>(std::max(0L, keyAt(time)));
    const float* v0 = &values_[key * channels_];
    // From the last key on, its values are held; there is no next key to move towards.
    if (key + 1 >= times_.size()) {
        std::copy(v0, v0 + channels_, out);
        return;
    }
    const float* v1 = v0 + channels_;
    const float t0 = times_[key], t1 = times_[key + 1];
    const float p = t1 > t0 ? std::clamp((time - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
    const Curve* curves = &curves_[key * channels_];
    float q = 0;
    for (int ch = 0; ch < channels_; ++ch) {
        const Curve& c = curves[ch];
        // Wrapping takes the short way round: from 170 to -170 the difference of -340 becomes 20,
        // so halfway is 180. It affects the linear and relative Bezier cases; an absolute Bezier
        // follows the raw key values.
        const float delta = wrapDegrees ? wrap180(v1[ch] - v0[ch]) : v1[ch] - v0[ch];
        switch (c.kind) {
            case Curve::Linear:
                out[ch] = v0[ch] + delta * p;
                break;
            case Curve::Stepped:
                out[ch] = v0[ch];
                break;
            case Curve::Bezier:
                // Channels of older files share one curve: follow it once.
                if (ch == 0 || curves[ch - 1].kind != Curve::Bezier ||
                    curves[ch - 1].table != c.table)
                    q = curveAt(c, p, 0, 1);
                // The table holds a progress from 0 to 1 here, which is scaled by the channel's
                // own difference; that is what lets channels with different values share one
                // table.
                out[ch] = v0[ch] + delta * q;
                break;
            case Curve::AbsoluteBezier:
                out[ch] = curveAt(c, p, v0[ch], v1[ch]);
                break;
        }
    }
}

// ---- Bone timelines --------------------------------------------------------------------

namespace {
int channelsOf(BoneProperty p) {
    switch (p) {
        case BoneProperty::Translate:
        case BoneProperty::Scale:
        case BoneProperty::Shear:
            return 2;
        default:
            return 1;
    }
}
}  // namespace

// The property decides the channel count passed to the base class: two for the paired properties,
// one for rotation and the single-axis ones.
BoneTimeline::BoneTimeline(size_t keyCount, int bone, BoneProperty property, bool wrapRotation,
                           size_t bezierTables, TimelineArena* arena)
    : CurveTimeline(keyCount, channelsOf(property), bezierTables, arena),
      bone_(bone),
      property_(property),
      wrapRotation_(wrapRotation) {}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
    // Nothing is written before the first key, not even a blend towards setup, so the bone keeps
    // whatever the pose held.
    if (times_.empty() || time < times_[0]) return;  // the setup value stays
    Bone& b = skeleton.bones()[bone_];
    const BoneData& d = b.data();
    // Two floats are enough because channelsOf() gives no bone property more than two channels.
    float v[2];
    sampleAll(time, v, property_ == BoneProperty::Rotate && wrapRotation_);
    switch (property_) {
        case BoneProperty::Rotate: {
            const float target = d.rotation + v[0];
            const float r = b.getRotation();
            // A partial blend also turns the short way: from 350 towards 10 at alpha 0.5, the
            // difference of -340 wraps to 20 and the result is 360.
            b.setRotation(alpha >= 1 ? target : r + wrap180(target - r) * alpha);
            return;
        }
        case BoneProperty::Translate:
            b.setX(mix(b.getX(), d.x + v[0], alpha));
            b.setY(mix(b.getY(), d.y + v[1], alpha));
            return;
        case BoneProperty::TranslateX:
            b.setX(mix(b.getX(), d.x + v[0], alpha));
            return;
        case BoneProperty::TranslateY:
            // A single-axis timeline has one channel, so the y value is in v[0], not v[1].
            b.setY(mix(b.getY(), d.y + v[0], alpha));
            return;
        case BoneProperty::Scale:
            // Scale keys multiply the setup scale, where the other properties add to theirs: a
            // setup of 2 with a key of 1.5 gives 3.
            b.setScaleX(mix(b.getScaleX(), d.scaleX * v[0], alpha));
            b.setScaleY(mix(b.getScaleY(), d.scaleY * v[1], alpha));
            return;
        case BoneProperty::ScaleX:
            b.setScaleX(mix(b.getScaleX(), d.scaleX * v[0], alpha));
            return;
        case BoneProperty::ScaleY:
            b.setScaleY(mix(b.getScaleY(), d.scaleY * v[0], alpha));
            return;
        case BoneProperty::Shear:
            b.setShearX(mix(b.getShearX(), d.shearX + v[0], alpha));
            b.setShearY(mix(b.getShearY(), d.shearY + v[1], alpha));
            return;
        case BoneProperty::ShearX:
            b.setShearX(mix(b.getShearX(), d.shearX + v[0], alpha));
            return;
        case BoneProperty::ShearY:
            b.setShearY(mix(b.getShearY(), d.shearY + v[0], alpha));
            return;
    }
}

// ---- Slot colour -----------------------------------------------------------------------

namespace {
int channelsOf(SlotColorTimeline::Channels c) {
    return c == SlotColorTimeline::RGBA ? 4 : c == SlotColorTimeline::RGB ? 3 : 1;
}
}  // namespace

SlotColorTimeline::SlotColorTimeline(size_t keyCount, int slot, Channels channels,
                                     size_t bezierTables, TimelineArena* arena)
    : CurveTimeline(keyCount, channelsOf(channels), bezierTables, arena),
      slot_(slot),
      which_(channels) {}

void SlotColorTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
    if (times_.empty()) return;
    Slot& slot = skeleton.slots()[slot_];
    // Unlike a bone timeline, this one still blends before its first key, towards the setup
    // colour.
    Color4F target = slot.data().color;  // before the first key: the setup colour
    if (time >= times_[0]) {
        float v[4];
        sampleAll(time, v);
        // An alpha-only timeline has a single channel, so its value arrives in v[0].
        if (which_ == Alpha) {
            target.a = v[0];
        } else {
            target.r = v[0], target.g = v[1], target.b = v[2];
            if (which_ == RGBA) target.a = v[3];
        }
    }
    // The colour is read, changed and written back whole, so components this timeline does not
    // drive keep their current values, and separate RGB and alpha timelines can work on the same
    // slot.
    Color4F c = slot.getColor();
    if (which_ != Alpha) {
        c.r = mix(c.r, target.r, alpha);
        c.g = mix(c.g, target.g, alpha);
        c.b = mix(c.b, target.b, alpha);
    }
    if (which_ != RGB) c.a = mix(c.a, target.a, alpha);
    slot.setColor(c);
}

void SlotColorTimeline::restoreSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[slot_];
    Color4F c = slot.getColor();
    const Color4F& setup = slot.data().color;
    if (which_ != Alpha) c.r = setup.r, c.g = setup.g, c.b = setup.b;
    if (which_ != RGB) c.a = setup.a;
    slot.setColor(c);
}

// ---- Deform ----------------------------------------------------------------------------

DeformTimeline::DeformTimeline(size_t keyCount, int slot, const MeshAttachment* mesh,
                               size_t bezierTables, TimelineArena* arena)
    : CurveTimeline(keyCount, 1, bezierTables, arena),
      slot_(slot),
      mesh_(mesh),
      offsets_(keyCount) {}

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
    Slot& slot = skeleton.slots()[slot_];
    const Attachment* a = slot.getAttachment();
    if (times_.empty() || !a || a->type() != AttachmentType::Mesh) return;
    // Compares the mesh the deformation comes from, not the attachment itself, so a mesh that
    // names mesh_ as its deformSource is deformed as well. Any other attachment leaves the slot
    // alone.
    if (static_cast<const MeshAttachment*>(a)->deformSource != mesh_) return;
    std::vector<float>& deform = slot.deform();
    const size_t n = mesh_->deformLength();
    if (time < times_[0]) {  // the setup shape
        // An empty deform stands for the setup shape. At partial weight the offsets shrink towards
        // zero instead: alpha 0.25 keeps three quarters of each.
        if (alpha >= 1) {
            deform.clear();
        } else {
            for (float& v : deform)
                v *= 1 - alpha;
        }
        return;
    }
    // Offsets already present are kept as the start of the blend, and new ones start at zero,
    // which is the setup shape. Each key read below must hold at least n offsets.
    deform.resize(n, 0.0f);
    const size_t k = static_cast<size_t>(keyAt(time));
    const std::vector<float>& from = offsets_[k];
    if (k + 1 >= times_.size()) {
        for (size_t i = 0; i < n; ++i)
            deform[i] = mix(deform[i], from[i], alpha);
        return;
    }
    const std::vector<float>& to = offsets_[k + 1];
    // The one channel is expected to hold each key's own index as its value, so that subtracting k
    // leaves the curved progress to the next key: 2.25 sampled after key 2 gives q = 0.25, and a
    // stepped curve gives 0.
    const float q = sample(0, time) - float(k);
    for (size_t i = 0; i < n; ++i)
        deform[i] = mix(deform[i], from[i] + (to[i] - from[i]) * q, alpha);
}

void DeformTimeline::restoreSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[slot_];
    const Attachment* a = slot.getAttachment();
    // The same match as in apply(), so offsets belonging to a different mesh on this slot are not
    // wiped.
    if (a && a->type() == AttachmentType::Mesh &&
        static_cast<const MeshAttachment*>(a)->deformSource == mesh_)
        slot.deform().clear();
}

// ---- Attachments and draw order --------------------------------------------------------

void AttachmentTimeline::addKey(float time, std::string name, bool none) {
    // The three vectors run in parallel, one entry per key, and nothing is sorted here: keys must
    // be added in ascending time.
    times_.push_back(time);
    names_.push_back(std::move(name));
    none_.push_back(none);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, bool instant) const {
    // An attachment cannot be blended, so alpha is ignored and the caller's `instant` flag alone
    // decides whether the switch happens.
    if (!instant || times_.empty()) return;
    Slot& slot = skeleton.slots()[slot_];
    if (time < times_[0]) {
        restoreSetup(skeleton);
        return;
    }
    const size_t k = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) -
                                         times_.begin() - 1);
    // The key's flag, not its name, says that the slot should be emptied; otherwise the name is
    // looked up for this slot.
    slot.setAttachment(none_[k] ? nullptr : skeleton.getAttachment(slot_, names_[k]));
}

void AttachmentTimeline::restoreSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.slots()[slot_];
    slot.setAttachment(skeleton.getAttachment(slot_, slot.data().attachment));
}

void DrawOrderTimeline::addKey(float time, std::vector<int> order) {
    times_.push_back(time);
    orders_.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, bool instant) const {
    if (!instant || times_.empty()) return;
    if (time < times_[0]) {
        restoreSetup(skeleton);
        return;
    }
    const size_t k = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) -
                                         times_.begin() - 1);
    const std::vector<int>& order = orders_[k];
    // A key with an empty list means the setup order, which saves storing it.
    if (order.empty()) {
        restoreSetup(skeleton);
        return;
    }
    auto& drawOrder = skeleton.drawOrder();
    // Entry i names the slot drawn at position i. A list shorter than the draw order leaves the
    // remaining positions as they were.
    for (size_t i = 0; i < order.size() && i < drawOrder.size(); ++i)
        drawOrder[i] = &skeleton.slots()[order[i]];
}

void DrawOrderTimeline::restoreSetup(Skeleton& skeleton) const {
    auto& drawOrder = skeleton.drawOrder();
    // In the setup order, the slot at index i is drawn at position i.
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = &skeleton.slots()[i];
}

// ---- Events ----------------------------------------------------------------------------

const std::string& SkeletonEvent::name() const {
    // Returned by reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return data ? data->name : none;
}

// The span excludes `from` and includes `to`, so consecutive calls report an event once: one at
// 1.0 is found by (0.5, 1.0] and not again by (1.0, 1.5]. An event at 0 needs a negative `from`,
// and a span that runs backwards finds nothing, so a loop's wrap takes two calls. The pointers
// refer into events_ and last only while it is unchanged.
void EventTimeline::collect(float from, float to, std::vector<const SkeletonEvent*>& out) const {
    for (const SkeletonEvent& e : events_) {
        // Stopping at the first later event relies on events_ being sorted by time.
        if (e.time > to) break;
        if (e.time > from) out.push_back(&e);
    }
}

// ---- SkeletonAnimation -----------------------------------------------------------------

void SkeletonAnimation::addTimeline(std::unique_ptr<Timeline> t) {
    timelines_.push_back(std::move(t));
}

// The duration is the latest key among events and timelines. It is stored, not kept up to date, so
// a timeline added afterwards does not count until this runs again.
void SkeletonAnimation::finish() {
    duration_ = events_.lastKeyTime();
    for (const auto& t : timelines_)
        duration_ = std::max(duration_, t->lastKeyTime());
}

void SkeletonAnimation::apply(Skeleton& skeleton, float time, float alpha, bool instant) const {
    // Order matters: a deform timeline checks the attachment its slot has at that moment, so an
    // attachment timeline must come before it for a switch to count in the same call.
    for (const auto& t : timelines_)
        t->apply(skeleton, time, alpha, instant);
}

void SkeletonAnimation::restoreSetup(Skeleton& skeleton) const {
    for (const auto& t : timelines_)
        t->restoreSetup(skeleton);
}

}  // namespace engine
