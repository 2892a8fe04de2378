// The one random generator of the engine and the game.
//
// Every random number comes from here, so a run is repeatable from its seed. Tests can queue
// exact values: queued values are returned by random32() before the generator is consulted,
// and the helpers below draw through random32(), so queuing 7 makes randomModulo(4) give 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

class Random {
  public:
    /// Re-seeds the generator (xoshiro128**) and drops any queued values.
    static void seed(uint64_t seedValue);
    /// The next 32-bit value: a queued one if any, else from the generator.
    static uint32_t random32();
    /// random32() % n; n == 0 gives 0.
    static uint32_t randomModulo(uint32_t n);
    /// random32() & mask.
    static uint32_t randomMask(uint32_t mask);
    /// A value in [0, 1]: random32() / 4294967295.
    static double unit();
    /// A value in [-1, 1]: 2 * unit() - 1 (particle variances).
    static float minusOneToOne();
    /// Queues exact values for the next draws (tests).
    static void queue(uint32_t value);
    static void clearQueue();
    static size_t queuedCount();

  private:
    static uint32_t next();
};

}  // namespace engine
