// The headless test harness: a fresh director per test, fixed 1/60 s frames.
#pragma once

#include <cmath>

#include "engine/base/Random.h"
#include "engine/core/Director.h"

namespace testing_support {

class Harness {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    Harness() {
        engine::Director::reset();
        engine::Random::seed(1);
    }
    ~Harness() {
        engine::Director::reset();
        engine::Random::clearQueue();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director& director() { return engine::Director::instance(); }

    /// Steps whole 1/60 s frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().step(kFrame);
    }
};

}  // namespace testing_support
