// The character's own life: blinking, cheerful expressions, the sad mood after a quiet spell,
// and the pose every touch resets.
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"

using namespace engine;
using namespace garden;

// Runs the character's moods on a single animation track: timers trigger blinks and expressions,
// counted quiet ticks lead to the sad loop, and a touch undoes it. restPose replaces what is
// playing, while queueOnce appends and so waits its turn. The shared sadTicks count tells the
// blink which face to return to.
void Phase1_View1::restPose(const char* loop) {
    character->clearTracks();
    character->setAnimation(kTrack, loop, true);
}

void Phase1_View1::queueOnce(const char* expression, const char* then) {
    character->addAnimation(kTrack, expression, false);
    character->addAnimation(kTrack, then, true);
}

void Phase1_View1::Character_Normal_EyeBlink() {
    character->clearTracks();
    // A sad character blinks sadly: the blink must not clear the sad face it is queued for.
    if (sadTicks.reached()) {
        character->setAnimation(kTrack, kSadStart, false);
        character->addAnimation(kTrack, kSadLoop, true);
        return;
    }
    character->setAnimation(kTrack, kBlink, false);
    character->addAnimation(kTrack, kRest, true);
}

void Phase1_View1::Idle_Mode_Expression() {
    if (narration.isThinking) {
        queueOnce(kSpeakingPose, kRest);
        return;
    }
    if (const char* expression = cheerfulExpression(Random::randomModulo(kCheerfulDraws), stage))
        queueOnce(expression, kRest);
}

void Phase1_View1::Sad_Expressopn() {
    // Until the count is reached a tick changes nothing. After that the cheerful timer has to go,
    // or its expressions would break into the sad loop.
    if (!sadTicks.tick()) return;
    flow::cancel(*this, timers::kIdleExpression);
    queueOnce(kSadStart, kSadLoop);
    flow::every(*this, timers::kSadMode, timers::kSadLookEvery);
}

void Phase1_View1::Sad_Mode_Expressopn() {
    queueOnce(kSadLooks[Random::randomModulo(kSadLooks.size())], kSadRest);
}

void Phase1_View1::resetCharacterOnTouch() {
    sadTicks.reset();
    flow::cancel(*this, timers::kSadMode);
    flow::cancel(*this, timers::kSad);
    flow::every(*this, timers::kIdleExpression, timers::kExpressionEvery);
    restPose(stage >= kStageFlowers ? kRest : kRestAfterTouch);
    flow::every(*this, timers::kEyeBlink, timers::kBlinkEvery);
    // Comes last because thinkingPose cancels the two timers armed above; armed afterwards, they
    // would disturb the thought.
    if (flow::contains(character, touchPoint) && narration.canThink()) Thinking_Vocal();
}
