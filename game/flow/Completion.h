// The end of a level: the level-complete burst, the view marked visited, the settings panel's
// menu control pulsing. Once.
//
//   flow::Completion completion{*this};           // a scene layer with its particle layer
//                                                 // and settings panel added
//   if (completion.finish({.view = 1, .burstDelay = 0.2f, .flush = true})) {
//       lines.say(9, flow::after(0.5f));          // the scene's own closing steps
//   }
//   if (completion.finished()) return;            // later rules
//
// finish() does its three steps in this order: the burst (ParticleSetup's level-complete
// burst, top centre, after burstDelay), the view's visited flag ("IsView_Enable_%d", flushed
// when asked), the pulse (ScaleInOutEffect on the menu control). A second call does nothing
// and returns false, so "the first time only" rules need no flag of their own.
//
// markViewVisited() is the one place the flag is written, for scenes that store it apart from
// the rest of the ending.
#pragma once

class SceneLayer;

namespace flow {

/// Stores true under the view's visited flag, and flushes the store when asked.
void markViewVisited(int view, bool flush);

class Completion {
  public:
    struct Finish {
        int view = 0;           ///< the view whose flag is stored; 0 stores none
        float burstDelay = 0;   ///< seconds before the level-complete burst; below 0, none
        bool flush = false;     ///< flush the store after writing the flag
        bool pulseMenu = true;  ///< the settings panel's menu control pulses
    };

    /// `scene` must outlive this object (the scene owns it).
    explicit Completion(SceneLayer& scene) : scene_(scene) {}

    /// The first call ends the level (burst, flag, pulse) and returns true; later calls do
    /// nothing and return false.
    bool finish(const Finish& finish);
    bool finished() const { return finished_; }

  private:
    SceneLayer& scene_;
    bool finished_ = false;
};

}  // namespace flow
