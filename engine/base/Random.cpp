/*
 * Produces random numbers from a four-word state, with a queue of preset values in front of it.
 * The public draws go through random32(), which falls back to next() once the queue is empty.
 */
#include "engine/base/Random.h"

namespace engine {
namespace {

struct State {
    // Non-zero start values, so draws made before any seed() also repeat from run to run.
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
    std::deque<uint32_t> queued;
};

// The game runs on one thread; the state is process-wide like the generator it replaces.
State& state() {
    static State st;
    return st;
}

// k must lie between 1 and 31, as a shift by 32 is undefined; the callers pass 7 and 11.
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seedValue) {
    State& st = state();
    uint64_t x = seedValue;
    // Each call advances x, so a and b differ though they come from one seed.
    uint64_t a = splitmix64(x);
    uint64_t b = splitmix64(x);
    st.s[0] = static_cast<uint32_t>(a);
    st.s[1] = static_cast<uint32_t>(a >> 32);
    st.s[2] = static_cast<uint32_t>(b);
    st.s[3] = static_cast<uint32_t>(b >> 32);
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;  // all-zero state is stuck
    st.queued.clear();
}

uint32_t Random::next() {
    uint32_t* s = state().s;
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the order of these steps defines the sequence.
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

uint32_t Random::random32() {
    State& st = state();
    // A queued draw leaves the generator's state where it was.
    if (!st.queued.empty()) {
        uint32_t v = st.queued.front();
        st.queued.pop_front();
        return v;
    }
    return next();
}

uint32_t Random::randomModulo(uint32_t n) {
    // With n == 0 nothing is drawn, so a queued value stays for the next call.
    return n == 0 ? 0 : random32() % n;
}
uint32_t Random::randomMask(uint32_t mask) {
    return random32() & mask;
}
double Random::unit() {
    // Dividing by the largest 32-bit value makes 1.0 reachable.
    return static_cast<double>(random32()) / 4294967295.0;
}
float Random::minusOneToOne() {
    return static_cast<float>(unit() * 2.0 - 1.0);
}
void Random::queue(uint32_t value) {
    state().queued.push_back(value);
}
void Random::clearQueue() {
    state().queued.clear();
}
size_t Random::queuedCount() {
    return state().queued.size();
}

}  // namespace engine
