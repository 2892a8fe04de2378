// The water cycle's narration (the eleven lines, the idle reminder, the thoughts), the
// painter's moods and the frogs.
//
// Lines, reminders and thoughts all play on the music channel, so each one cuts what played
// before; only Hide_Label and Unschedule_Vocal_Rpeat bring "music.mp3" back. Every timer that
// "starts now" is restarted (unscheduled first): the engine keeps a pending timer's countdown
// when the same key is scheduled again, and a line must not inherit the close time of the one
// before it.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Layer.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/lessons/Water_Cycle_View.h"
#include "game/lessons/Water_Cycle_ViewTimers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ImageChange.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace water;
using namespace water::timers;

namespace {

// The playing track is stopped before the new file starts, so a line, a reminder, a thought and
// the background music replace one another here and never overlap. loop is true for kMusic and
// false for speech; speech therefore ends by itself, and silence follows until some method asks
// for kMusic again.
void playOnMusicChannel(const std::string& file, bool loop) {
    auto& audio = AudioEngine::instance();
    audio.stopMusic();
    audio.playMusic(file, loop);
}

}  // namespace

// ---- The painter ------------------------------------------------------------------------------

void Water_Cycle_View::createCharacter() {
    // addChild takes the skeleton into the scene tree; painter is a plain pointer for later
    // animation calls and relies on the child staying attached. The resting pose is set directly
    // on kTrack, while random_Animation queues its moods behind whatever that track is playing.
    auto skeleton = SkeletonNode::createWithFile(kPainterJson, kPainterAtlas, 1);
    skeleton->setDebugBonesEnabled(false);
    skeleton->setTimeScale(1);
    skeleton->setScale(kPainterScale * fit.fx, kPainterScale * fit.fy);
    skeleton->setPosition(at(kPainterAt));
    skeleton->setAnimation(kTrack, kRest, true);
    addChild(skeleton);
    painter = skeleton.get();

    flow::every(*this, kRandomAnimation, kMoodEvery, kMoodEvery);
    startMoodTimer();
    // Each sparkle system is added in a stopped state, and particle_reset starts it later. If one
    // cannot be created its slot is left alone and the loop goes on, which is why particle_reset
    // tests each pointer before using it.
    for (size_t i = 0; i < sparkles.size(); ++i) {
        auto system = ParticleSystem::create(kSparkles[i]);
        if (!system) continue;
        system->setScale(fit.fx, fit.fy);
        system->setPosition(at(kSparklesAt));
        addChild(system);
        system->stopSystem();
        sparkles[i] = system.get();
    }
    flow::every(*this, kParticleReset, kSparklesEvery);
}

void Water_Cycle_View::particle_reset() {
    // The layer's scale serves as the sign that the dialog box is open: Show_Label sets it to 1,
    // so the sparkles are not restarted while someone is speaking or the box is still closing.
    if (narrationLayer->getScaleX() >= 1) return;
    for (ParticleSystem* s : sparkles)
        if (s) s->resetSystem();
}

// Counts seconds without a touch. onTouchesBegan cancels this timer and onTouchesEnded starts it
// again, so a finger held down never adds to the count that makes the painter sad.
void Water_Cycle_View::startMoodTimer() {
    flow::restartEvery(*this, kNoTouch, 1);
}

void Water_Cycle_View::user_Did_Not_Touch_Since_Long_Time() {
    if (!noTouchSeconds.tick()) return;
    isSad = true;
    flow::cancel(*this, kNoTouch);
    noTouchSeconds.reset();
}

void Water_Cycle_View::queueMood(const char* name, bool loop) {
    painter->addAnimation(kTrack, name, loop);
}

void Water_Cycle_View::idle_Animation() {
    if (holdsUmbrella) return;
    painter->setAnimation(kTrack, isSad ? kSadRest : kBlink, false);
}

// Picks the next mood by priority: umbrella in hand, then sadness, then a thought being spoken,
// and only then a free draw. Moods are queued on the track, and idleLater arranges the return to
// rest after kMoodBack, which also ends the looped speaking pose.
void Water_Cycle_View::random_Animation() {
    auto idleLater = [this] { flow::once(*this, kIdleAnimation, kMoodBack); };
    if (holdsUmbrella) {
        queueMood(kUmbrellaRainPose, false);
        moodChoice = 1;
        idleLater();
        return;
    }
    if (isSad) {
        const uint32_t r = Random::randomModulo(kSadLooks.size());
        // moodChoice counts from 1 while the table counts from 0: a draw of 0 plays kSadLooks[0]
        // and stores 1. The free draw below follows the same rule, hence its c - 1 when indexing
        // kMoods.
        moodChoice = static_cast<int>(r) + 1;
        queueMood(kSadLooks[r], false);
        idleLater();
        return;
    }
    const int c = static_cast<int>(Random::randomMask(7)) + 1;
    moodChoice = c;
    if (isThinkingVoice) {
        queueMood(kSpeak, true);
        idleLater();
        return;
    }
    if (lineNumber <= 1) {
        queueMood(kPainting, false);
        idleLater();
    }
    if (c >= kFirstPaintingMood) {
        // The boat goes through frames 2 to 8, one coat per painting mood, then stays.
        const int before = boatStage++;
        if (before >= kBoatLastStage) return;
        boat->runAction(
            ImageChange::create(getFormatedString(kBoatFormat, boatStage), kBoatPaintDelay));
    }
    queueMood(kMoods[static_cast<size_t>(c - 1)], false);
    idleLater();
}

void Water_Cycle_View::Popup_action() {
    logLine("popup call");
}

// ---- Frogs ----------------------------------------------------------------------------------

void Water_Cycle_View::frog_Anim() {
    const float fx = fit.fx, fy = fit.fy;
    for (Sprite* frog : frogs) {
        frog->stopAllActions();
        frog->setScale(fx, fy);
        frog->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(kFrogBreath, fx, fy),
            ScaleTo::create(kFrogBreath, kFrogBreathLow * fx, kFrogBreathLow * fy))));
    }
}

bool Water_Cycle_View::tapFrog() {
    const float fx = fit.fx, fy = fit.fy;
    // Only a frog that is out and breathing answers.
    const int k = flow::firstUnder(frogs, touchPoint, [&](int i) {
        return frogs[static_cast<size_t>(i)]->getScaleY() <= kFrogBreathLow * fy;
    });
    if (k < 0) return false;
    Sprite* frog = frogs[static_cast<size_t>(k)];
    playEffectOnce(kFrogSound);
    // The endless breathing has to stop first, or it would go on changing the scale during the
    // duck. The height goes to 0, holds, and returns to fy; the restarted kFrogAnim timer means a
    // further tap pushes the return to breathing back.
    frog->stopAllActions();
    frog->setScale(fx, fy);
    frog->runAction(Sequence::create(ScaleTo::create(kFrogDuck, fx, 0),
                                     DelayTime::create(kFrogDuckHold),
                                     ScaleTo::create(kFrogDuck, fx, fy)));
    flow::restartOnce(*this, kFrogAnim, kFrogRestart);
    return true;
}

// ---- Lines ----------------------------------------------------------------------------------

void Water_Cycle_View::speakLine(int n) {
    // Only one request is kept: a second one arriving during the same line replaces the first.
    // Hide_Label hands it on when the line closes, and 0 in pendingLine means nobody is waiting.
    if (isNarrating) {
        // A line asked for while another speaks follows it, so the lesson cannot stall.
        pendingLine = n;
        return;
    }
    lineNumber = n - 1;
    Vocal_Text();
}

// Speaks the next line. The row is looked up before anything changes, so past the last line the
// call leaves the box, the music and lineNumber untouched. isNarrating stays true until
// Hide_Label, which the restarted kHideLabel timer brings on after the line's own seconds.
void Water_Cycle_View::Vocal_Text() {
    if (isNarrating) {
        pendingLine = lineNumber + 1;
        return;
    }
    const Line* line = lineAt(lineNumber + 1);
    if (!line) return;
    ++lineNumber;
    Show_Label();
    isNarrating = true;
    narrationLabel->setString(ZuvMultiLanguageText(getFormatedString(kLineTextFormat, lineNumber)));
    playOnMusicChannel(getFormatedString(kLineAudioFormat, lineNumber), false);
    placeBox(line->high);
    startLineWork(lineNumber);
    flow::restartOnce(*this, kHideLabel, line->seconds);
}

void Water_Cycle_View::placeBox(bool high) {
    dialogBox->setPosition(at(high ? kBoxHigh : kBoxLow));
    narrationLabel->setPosition(at(high ? kLabelHigh : kLabelLow));
}

void Water_Cycle_View::startLineWork(int n) {
    switch (lineAt(n)->start) {
        case LineStart::None:
            break;
        case LineStart::SunPulse: {
            // The current scale is read once and used as the low point of the pulse, so the sun
            // swells from the size it has now and returns to exactly that size each round.
            const float rest = sun->getScaleX();
            sun->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(kSunPulseStep, rest + kSunPulse * mean()),
                ScaleTo::create(kSunPulseStep, rest), DelayTime::create(kSunPulseRest))));
            flow::restartOnce(*this, kSunEnable, kSunEnableAfter);
            break;
        }
        case LineStart::TouchOn:
            setTouchOn();
            break;
        case LineStart::SwipeStep:
            step.enter(Step::kSwipe);
            break;
        case LineStart::UmbrellaPulse:
            fifteenStepRepeat();
            break;
        case LineStart::CloudStep:
            step.enter(Step::kTapClouds);
            break;
        case LineStart::HidePanel:
            getSettingPanal()->hideSettingPanal();
            break;
    }
}

// Opens the box at once. Both stopAllActions calls matter: a closing animation from closeBox may
// still be running and would shrink the box again after the scales are set here.
void Water_Cycle_View::Show_Label() {
    idleSeconds.reset();
    flow::cancel(*this, kIdleMode);
    // The box now belongs to this line: a reminder's close must not shut it early.
    flow::cancel(*this, kHideLabelRepeat);
    narrationLayer->stopAllActions();
    dialogBox->stopAllActions();
    narrationLayer->setScale(1);
    dialogBox->setScale(fit.fx, fit.fy);
    // The order counts: Thinking_Vocal_Stop clears isTalking, so the flag can be raised only after
    // it. Swapped, the painter would seem silent during a line, and only the layer's scale would
    // hold off a tap on him.
    Thinking_Vocal_Stop();
    isTalking = true;
}

// The layer keeps its scale for kBoxClose seconds while the box shrinks inside it, then drops to 0
// in a single step. Shrinking the layer straight away would hide the closing movement.
void Water_Cycle_View::closeBox() {
    narrationLayer->stopAllActions();
    narrationLayer->runAction(
        Sequence::create(DelayTime::create(kBoxClose), ScaleTo::create(0, 0)));
    narrationLabel->setString("");
    dialogBox->stopAllActions();
    dialogBox->runAction(ScaleTo::create(kBoxClose, 0, kBoxClosedY * fit.fy));
}

void Water_Cycle_View::Hide_Label() {
    playOnMusicChannel(kMusic, true);
    closeBox();
    isTalking = false;
    // Cleared before any follow-up is arranged, because speakLine and Vocal_Text merely park a
    // request while this flag is set.
    isNarrating = false;
    endLineWork(lineNumber);
    restartIdleMode();
    if (pendingLine != 0) {
        lines.say(pendingLine, flow::after(kAfterLine));
        pendingLine = 0;
    }
}

void Water_Cycle_View::endLineWork(int n) {
    // The row is used without a null test. That holds because Hide_Label passes lineNumber, which
    // Vocal_Text raises only after finding the row, and no request changes it while the line is
    // being spoken.
    const Line* line = lineAt(n);
    switch (line->end) {
        case LineEnd::NextLine:
            lines.say(n + 1, flow::after(line->endDelay));
            break;
        case LineEnd::Wait:
            break;
        case LineEnd::TouchOffNextLine:
            setTouchOff();
            lines.say(n + 1, flow::after(line->endDelay));
            break;
        case LineEnd::TouchOn:
            setTouchOn();
            break;
        case LineEnd::RainStops:
            flow::once(*this, kNinteenStep, line->endDelay);
            break;
        case LineEnd::WipeStarts:
            flow::once(*this, kTwentyStep, line->endDelay);
            break;
        case LineEnd::LessonEnd:
            completeLesson();
            break;
    }
}

void Water_Cycle_View::completeLesson() {
    // Nothing is stored: the water cycle is the last tile of its bunch and starts afresh.
    getSettingPanal()->showSettingPanal();
    completion.finish({.view = 0, .burstDelay = 0});
}

// ---- The reminder -----------------------------------------------------------------------------

void Water_Cycle_View::restartIdleMode() {
    idleSeconds.reset();
    flow::restartEvery(*this, kIdleMode, 1);
}

void Water_Cycle_View::stopReminder() {
    idleSeconds.reset();
    flow::cancel(*this, kIdleMode);
}

void Water_Cycle_View::Idle_Mode() {
    if (!idleSeconds.tick()) return;
    Vocal_Repeat();
    flow::cancel(*this, kIdleMode);
    idleSeconds.reset();
}

// Replays the current line's text and sound without touching lineNumber, isNarrating or the line's
// start work. The step is therefore not entered again, and a real line may cut in at any moment;
// Show_Label then cancels this reminder's close.
void Water_Cycle_View::Vocal_Repeat() {
    if (blockReminder) return;
    const Line* line = lineAt(lineNumber);
    if (!line || !line->reminder) return;
    Show_Label();
    narrationLabel->setString(ZuvMultiLanguageText(getFormatedString(kLineTextFormat, lineNumber)));
    getFormatedString(kLineAudioFormat, lineNumber, reminderAudio);
    playOnMusicChannel(reminderAudio, false);
    flow::restartOnce(*this, kHideLabelRepeat, line->seconds);
}

void Water_Cycle_View::Hide_Label_Repeat() {
    closeBox();
    isTalking = false;
    restartIdleMode();
}

// Restores the music and shuts the box but leaves the idle count off, unlike Hide_Label_Repeat.
// endWipe and endClouds call stopReminder first, so no reminder is being counted down while the
// lesson moves on.
void Water_Cycle_View::Unschedule_Vocal_Rpeat() {
    playOnMusicChannel(kMusic, true);
    closeBox();
    isTalking = false;
}

// ---- Thoughts ---------------------------------------------------------------------------------

bool Water_Cycle_View::tapCharacter() {
    if (!flow::contains(painter, touchPoint)) return false;
    // isTalking falls as soon as the box begins to close, but the layer stays at full scale until
    // closeBox has finished. Testing the scale too keeps a thought from opening over a box that is
    // still shrinking.
    if (isTalking || narrationLayer->getScaleX() >= 0.9f) return false;
    Thinking_Vocal();
    return true;
}

void Water_Cycle_View::Thinking_Vocal() {
    if (blockThinking) return;
    isThinkingVoice = true;
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(kThoughtOpen, 1));
    isTalking = true;
    // One draw selects the text, the sound and the duration, so the three stay matched. A draw of
    // 0 gives thought 1 and kThoughtSeconds[0]; isTalking, already set, turns away further taps on
    // the painter meanwhile.
    const uint32_t drawn = Random::randomModulo(kThoughtSeconds.size());
    thoughtNumber = static_cast<int>(drawn) + 1;
    thinkingLabel->setString(
        ZuvMultiLanguageString(getFormatedString(kThoughtTextFormat, thoughtNumber)));
    playOnMusicChannel(getFormatedString(kThoughtAudioFormat, thoughtNumber), false);
    flow::restartOnce(*this, kThinkingStop, kThoughtSeconds[drawn]);
}

void Water_Cycle_View::Thinking_Vocal_Stop() {
    // Ended early by a line, its own timer must not end it a second time later.
    flow::cancel(*this, kThinkingStop);
    isTalking = false;
    isThinkingVoice = false;
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(kThoughtClose, 0));
}
