#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <bit>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr uintptr_t kLine = 64;
// A target's reach: a mask of this many lines, and of them how many lie above its newest
// action when its footprint is wider.
constexpr uintptr_t kReachLines = 64;
constexpr uintptr_t kReachLinesAbove = 8;
// How many targets ahead of the step the walk asks for their memory: far enough for the
// memory to arrive in time, near enough for it to stay in the cache until it is used.
constexpr size_t kAhead = 4;

inline void fetch(uintptr_t address) {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    // As an asm statement: the compiler may drop a counted loop of nothing but prefetch
    // builtins as a loop without effect.
    asm volatile("prefetcht0 %0" : : "m"(*reinterpret_cast<const char*>(address)));
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__aarch64__)
    asm volatile("prfm pstl1keep, [%0]" : : "r"(address));
#elif defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(reinterpret_cast<const void*>(address), 1, 3);
#else
    (void)address;
#endif
}

// Four lines a turn: the loop's own count and jump would otherwise cost more than the
// fetches.
inline void fetchReach(uintptr_t first, uint32_t lines) {
    uintptr_t a = first;
    for (uint32_t n = lines / 4; n > 0; --n, a += 4 * kLine) {
        fetch(a);
        fetch(a + kLine);
        fetch(a + 2 * kLine);
        fetch(a + 3 * kLine);
    }
    for (uint32_t n = lines % 4; n > 0; --n, a += kLine)
        fetch(a);
}

inline void fetchLines(const void* p, size_t bytes) {
    const auto first = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1);
    const auto end = reinterpret_cast<uintptr_t>(p) + bytes;
    fetchReach(first, static_cast<uint32_t>((end - first + kLine - 1) / kLine));
}

// Room for the targets of a busy scene and the clears of a frame, so that the first frames in
// which more of them come together do not have to grow the lists.
constexpr size_t kElementRoom = 256;
constexpr size_t kClearedRoom = 64;

}  // namespace

ActionManager::ActionManager() {
    elements_.reserve(kElementRoom);
    cleared_.reserve(kClearedRoom);
}

ActionManager::~ActionManager() {
    for (auto& e : elements_)
        for (auto& s : e.slots)
            s.action.reset();
}

size_t ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? kNone : it->second;
}

ActionManager::Element* ActionManager::element(const Node* target) {
    const size_t i = find(target);
    return i == kNone ? nullptr : &elements_[i];
}

const ActionManager::Element* ActionManager::element(const Node* target) const {
    const size_t i = find(target);
    return i == kNone ? nullptr : &elements_[i];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->isRunning()) {
        logError("actions", "an action that is still running cannot be run again; ignored");
        return;
    }
    size_t i = find(target);
    if (i == kNone) {
        i = elements_.size();
        elements_.push_back(Element{target, {}, 0, {}, {}, paused, false});
        index_[target] = i;
    }
    elements_[i].slots.push_back(Slot{Ptr<Action>(action), updating_ ? updateSerial_ : 0});
    action->startWithTarget(target);
    // Its footprint once started (a sequence has reached its first step). Starting may have
    // run code that changed this target's actions, but not moved it: positions change only in
    // compact().
    if (!elements_[i].removed) gatherReach(i);
}

[[gnu::noinline]] void ActionManager::gatherReach(size_t i) {
    Element& e = elements_[i];
    ActionFootprint footprint;
    const Action* newest = nullptr;
    for (const Slot& s : e.slots) {
        if (!s.action) continue;
        s.action->addFootprint(footprint);
        newest = s.action.get();
    }
    e.reach = 0;
    std::fill(std::begin(e.runLines), std::end(e.runLines), uint8_t{0});
    if (footprint.empty()) return;
    // The 64 lines from the lowest one; when the footprint spreads wider, the 64 around the
    // newest action, whose parts were mostly made just before it.
    uintptr_t base = footprint.low() & ~(kLine - 1);
    if (footprint.high() - base > kReachLines * kLine) {
        const uintptr_t anchor = reinterpret_cast<uintptr_t>(newest) & ~(kLine - 1);
        const uintptr_t below = (kReachLines - kReachLinesAbove) * kLine;
        base = std::max(base, anchor > below ? anchor - below : 0);
    }
    const uintptr_t top = base + kReachLines * kLine;
    uint64_t mask = 0;
    for (const ActionFootprint::Range& r : footprint) {
        for (uintptr_t a = std::max(r.low & ~(kLine - 1), base); a < r.high && a < top; a += kLine)
            mask |= uint64_t{1} << ((a - base) / kLine);
    }
    // The runs of lines, the closest ones joined until they are few enough (the lines between
    // are fetched too, which costs less than a run more).
    struct Run {
        int first, lines;
    };
    Run runs[kReachLines / 2 + 1];
    size_t count = 0;
    while (mask != 0) {
        const int first = std::countr_zero(mask);
        const int lines = std::countr_one(mask >> first);
        runs[count++] = {first, lines};
        if (first + lines >= static_cast<int>(kReachLines)) break;
        mask &= ~(((uint64_t{1} << lines) - 1) << first);
    }
    while (count > kReachRuns) {
        size_t closest = 0;
        for (size_t r = 1; r + 1 < count; ++r) {
            const int gap = runs[r + 1].first - (runs[r].first + runs[r].lines);
            if (gap < runs[closest + 1].first - (runs[closest].first + runs[closest].lines))
                closest = r;
        }
        runs[closest].lines =
            runs[closest + 1].first + runs[closest + 1].lines - runs[closest].first;
        std::copy(runs + closest + 2, runs + count, runs + closest + 1);
        --count;
    }
    e.reach = base;
    for (size_t r = 0; r < count; ++r) {
        e.runFirst[r] = static_cast<uint8_t>(runs[r].first);
        e.runLines[r] = static_cast<uint8_t>(runs[r].lines);
    }
}

void ActionManager::keepIfStepping(Slot& slot) {
    if (updating_ && stepping_ && slot.action.get() == stepping_)
        steppingKept_ = std::move(slot.action);
}

void ActionManager::stopAndClear(size_t at, Slot& slot) {
    Ptr<Action> a = slot.action;  // keep alive through stop()
    keepIfStepping(slot);
    slot.action.reset();
    cleared_.push_back(at);
    if (a && a->isRunning()) a->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const size_t i = find(target);
    if (i == kNone) return;
    Element& e = elements_[i];
    // Stopping may run code that touches this element again; take the list first.
    Slots taken;
    taken.swap(e.slots);
    e.removed = true;
    ++removedCount_;
    index_.erase(target);
    for (auto& s : taken)
        if (s.action && s.action->isRunning()) s.action->stop();
    for (auto& s : taken)
        keepIfStepping(s);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // By position: a stop() may add a target and so move the list.
    auto removeFrom = [&](size_t i) {
        for (auto& slot : elements_[i].slots) {
            if (slot.action.get() == action) {
                stopAndClear(i, slot);
                return true;
            }
        }
        return false;
    };
    // The manager started it on its original target, so look there first.
    const size_t owner = find(action->getOriginalTarget());
    if (owner != kNone && removeFrom(owner)) return;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i].removed && i != owner && removeFrom(i)) return;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    const size_t at = find(target);
    if (at == kNone) return;
    for (auto& slot : elements_[at].slots) {
        if (slot.action && slot.action->getTag() == tag) {
            stopAndClear(at, slot);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    const size_t at = find(target);
    if (at == kNone) return;
    // Index loops: a stop() may run more actions on this target or on a new one.
    for (size_t i = 0; i < elements_[at].slots.size() && !elements_[at].removed; ++i) {
        Slot& slot = elements_[at].slots[i];
        if (slot.action && slot.action->getTag() == tag) stopAndClear(at, slot);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = element(target);
    if (!e) return nullptr;
    for (const auto& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = element(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const Element* e = element(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->slots.begin(), e->slots.end(),
                      [tag](const Slot& s) { return s.action && s.action->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = element(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = element(target)) e->paused = false;
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(std::count_if(index_.begin(), index_.end(), [&](const auto& entry) {
        const auto& slots = elements_[entry.second].slots;
        return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.action; });
    }));
}

inline void ActionManager::fetchAhead(size_t i, size_t count) const {
    // Two stages: the target and its list of actions first, the actions' own memory (read
    // from that list) when the walk has come nearer.
    if (i + 2 * kAhead < count) {
        const Element& far = elements_[i + 2 * kAhead];
        if (!far.removed) {  // a removed target may be gone already
            fetchLines(far.target, sizeof(Node));
            fetch(reinterpret_cast<uintptr_t>(far.slots.data()));
        }
    }
    if (i + kAhead < count) {
        const Element& near = elements_[i + kAhead];
        if (!near.removed) {
            for (size_t r = 0; r < kReachRuns && near.runLines[r] != 0; ++r)
                fetchReach(near.reach + near.runFirst[r] * kLine, near.runLines[r]);
        }
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    const uint64_t serial = ++updateSerial_;
    const size_t elementCount = elements_.size();  // targets added during the step wait
    for (size_t i = 0; i < elementCount; ++i) {
        fetchAhead(i, elementCount);
        const Element* e = &elements_[i];
        if (e->removed || e->paused) continue;
        Ptr<Node> keepTarget(e->target);  // a callback may remove the target
        const uint64_t footprints = ActionFootprint::changes();
        // The element is looked up afresh after every step: a callback may add a target,
        // which moves the list.
        for (size_t k = 0; k < e->slots.size(); ++k) {
            const Slot& slot = e->slots[k];
            Action* a = slot.action.get();
            // A slot added during this update waits for the next frame.
            if (!a || slot.addedIn == serial || !a->isRunning()) continue;
            stepping_ = a;
            a->step(dt);
            e = &elements_[i];
            if (e->removed) {
                stepping_ = nullptr;
                steppingKept_.reset();
                break;
            }
            // The step may have stopped or removed this very action.
            Slot& after = elements_[i].slots[k];
            if (after.action.get() == a && a->isDone()) {
                Ptr<Action> done = std::move(after.action);
                cleared_.push_back(i);
                if (a->isRunning()) a->stop();
            }
            stepping_ = nullptr;
            if (steppingKept_) steppingKept_.reset();
            if (e->paused) break;
        }
        // A step went on to touch other actions (a sequence reached its next step).
        if (ActionFootprint::changes() != footprints && !elements_[i].removed) gatherReach(i);
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (size_t at : cleared_) {
        Element& e = elements_[at];
        if (e.removed) continue;
        std::erase_if(e.slots, [](const Slot& s) { return !s.action; });
        if (e.slots.empty()) {
            e.removed = true;
            ++removedCount_;
            index_.erase(e.target);
        } else {
            gatherReach(at);
        }
    }
    cleared_.clear();
    // Removed targets are skipped by the walk until they make up a quarter of the list, so a
    // frame in which a few nodes finish does not move the whole list and renumber the index.
    if (removedCount_ == 0 || removedCount_ * 4 < elements_.size()) return;
    std::erase_if(elements_, [](const Element& e) { return e.removed; });
    removedCount_ = 0;
    for (size_t i = 0; i < elements_.size(); ++i)
        index_[elements_[i].target] = i;
}

}  // namespace engine
