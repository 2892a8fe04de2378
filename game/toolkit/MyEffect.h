// MyEffect: the squash-and-stretch ("jelly") effects for sprites.
//
//   MyEffect::BouncingJelly(icon, 0.1f, 0);   // squash, stretch, a hop, settle at (fx, fy)
//   MyEffect::ShakingJelly(item, 0.1f, 0);    // wobble, settle at m
//   MyEffect::SimpleJelly(bale, 0.1f, 0);     // wobble in plain scales, settle at 1.0
//
// Each runs one action on the sprite and returns; `t` is the length of one step in seconds.
#pragma once

namespace engine {
class Node;
}

class MyEffect {
  public:
    /// Waits `delay`; scales to (1.2·fx, 0.9·fy), then (0.85·fx, fy), each in t; one jump in
    /// place 25·fy high in 2·t; scales to (fx, fy) in t.
    static void BouncingJelly(engine::Node* sprite, float t, float delay);
    /// Waits `delay`; scales to 1.2·m, (fx, 1.2·fy), (1.2·fx, fy), (fx, 1.2·fy), then m, each
    /// in t.
    static void ShakingJelly(engine::Node* sprite, float t, float delay);
    /// No wait; scales to 1.2, (1.0, 1.2), (1.2, 1.0), (1.0, 1.2), then 1.0, each in t: plain
    /// values, not fitted. The third argument is not used.
    static void SimpleJelly(engine::Node* sprite, float t, float ignored);
};
