/*
 * Builds each wobble as one sequence and hands it to the node, so a call returns before the motion
 * has played. The targets are absolute scales, so the size the node had before the call is not
 * restored. A null node is ignored.
 */
#include "game/toolkit/MyEffect.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/scene/Node.h"
#include "game/app/ScreenFit.h"

using engine::DelayTime;
using engine::ScaleTo;
using engine::Sequence;

// With t = 0.1 the motion lasts 0.5 s after the delay: two scalings, a hop of 0.2 s, and the
// settling. The hop moves by (0, 0), so the node lands where it took off.
void MyEffect::BouncingJelly(engine::Node* sprite, float t, float delay) {
    if (!sprite) return;
    const FitFactors f = currentFitFactors();
    sprite->runAction(Sequence::create(
        DelayTime::create(delay), ScaleTo::create(t, 1.2f * f.fx, 0.9f * f.fy),
        ScaleTo::create(t, 0.85f * f.fx, f.fy), engine::JumpBy::create(2 * t, {0, 0}, 25 * f.fy, 1),
        ScaleTo::create(t, f.fx, f.fy)));
}

void MyEffect::ShakingJelly(engine::Node* sprite, float t, float delay) {
    if (!sprite) return;
    const FitFactors f = currentFitFactors();
    const float m = f.mean();
    sprite->runAction(Sequence::create(
        DelayTime::create(delay), ScaleTo::create(t, 1.2f * m),
        ScaleTo::create(t, f.fx, 1.2f * f.fy), ScaleTo::create(t, 1.2f * f.fx, f.fy),
        ScaleTo::create(t, f.fx, 1.2f * f.fy), ScaleTo::create(t, m)));
}

void MyEffect::SimpleJelly(engine::Node* sprite, float t, float) {
    if (!sprite) return;
    sprite->runAction(Sequence::create(ScaleTo::create(t, 1.2f), ScaleTo::create(t, 1.0f, 1.2f),
                                       ScaleTo::create(t, 1.2f, 1.0f),
                                       ScaleTo::create(t, 1.0f, 1.2f), ScaleTo::create(t, 1.0f)));
}
