// AnimationState: what a skeleton is playing, on numbered tracks.
//
// Each track has a current entry and a queue behind it. Tracks apply in index order, so a
// higher track overrides what it keys. The rules:
//   - setAnimation(track, name, loop) makes a new entry current at once and drops the queue;
//     the old entry is interrupted (and crossfaded out when a mix duration applies).
//   - addAnimation(track, name, loop, delay) queues behind the last entry of the track (or
//     is a set when the track is empty; a positive delay then holds back the start).
//     delay > 0: it starts when the previous entry has played that long. delay <= 0: it
//     starts when the previous one ends (a one-shot's duration, or for a looping entry the
//     end of the loop in progress), minus the mix duration, plus delay.
//     The overshoot of the frame it starts in is carried into it, so timing does not drift.
//   - A one-shot entry fires "complete" once on reaching its end and then holds its last
//     pose until something replaces it; a looping entry fires "complete" at every loop end.
//   - clearTrack / clearTracks drop entries (current and queued): the bones stay as they are.
// Notifications (start, interrupt, end, complete, event) go to the entry's own listeners,
// then to the state's. They are delivered after the state has finished changing, so a
// listener may call setAnimation, addAnimation or clear freely.
//
// Poses: while anything plays, apply() puts the bones back to the setup pose and applies
// each track. Slot colours, attachments and draw order keep their values unless an animation
// keys them (so a slot hidden by setting its alpha to 0 stays hidden); when an entry stops
// playing (replaced, or cleared), what its animation keyed on slots goes back to setup at
// once, so a closed eye does not stay closed, while a change the program makes afterwards
// stands. Bones stay where they are until something plays again. Time is measured in double
// precision.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;
class TrackEntry;

using TrackEntryListener = std::function<void(TrackEntry& entry)>;
using TrackEventListener = std::function<void(TrackEntry& entry, const SkeletonEvent& event)>;

/// One animation played on a track. Owned by the state: the pointer handed out stays valid
/// while the entry is current, queued or mixing out, and until its "end" notification has
/// been delivered; do not keep it beyond that.
class TrackEntry {
  public:
    const SkeletonAnimation& getAnimation() const { return *animation_; }
    const std::string& getAnimationName() const { return animation_->name(); }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    /// Seconds played since it became current (times the speeds).
    double getTrackTime() const { return time_; }
    /// The pose time: wrapped for a looping entry, clamped to the duration otherwise.
    float getAnimationTime() const;
    float getDuration() const { return animation_->duration(); }
    /// True once a one-shot entry has reached its end (or a looping one its first loop end).
    bool isComplete() const { return completions_ > 0; }
    /// Delay left before it starts (queued entries: measured from the previous start).
    float getDelay() const { return static_cast<float>(delay_); }
    float getMixDuration() const { return mixDuration_; }
    void setMixDuration(float seconds) { mixDuration_ = seconds; }
    /// This entry's own speed, multiplied with the state's time scale.
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

    void setStartListener(TrackEntryListener f) { onStart_ = std::move(f); }
    void setInterruptListener(TrackEntryListener f) { onInterrupt_ = std::move(f); }
    void setEndListener(TrackEntryListener f) { onEnd_ = std::move(f); }
    void setCompleteListener(TrackEntryListener f) { onComplete_ = std::move(f); }
    void setEventListener(TrackEventListener f) { onEvent_ = std::move(f); }

  private:
    friend class AnimationState;
    const SkeletonAnimation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    double time_ = 0;
    double eventTime_ = -1;  // track time up to which events and completions were reported
    double delay_ = 0;
    float timeScale_ = 1;
    float mixDuration_ = 0;
    float mixTime_ = 0;
    int completions_ = 0;
    bool applied_ = false;
    std::shared_ptr<TrackEntry> mixingFrom_;
    TrackEntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    TrackEventListener onEvent_;
};

class AnimationState {
  public:
    /// `data` may be null (a skeleton node without data: every name is unknown). The state
    /// keeps a reference to it. `skeleton` (not owned; may be null) is the instance whose
    /// slots are put back to setup when an entry stops playing.
    explicit AnimationState(Ptr<SkeletonData> data, Skeleton* skeleton = nullptr);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    /// The file the data should have come from, named in messages when there is no data.
    void setMissingFileName(std::string name) { missingFileName_ = std::move(name); }

    /// Plays `name` on `track` now. An unknown name logs one line (naming the name and the
    /// skeleton file), changes nothing and returns nullptr.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const SkeletonAnimation* animation, bool loop);
    /// Queues `name` behind the last entry of `track` (see the rules above).
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    TrackEntry* addAnimation(int track, const SkeletonAnimation* animation, bool loop,
                             float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    /// The current entry of `track`, or nullptr.
    TrackEntry* getCurrent(int track) const;
    /// How many entries wait behind the current one on `track` (0 for a track never used).
    int getQueuedCount(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    /// Speed of the whole state (1 is normal; 0 freezes it).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    /// Crossfade durations: for a pair of animations, else the default (0: no crossfade).
    void setMix(const std::string& from, const std::string& to, float seconds);
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float getDefaultMix() const { return defaultMix_; }
    float getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

    /// Advances every track by dt seconds (times the time scale) and delivers notifications.
    void update(float dt);
    /// Poses `skeleton` from what plays (world transforms are left to the caller). Returns
    /// false, leaving the skeleton untouched, when no track plays anything.
    bool apply(Skeleton& skeleton);

    void setStartListener(TrackEntryListener f) { onStart_ = std::move(f); }
    void setInterruptListener(TrackEntryListener f) { onInterrupt_ = std::move(f); }
    void setEndListener(TrackEntryListener f) { onEnd_ = std::move(f); }
    void setCompleteListener(TrackEntryListener f) { onComplete_ = std::move(f); }
    void setEventListener(TrackEventListener f) { onEvent_ = std::move(f); }

  private:
    enum class Note { Start, Interrupt, End, Complete, Event };
    struct Notification {
        Note type;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };

    const SkeletonAnimation* find(std::string_view name) const;
    Track* trackFor(int index);
    std::shared_ptr<TrackEntry> newEntry(int track, const SkeletonAnimation* a, bool loop,
                                         const TrackEntry* previous);
    void makeCurrent(Track& t, std::shared_ptr<TrackEntry> entry);
    void retire(const std::shared_ptr<TrackEntry>& e);
    void advance(const std::shared_ptr<TrackEntry>& e, double dt);
    void updateTrack(Track& t, float dt);
    void notify(Note type, const std::shared_ptr<TrackEntry>& e, const SkeletonEvent* ev = nullptr);
    void deliver();

    Ptr<SkeletonData> data_;
    std::string missingFileName_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    std::unordered_map<std::string, float> mixes_;  // "from\nto" -> seconds
    Skeleton* skeleton_;
    std::vector<Notification> notes_;
    bool delivering_ = false;
    std::vector<const SkeletonEvent*> eventScratch_;
    TrackEntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    TrackEventListener onEvent_;
};

}  // namespace engine
