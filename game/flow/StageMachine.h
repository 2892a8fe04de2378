// A scene's progress as a typed stage machine, and its table of stages.
//
// A scene names its stages in an enum, keeps one StageMachine, and writes a table with one
// row per stage: the stage, what it waits for, the touch rule that answers it and the stage
// that follows. A touch that begins goes to the rule of the stage the scene is in, and to no
// other.
//
//   enum Stage : int { kDig, kChoose, kSoil, kDone };
//   flow::StageMachine<Stage> stage;                       // starts at the enum's 0
//   constexpr flow::StageRow<Garden, Stage> kStages[] = {
//       {kDig, "a tap on the shovel", &Garden::beganDig, kChoose},
//       {kChoose, "a card dropped on the pit", &Garden::beganCard, kSoil},
//       {kSoil, "the soil pushed back", &Garden::beganSoil, kDone},
//   };
//   bool Garden::onTouchesBegan(...) { flow::beganInStage(*this, stage, kStages); ... }
//   // a rule, when its gesture completes the stage:
//   stage.enter(kSoil);
//
// The machine reads as its stage (`stage == kSoil`, `stage >= kChoose`), but it changes only
// through enter(), so every change of stage is one visible call. A stage with no row (the
// plant growing on its own) takes no touch.
#pragma once

#include <functional>
#include <span>

namespace flow {

template <class Stage>
class StageMachine {
  public:
    StageMachine() = default;
    explicit StageMachine(Stage first) : stage_(first) {}
    StageMachine(const StageMachine&) = delete;
    StageMachine& operator=(const StageMachine&) = delete;

    /// The stage the scene is in.
    Stage current() const { return stage_; }
    operator Stage() const { return stage_; }
    friend bool operator==(const StageMachine& m, Stage s) { return m.stage_ == s; }

    /// Moves to `next` and tells the observer (when there is one).
    void enter(Stage next) {
        const Stage from = stage_;
        stage_ = next;
        if (observer_) observer_(from, next);
    }

    /// Told of every change of stage, after it (tests, diagnostics); one observer at a time.
    void observe(std::function<void(Stage from, Stage to)> observer) {
        observer_ = std::move(observer);
    }

  private:
    Stage stage_{};
    std::function<void(Stage, Stage)> observer_;
};

/// One stage of a scene: what it waits for, the rule that answers a touch begun in it (true
/// when the rule took the touch), and the stage its completion leads to.
template <class Scene, class Stage>
struct StageRow {
    Stage stage;
    const char* waitsFor;
    bool (Scene::*began)();
    Stage next;
};

/// The row of `stage` in `table`, or null when the stage has none.
template <class Scene, class Stage>
const StageRow<Scene, Stage>* rowOf(std::span<const StageRow<Scene, Stage>> table, Stage stage) {
    for (const auto& row : table)
        if (row.stage == stage) return &row;
    return nullptr;
}

/// Runs the touch rule of the stage `machine` is in; false when the stage has no row or its
/// rule did not take the touch.
template <class Scene, class Stage, size_t N>
bool beganInStage(Scene& scene, const StageMachine<Stage>& machine,
                  const StageRow<Scene, Stage> (&table)[N]) {
    const auto* row = rowOf(std::span<const StageRow<Scene, Stage>>(table), machine.current());
    return row && row->began && (scene.*(row->began))();
}

/// Moves `machine` to the stage its current row names as next (nothing without a row).
template <class Scene, class Stage, size_t N>
void advance(StageMachine<Stage>& machine, const StageRow<Scene, Stage> (&table)[N]) {
    if (const auto* row = rowOf(std::span<const StageRow<Scene, Stage>>(table), machine.current()))
        machine.enter(row->next);
}

}  // namespace flow
