// Animations: named sets of keyed timelines that pose a skeleton at a given time.
//
// A timeline holds keys (time plus values) for one property of one bone or slot. Between two
// keys the first key's curve decides how the value moves: linear, stepped (hold, then jump),
// or a cubic Bezier. Before the first key a timeline leaves the property at its setup value;
// after the last key it holds the last value. Bone values combine with the setup pose
// (rotation, translation and shear are added, scale multiplied); slot colours are absolute.
//
// apply() blends each keyed value into the skeleton's current one by alpha (1 replaces), so
// several tracks can be layered and an outgoing animation can be crossfaded.
//
// The class is SkeletonAnimation, not Animation: engine::Animation is the sprites' flip-book
// (engine/media/Animation.h), and two classes of one name in one namespace break the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Skeleton;
class MeshAttachment;
struct EventData;

/// How a value moves from one key to the next.
struct Curve {
    enum Kind : uint8_t {
        Linear,
        Stepped,
        Bezier,          ///< control points in normalised space, (0, 0) to (1, 1)
        AbsoluteBezier,  ///< control points in seconds and in the value's own units
    };
    Kind kind = Linear;
    uint32_t table = 0;  ///< first of the curve's sampled points in CurveTimeline::points_
};

/// Memory for the arrays of an animation's timelines, cut from a few large pieces and given
/// back all at once with the animation: a file holds thousands of small timelines, and a
/// heap allocation and release for each is most of what building them would cost.
class TimelineArena {
  public:
    TimelineArena() = default;
    TimelineArena(const TimelineArena&) = delete;
    TimelineArena& operator=(const TimelineArena&) = delete;
    /// `bytes` of storage (aligned for any scalar), valid as long as the arena.
    std::byte* take(size_t bytes);

  private:
    // Pieces double from small (most animations are small) up to a cap.
    static constexpr size_t kFirstPiece = 1024, kLargestPiece = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> pieces_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t piece_ = 0;  // the size of the last piece
};

class Timeline {
  public:
    virtual ~Timeline() = default;
    /// A timeline comes from the heap (make_unique) or from its animation's arena
    /// (`new (anim.arena()) BoneTimeline(...)`); delete knows which from a word before it.
    static void* operator new(size_t size);
    static void* operator new(size_t size, TimelineArena& arena);
    static void operator delete(void* p);
    static void operator delete(void* p, TimelineArena& arena);
    /// Poses `skeleton` at animation time `time`. `instant` is false while an animation is
    /// being mixed out: attachment and draw-order keys then leave the skeleton alone.
    virtual void apply(Skeleton& skeleton, float time, float alpha, bool instant) const = 0;
    /// Puts the slot properties this timeline keys back to their setup values (used when
    /// its animation stops playing; bones go back to setup every frame anyway).
    virtual void restoreSetup(Skeleton&) const {}
    /// Time of the last key (0 for an empty timeline).
    virtual float lastKeyTime() const = 0;
};

/// Keys with one or more float values each and a curve per key and value.
///
/// Times, values, curves and the Bezier tables live in one block, allocated once: a file
/// holds thousands of small timelines, and one allocation each (rather than one per array)
/// is most of what building them costs.
class CurveTimeline : public Timeline {
  public:
    /// `bezierTables`: how many setBezier / setAbsoluteBezier tables the timeline will hold
    /// (one per call that is not on the last key); more still fit, at the cost of a copy.
    /// With an `arena` (its animation's, which outlives it) the arrays are cut from it.
    CurveTimeline(size_t keyCount, int channels, size_t bezierTables = 0,
                  TimelineArena* arena = nullptr);
    CurveTimeline(const CurveTimeline&) = delete;
    CurveTimeline& operator=(const CurveTimeline&) = delete;

    /// Building: set every key's time and values first, then the curves. (Defined here:
    /// a reader calls them for every key of a file.)
    /// `values`: one per channel (more are left out).
    template <size_t N>
    void setKey(size_t key, float time, const float (&values)[N]) {
        times_[key] = time;
        float* out = values_.data() + key * size_t(channels_);
        // A bound known here: a loop of a count unknown here becomes a call to memcpy,
        // which costs more than the few floats it copies.
        for (size_t c = 0; c < N && c < size_t(channels_); ++c)
            out[c] = values[c];
    }
    void setStepped(size_t key) {
        for (int c = 0; c < channels_; ++c)
            curves_[key * size_t(channels_) + size_t(c)].kind = Curve::Stepped;
    }
    /// A normalised Bezier for one value (channel) of `key`, or for all of them with -1.
    void setBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2) {
        if (channel >= 0) {
            tabulate(key, channel, Curve::Bezier, cx1, cy1, cx2, cy2);
            return;
        }
        // A normalised curve does not depend on the values: one table serves every channel.
        const Curve curve = tabulate(key, 0, Curve::Bezier, cx1, cy1, cx2, cy2);
        const size_t at = key * size_t(channels_);
        for (int c = 1; c < channels_; ++c)
            curves_[at + size_t(c)] = curve;
    }
    /// The curve of `key` made that of the earlier key `as` in every channel, sharing its
    /// table: for a normalised Bezier (which does not depend on the keys' values) set
    /// again with the same control points. Files repeat one easing over many keys.
    void setSameCurve(size_t key, size_t as) {
        const size_t to = key * size_t(channels_), from = as * size_t(channels_);
        for (int c = 0; c < channels_; ++c)
            curves_[to + size_t(c)] = curves_[from + size_t(c)];
    }
    /// A Bezier whose control points are absolute (time in seconds, value in its own units).
    void setAbsoluteBezier(size_t key, int channel, float cx1, float cy1, float cx2, float cy2) {
        tabulate(key, channel, Curve::AbsoluteBezier, cx1, cy1, cx2, cy2);
    }

    size_t keyCount() const { return times_.size(); }
    float keyTime(size_t key) const { return times_[key]; }
    float lastKeyTime() const override { return times_.empty() ? 0 : times_.back(); }
    /// The last key at or before `time`, or -1 before the first.
    long keyAt(float time) const;
    /// The value of `channel` at `time` (at or after the first key). With `wrapDegrees` the
    /// change between two keys is taken the short way round (rotations).
    float sample(int channel, float time, bool wrapDegrees = false) const;
    /// Every channel's value at `time` into out[0 .. channels - 1] (at most 4).
    void sampleAll(float time, float* out, bool wrapDegrees = false) const;

  protected:
    static constexpr int kCurveSegments = 10;
    /// Floats per Bezier table: x and y at the 9 interior steps.
    static constexpr size_t kTableFloats = 2 * (kCurveSegments - 1);
    int channels_;
    // Views into block_.
    std::span<float> times_;
    std::span<float> values_;  ///< keyCount x channels
    std::span<Curve> curves_;  ///< keyCount x channels
    std::span<float> points_;  ///< the tables made so far: 9 x (in 0..1), then 9 y

  private:
    float curveAt(const Curve& c, float p, float y0, float y1) const;
    /// Makes the table and sets the curve; returns the curve as set.
    Curve tabulate(size_t key, int channel, Curve::Kind kind, float x1, float y1, float x2,
                   float y2);
    /// (Re)allocates the block for `tables` Bezier tables, keeping what is set.
    void allocate(size_t keyCount, size_t tables);

    TimelineArena* arena_;
    std::unique_ptr<std::byte[]> block_;  // without an arena
    size_t tableCapacity_ = 0;
};

enum class BoneProperty : uint8_t {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY,
};

class BoneTimeline : public CurveTimeline {
  public:
    BoneTimeline(size_t keyCount, int bone, BoneProperty property, bool wrapRotation,
                 size_t bezierTables = 0, TimelineArena* arena = nullptr);
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const override;
    int bone() const { return bone_; }
    BoneProperty property() const { return property_; }

  private:
    int bone_;
    BoneProperty property_;
    bool wrapRotation_;  // older files turn the short way between two keys
};

/// Slot colour keys: all four channels, or just RGB, or just alpha.
class SlotColorTimeline : public CurveTimeline {
  public:
    enum Channels : uint8_t { RGBA, RGB, Alpha };
    SlotColorTimeline(size_t keyCount, int slot, Channels channels, size_t bezierTables = 0,
                      TimelineArena* arena = nullptr);
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const override;
    void restoreSetup(Skeleton& skeleton) const override;

  private:
    int slot_;
    Channels which_;
};

/// Mesh vertex offsets, for one mesh shown in one slot. Values are the key's index, so the
/// sampled value's fraction is the progress between two keys.
class DeformTimeline : public CurveTimeline {
  public:
    DeformTimeline(size_t keyCount, int slot, const MeshAttachment* mesh, size_t bezierTables = 0,
                   TimelineArena* arena = nullptr);
    /// Offsets of key `key` (deformLength() floats).
    std::vector<float>& offsets(size_t key) { return offsets_[key]; }
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const override;
    void restoreSetup(Skeleton& skeleton) const override;

  private:
    int slot_;
    const MeshAttachment* mesh_;
    std::vector<std::vector<float>> offsets_;
};

class AttachmentTimeline : public Timeline {
  public:
    explicit AttachmentTimeline(int slot) : slot_(slot) {}
    /// `name` empty with `none` true shows nothing.
    void addKey(float time, std::string name, bool none);
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const override;
    void restoreSetup(Skeleton& skeleton) const override;
    float lastKeyTime() const override { return times_.empty() ? 0 : times_.back(); }

  private:
    int slot_;
    std::vector<float> times_;
    std::vector<std::string> names_;
    std::vector<bool> none_;
};

class DrawOrderTimeline : public Timeline {
  public:
    /// `order` lists slot indices from back to front; empty means the setup order.
    void addKey(float time, std::vector<int> order);
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const override;
    void restoreSetup(Skeleton& skeleton) const override;
    float lastKeyTime() const override { return times_.empty() ? 0 : times_.back(); }

  private:
    std::vector<float> times_;
    std::vector<std::vector<int>> orders_;
};

/// One firing of a named event, with the payload of its key.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
    const std::string& name() const;
};

class EventTimeline {
  public:
    void addKey(SkeletonEvent event) { events_.push_back(std::move(event)); }
    /// Appends the events keyed in (from, to] to `out` (keys are in time order).
    void collect(float from, float to, std::vector<const SkeletonEvent*>& out) const;
    float lastKeyTime() const { return events_.empty() ? 0 : events_.back().time; }
    bool empty() const { return events_.empty(); }

  private:
    std::vector<SkeletonEvent> events_;
};

class SkeletonAnimation {
  public:
    explicit SkeletonAnimation(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    /// The largest key time over all timelines; 0 for an animation without keys.
    float duration() const { return duration_; }

    void addTimeline(std::unique_ptr<Timeline> t);
    /// Room for `count` timelines in all, so that adding them does not move the list.
    void reserveTimelines(size_t count) { timelines_.reserve(count); }
    /// Where this animation's curve timelines take their arrays from.
    TimelineArena& arena() { return arena_; }
    EventTimeline& events() { return events_; }
    const EventTimeline& events() const { return events_; }
    /// Recomputes the duration (after the timelines are added).
    void finish();

    /// Poses the skeleton at animation time `time` (already wrapped or clamped).
    void apply(Skeleton& skeleton, float time, float alpha, bool instant) const;
    void restoreSetup(Skeleton& skeleton) const;
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }

  private:
    std::string name_;
    float duration_ = 0;
    TimelineArena arena_;  // before the timelines: they go first
    std::vector<std::unique_ptr<Timeline>> timelines_;
    EventTimeline events_;
};

}  // namespace engine
