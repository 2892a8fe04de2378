#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// Entries come and go with every animation queued (an idle character queues one every few
// seconds): the blocks of the ones that ended (the entry and its count, in one) wait on a free
// list for the next ones rather than going back to the heap. The list only grows to the most
// entries alive at once; it is a plain pointer, so what it holds is still reachable at exit.
// Main thread only, as the animation state is.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}  // NOLINT: rebinding converts

    struct FreeBlock {
        FreeBlock* next;
    };
    static_assert(sizeof(T) >= sizeof(FreeBlock));
    static inline FreeBlock* freeList = nullptr;

    T* allocate(std::size_t n) {
        if (n == 1 && freeList) {
            FreeBlock* block = freeList;
            freeList = block->next;
            return reinterpret_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* block = reinterpret_cast<FreeBlock*>(p);
        block->next = freeList;
        freeList = block;
    }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }
};

// Room for the notifications of one update and for the entries queued on a track.
constexpr size_t kNotesRoom = 16;
constexpr size_t kQueueRoom = 4;

}  // namespace

namespace {

// Frame times add up with rounding: a 1 s animation stepped in 60 frames of 1/60 s must
// count as finished on the 60th frame.
constexpr double kEpsilon = 1e-6;
// Tracks are few (the game uses 0 and 1); a wild index is a caller's mistake.
constexpr int kMaxTracks = 64;
// A huge dt on a short loop must not spin.
constexpr long kMaxLoopsPerStep = 100;

}  // namespace

float TrackEntry::getAnimationTime() const {
    const double d = animation_->duration();
    if (loop_) return d > 0 ? static_cast<float>(std::fmod(time_, d)) : 0.0f;
    return static_cast<float>(std::min(time_, d));
}

AnimationState::AnimationState(Ptr<SkeletonData> data, Skeleton* skeleton)
    : data_(std::move(data)), skeleton_(skeleton) {
    notes_.reserve(kNotesRoom);
}

AnimationState::~AnimationState() = default;

const SkeletonAnimation* AnimationState::find(std::string_view name) const {
    const SkeletonAnimation* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a) {
        const std::string file = data_                      ? data_->fileName()
                                 : missingFileName_.empty() ? "(no skeleton data)"
                                                            : missingFileName_ + " (not loaded)";
        logError("skeleton", "%s: no animation named \"%.*s\"", file.c_str(),
                 static_cast<int>(name.size()), name.data());
    }
    return a;
}

AnimationState::Track* AnimationState::trackFor(int index) {
    if (index < 0 || index >= kMaxTracks) {
        logError("skeleton", "track %d is out of range (0 to %d)", index, kMaxTracks - 1);
        return nullptr;
    }
    if (static_cast<size_t>(index) >= tracks_.size()) {
        tracks_.resize(static_cast<size_t>(index) + 1);
        for (Track& t : tracks_)
            t.queue.reserve(kQueueRoom);
    }
    return &tracks_[static_cast<size_t>(index)];
}

std::shared_ptr<TrackEntry> AnimationState::newEntry(int track, const SkeletonAnimation* a,
                                                     bool loop, const TrackEntry* previous) {
    auto e = std::allocate_shared<TrackEntry>(RecyclingAllocator<TrackEntry>());
    e->animation_ = a;
    e->track_ = track;
    e->loop_ = loop;
    e->mixDuration_ = previous ? getMix(previous->animation_, a) : 0.0f;
    return e;
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimation* a = find(name);
    return a ? setAnimation(track, a, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int track, const SkeletonAnimation* animation, bool loop) {
    Track* t = animation ? trackFor(track) : nullptr;
    if (!t) return nullptr;
    t->queue.clear();  // never started, so nothing to tell anyone
    auto e = newEntry(track, animation, loop, t->current.get());
    makeCurrent(*t, e);
    deliver();
    return e.get();
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const SkeletonAnimation* a = find(name);
    return a ? addAnimation(track, a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, const SkeletonAnimation* animation, bool loop,
                                         float delay) {
    Track* t = animation ? trackFor(track) : nullptr;
    if (!t) return nullptr;
    const std::shared_ptr<TrackEntry> last = t->queue.empty() ? t->current : t->queue.back();
    if (!last) {
        auto e = newEntry(track, animation, loop, nullptr);
        e->delay_ = std::max(0.0f, delay);
        makeCurrent(*t, e);
        deliver();
        return e.get();
    }
    auto e = newEntry(track, animation, loop, last.get());
    double start = delay;
    if (delay <= 0) {
        // Anchor to the end of the previous entry: its duration, the end of the loop in
        // progress, or (when it has already played past its end) right now.
        const double d = last->animation_->duration();
        double end = last->time_;
        if (d > 0)
            end = last->loop_ ? d * (std::floor(last->time_ / d) + 1) : std::max(d, last->time_);
        start = end - e->mixDuration_ + delay;
    }
    e->delay_ = std::max(0.0, start);
    t->queue.push_back(e);
    return e.get();
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(track)];
    t.queue.clear();
    if (t.current) {
        auto old = std::move(t.current);
        t.current.reset();
        retire(old);
    }
    deliver();
}

void AnimationState::clearTracks() {
    const bool outer = !delivering_;
    delivering_ = true;  // one delivery for all tracks
    for (size_t i = 0; i < tracks_.size(); ++i)
        clearTrack(static_cast<int>(i));
    if (outer) {
        delivering_ = false;
        deliver();
    }
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current.get();
}

int AnimationState::getQueuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return static_cast<int>(tracks_[static_cast<size_t>(track)].queue.size());
}

void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[from + '\n' + to] = seconds;
}

float AnimationState::getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
    if (!mixes_.empty() && from && to) {
        auto it = mixes_.find(from->name() + '\n' + to->name());
        if (it != mixes_.end()) return it->second;
    }
    return defaultMix_;
}

void AnimationState::makeCurrent(Track& t, std::shared_ptr<TrackEntry> entry) {
    std::shared_ptr<TrackEntry> old = std::move(t.current);
    if (old) {
        notify(Note::Interrupt, old);
        // An entry that was never shown is replaced outright; otherwise it fades out.
        if (old->applied_ && entry->mixDuration_ > 0) {
            if (old->mixingFrom_) {
                auto older = std::move(old->mixingFrom_);
                old->mixingFrom_.reset();
                retire(older);
            }
            entry->mixingFrom_ = old;
            entry->mixTime_ = 0;
        } else {
            retire(old);
        }
    }
    t.current = entry;
    notify(Note::Start, entry);
}

void AnimationState::retire(const std::shared_ptr<TrackEntry>& e) {
    if (e->mixingFrom_) {
        auto from = std::move(e->mixingFrom_);
        e->mixingFrom_.reset();
        retire(from);
    }
    if (skeleton_) e->animation_->restoreSetup(*skeleton_);
    notify(Note::End, e);
}

void AnimationState::advance(const std::shared_ptr<TrackEntry>& e, double dt) {
    const double from = e->eventTime_;
    e->time_ += dt;
    const double to = e->time_;
    const double d = e->animation_->duration();

    // Events keyed in the animation time passed over, loop by loop.
    const EventTimeline& events = e->animation_->events();
    if (!events.empty()) {
        eventScratch_.clear();
        if (!e->loop_ || d <= 0) {
            const double lo = from < 0 ? -1 : std::min(from, d), hi = std::min(to, d);
            if (hi > lo) events.collect(float(lo), float(hi), eventScratch_);
        } else {
            long cycle = from < 0 ? 0 : static_cast<long>(std::floor(from / d));
            const long last = static_cast<long>(std::floor(to / d));
            double lo = from < 0 ? -1 : from - cycle * d;
            for (long n = 0; cycle < last && n < kMaxLoopsPerStep; ++cycle, ++n) {
                events.collect(float(lo), float(d), eventScratch_);
                lo = -1;  // keys at time 0 fire when the loop starts again
            }
            events.collect(float(lo), float(to - last * d), eventScratch_);
        }
        for (const SkeletonEvent* ev : eventScratch_)
            notify(Note::Event, e, ev);
    }

    // Completion: once for a one-shot, at every loop end for a looping entry.
    if (!e->loop_ || d <= 0) {
        if (e->completions_ == 0 && to + kEpsilon >= d) {
            e->completions_ = 1;
            notify(Note::Complete, e);
        }
    } else {
        const long before = from < 0 ? 0 : static_cast<long>(std::floor((from + kEpsilon) / d));
        const long after = static_cast<long>(std::floor((to + kEpsilon) / d));
        for (long n = 0; n < after - before && n < kMaxLoopsPerStep; ++n) {
            ++e->completions_;
            notify(Note::Complete, e);
        }
    }
    e->eventTime_ = to;
}

void AnimationState::updateTrack(Track& t, float dt) {
    std::shared_ptr<TrackEntry> cur = t.current;
    if (!cur) return;
    if (cur->mixingFrom_) {
        TrackEntry& from = *cur->mixingFrom_;
        from.time_ += double(dt) * from.timeScale_;
        cur->mixTime_ += dt;
        if (cur->mixTime_ >= cur->mixDuration_) {
            auto done = std::move(cur->mixingFrom_);
            cur->mixingFrom_.reset();
            retire(done);
        }
    }
    double d = double(dt) * cur->timeScale_;
    if (cur->delay_ > 0) {  // a start held back
        cur->delay_ -= d;
        if (cur->delay_ > kEpsilon) return;
        d = std::max(0.0, -cur->delay_);
        cur->delay_ = 0;
    }
    advance(cur, d);
    // Queued entries whose start has come, carrying the overshoot into each.
    for (int n = 0; n < kMaxLoopsPerStep && !t.queue.empty(); ++n) {
        std::shared_ptr<TrackEntry> next = t.queue.front();
        if (cur->time_ + kEpsilon < next->delay_) break;
        const double over = std::max(0.0, cur->time_ - next->delay_);
        t.queue.erase(t.queue.begin());
        next->delay_ = 0;
        makeCurrent(t, next);
        advance(next, over);
        cur = next;
    }
}

void AnimationState::update(float dt) {
    const float scaled = dt * timeScale_;
    for (Track& t : tracks_)
        updateTrack(t, scaled);
    deliver();
}

bool AnimationState::apply(Skeleton& skeleton) {
    bool playing = false;
    for (const Track& t : tracks_)
        playing = playing || (t.current && t.current->delay_ <= 0);
    if (!playing) return false;
    skeleton.setBonesToSetupPose();
    for (Track& t : tracks_) {
        TrackEntry* cur = t.current.get();
        if (!cur || cur->delay_ > 0) continue;
        float alpha = 1;
        if (const TrackEntry* from = cur->mixingFrom_.get()) {
            from->animation_->apply(skeleton, from->getAnimationTime(), 1, false);
            alpha = cur->mixDuration_ > 0 ? std::min(1.0f, cur->mixTime_ / cur->mixDuration_) : 1;
        }
        cur->animation_->apply(skeleton, cur->getAnimationTime(), alpha, true);
        cur->applied_ = true;
    }
    return true;
}

void AnimationState::notify(Note type, const std::shared_ptr<TrackEntry>& e,
                            const SkeletonEvent* ev) {
    notes_.push_back({type, e, ev});
}

void AnimationState::deliver() {
    if (delivering_) return;  // the outer delivery picks up what is added meanwhile
    delivering_ = true;
    for (size_t i = 0; i < notes_.size(); ++i) {
        const Notification n = notes_[i];  // a copy: listeners may add notifications
        TrackEntry& e = *n.entry;
        auto call = [&e](TrackEntryListener own, TrackEntryListener all) {
            if (own) own(e);
            if (all) all(e);
        };
        switch (n.type) {
            case Note::Start:
                call(e.onStart_, onStart_);
                break;
            case Note::Interrupt:
                call(e.onInterrupt_, onInterrupt_);
                break;
            case Note::End:
                call(e.onEnd_, onEnd_);
                break;
            case Note::Complete:
                call(e.onComplete_, onComplete_);
                break;
            case Note::Event: {
                TrackEventListener own = e.onEvent_, all = onEvent_;
                if (own) own(e, *n.event);
                if (all) all(e, *n.event);
                break;
            }
        }
    }
    notes_.clear();
    delivering_ = false;
}

}  // namespace engine
