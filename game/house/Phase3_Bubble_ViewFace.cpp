// Bubbles: the character's idle life and the quiet-time counter.
//
// Every 3.5 s the face plays an idle expression (happy ones, or sad ones once the child has
// left the scene alone for 30 s) and goes back to its resting loop 2.5 s later. While it reacts
// to a dip ("Oh") the happy expressions wait for the wand to rest.
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/flow/Timers.h"
#include "game/house/Phase3_Bubble_View.h"

using namespace engine;
using namespace bubbleview;

namespace {

using Scene = Phase3_Bubble_View;
constexpr flow::Timer<Scene> kRest{"idle_Animation", &Scene::idle_Animation};
constexpr flow::Timer<Scene> kQuiet{"user_Did_Not_Touch_Since_Long_Time",
                                    &Scene::user_Did_Not_Touch_Since_Long_Time};

}  // namespace

void Phase3_Bubble_View::random_Animation() {
    const char* expression = nullptr;
    if (isSad) {
        const uint32_t r = Random::randomModulo(static_cast<uint32_t>(kSadExpressions.size()));
        moodChoice = static_cast<int>(r) + 1;
        expression = kSadExpressions[r];
    } else {
        if (moodChoice == kDipMood) return;
        const uint32_t r = Random::randomMask(static_cast<uint32_t>(kHappyExpressions.size() - 1));
        moodChoice = static_cast<int>(r) + 1;
        expression = kHappyExpressions[r];
    }
    face->addAnimation(kFaceTrack, expression, false, 0);
    flow::restartOnce(*this, kRest, kBackToRest);
}

void Phase3_Bubble_View::idle_Animation() {
    face->setAnimation(kFaceTrack, isSad ? kRestingSad : kRestingNormal, false);
}

void Phase3_Bubble_View::user_Did_Not_Touch_Since_Long_Time() {
    if (!noTouchSeconds.tick()) return;
    isSad = true;
    indication_For_Bubble_Stick();
    flow::cancel(*this, kQuiet);
    noTouchSeconds.reset();
}
