// Quiet time counted in ticks: a mood (the sad face, a reminder) once a scene has gone so many
// ticks without the child.
//
//   flow::IdleMood sadTicks{35};                        // the sad face after 35 quiet seconds
//   void Scene::Sad_Expressopn() {                      // the scene's 1 s timer
//       if (sadTicks.tick()) turnSad();
//   }
//   // every touch: sadTicks.reset();
//
// The scene keeps its own timer (its name is usually the scene's callback), so pausing,
// cancelling and restarting it stay where the scene says; IdleMood only counts. It reads as
// its count (`sadTicks == 0`).
#pragma once

#include <ostream>

namespace flow {

class IdleMood {
  public:
    constexpr explicit IdleMood(int quietTicks) : due_(quietTicks) {}

    /// One quiet tick; true on the tick that brings the count to the mood's (once, until
    /// reset()).
    constexpr bool tick() { return ++ticks_ == due_; }
    /// The child did something: counting starts again.
    constexpr void reset() { ticks_ = 0; }

    constexpr int ticks() const { return ticks_; }
    constexpr int due() const { return due_; }
    friend constexpr bool operator==(const IdleMood& m, int ticks) { return m.ticks_ == ticks; }
    friend std::ostream& operator<<(std::ostream& out, const IdleMood& m) {
        return out << m.ticks_;
    }

  private:
    int due_;
    int ticks_ = 0;
};

}  // namespace flow
