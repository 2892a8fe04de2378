// The seasons lesson's narration: lines, captions, the idle reminder and its prompts, thoughts
// and the character's moods.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/input/Layer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_SeasonsTimers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/SkeletonSprite.h"

using namespace engine;
using namespace seasons;

namespace {

// Speaks the lesson line by line and settles what happens between lines. Vocal_Text moves
// lineNumber on and hands the row to startLine, which shows the caption, plays the audio and sets
// the kHideLabel timer; Hide_Label then closes the caption, and afterClose chooses between the
// next line and the idle reminder. A reminder goes through startLine too, so its closing reaches
// afterClose with the same lineNumber and can arm the reminder again. Thoughts borrow the music
// channel and isLabelShown, and a new line cuts them short.
constexpr int kTrack = 1;

// Lines, reminders, thoughts and the resting music share this one channel, so starting any of them
// silences the one before.
void playOnMusicChannel(const std::string& file, bool loop) {
    auto& audio = AudioEngine::instance();
    audio.stopMusic();
    audio.playMusic(file, loop);
}

}  // namespace

// ---- Lines ------------------------------------------------------------------------------------

void Phase1_Seasons::Vocal_Text() {
    // The number has already moved on when the row lookup fails, so a missing row leaves the new
    // lineNumber in place with nothing spoken.
    lineNumber = nextLine(lineNumber);
    const LineRow* row = lineRow(lineNumber);
    if (!row) return;
    // A new line makes any reminder of the one before moot.
    flow::cancel(*this, kIdleMode);
    idleTicks = 0;
    // Cleared so that a later Unschedule_Vocal_Rpeat takes this caption for the line's own and
    // leaves it open.
    promptShown = false;
    startLine(getFormatedString(kLineAudioFormat, lineNumber),
              getFormatedString(kLineCaptionFormat, lineNumber), row->duration);
    // A row with quarter 0 leaves the orbit as it was; any other value opens that quarter for
    // dragging.
    if (row->quarter != 0) orbitQuarter = row->quarter;
    openDressingTask(lineNumber);
}

// A closeAfter of zero or less leaves the caption without a timer, so it stays until another call
// closes it.
void Phase1_Seasons::startLine(const std::string& audio, const std::string& captionKey,
                               float closeAfter) {
    Show_Label();
    caption->setString(ZuvMultiLanguageString(captionKey));
    playOnMusicChannel(audio, false);
    // The caption's own time counts from now, whatever was pending.
    if (closeAfter > 0)
        flow::restartOnce(*this, kHideLabel, closeAfter);
    else
        flow::cancel(*this, kHideLabel);
}

void Phase1_Seasons::openDressingTask(int line) {
    switch (line) {
        case 5:
            dressSet = 1;
            break;
        case 9:
            // The character sways half a degree to each side, 0.1 s a swing. The random looks and
            // the pending return to rest are cancelled because either would break into the
            // shivering.
            dressSet = 2;
            character->setAnchorPoint(kShakingAnchor);
            character->runAction(RepeatForever::create(
                Sequence::create(RotateTo::create(0.1f, -0.5f), RotateTo::create(0.1f, 0.5f))));
            flow::cancel(*this, kRandom);
            flow::cancel(*this, kIdleAnimation);
            flow::restartEvery(*this, kShivering, kShiverEvery);
            break;
        case 11:
            // The endless sway can be stopped in mid-swing, so the rotation is put back to 0 by
            // hand.
            character->stopAllActions();
            character->setRotation(0);
            flow::cancel(*this, kShivering);
            flow::restartEvery(*this, kRandom, kRandomEvery);
            break;
        case 13:
            setTouchOn();
            dressSet = 3;
            flow::cancel(*this, kRandom);
            flow::cancel(*this, kIdleAnimation);
            flow::restartEvery(*this, kShivering, kShiverEvery);
            break;
        case 15:
            flow::cancel(*this, kShivering);
            flow::restartEvery(*this, kRandom, kRandomEvery);
            break;
        default:
            break;
    }
}

void Phase1_Seasons::Show_Label() {
    // A closing animation may still be running; unless it is stopped first, it would shrink the
    // caption again after the scales are restored.
    narrationLayer->stopAllActions();
    captionBox->stopAllActions();
    narrationLayer->setScale(1);
    captionBox->setScale(fit.fx, fit.fy);
    if (isThinking) Thinking_Vocal_Stop();
    // Set after the thought is stopped, because Thinking_Vocal_Stop clears this flag.
    isLabelShown = true;
}

void Phase1_Seasons::closeCaption() {
    playOnMusicChannel(kRestMusic, true);
    narrationLayer->stopAllActions();
    // The layer vanishes only after 0.2 s, the time the box takes to shrink; at scale 0 from the
    // start it would hide that movement.
    narrationLayer->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0, 0)));
    caption->setString("");
    captionBox->stopAllActions();
    captionBox->runAction(ScaleTo::create(0.2f, 0, 0.1f * fit.fy));
    isLabelShown = false;
}

void Phase1_Seasons::Hide_Label() {
    // Drops the pending timer in case this is called directly, so the same caption isn't closed
    // twice.
    flow::cancel(*this, kHideLabel);
    closeCaption();
    promptShown = false;
    afterClose(lineNumber);
}

void Phase1_Seasons::afterClose(int line) {
    switch (line) {
        case 1:
        case 3:
            flow::restartOnce(*this, kVocalText, kNextLineDelay);
            break;
        // These lines open a stretch of dragging. Recording the quarter and clearing
        // releasedSinceOpen lets releaseEarth tell the first let-go from later ones.
        case 2:
        case 7:
        case 11:
        case 15:
            waypointHits = 0;
            openedQuarter = orbitQuarter;
            releasedSinceOpen = false;
            flow::restartEvery(*this, kIdleMode, kIdleTick);
            break;
        case 4:
            if (!treeTapped) flow::restartEvery(*this, kIdleMode, kIdleTick);
            break;
        case 5:
        case 9:
            if (dressSet != 100) flow::restartEvery(*this, kIdleMode, kIdleTick);
            break;
        case 8:
        case 12:
            setTouchOn();
            flow::restartOnce(*this, kVocalText, kNextLineDelay);
            break;
        case 13:
            if (cap && cap->isVisible())
                for (Sprite* drop : drops)
                    drop->setVisible(true);
            if (dressSet != 100) flow::restartEvery(*this, kIdleMode, kIdleTick);
            break;
        case 16:
            settingPanel->showSettingPanal();
            completion.finish({.view = 3, .burstDelay = 1.0f, .flush = true});
            break;
        default:
            break;
    }
}

// ---- The reminder -------------------------------------------------------------------------------

void Phase1_Seasons::Idle_Mode() {
    // Ticks add up over several armings: dragEarth cancels the timer but keeps the count. The
    // timer stops before the reminder speaks, and afterClose starts it again once that caption
    // closes.
    if (++idleTicks < kReminderTicks) return;
    flow::cancel(*this, kIdleMode);
    idleTicks = 0;
    Vocal_Repeat();
}

// During dressing the reminder names the first garment still missing. With dressSet 2 and only
// garment 0 on, garmentOn[2] is searched, g stops at 1 and kPrompts[1][1] is spoken. When the
// whole set is on, nothing is said. Outside sets 1 to 3 the current line is repeated, without
// moving lineNumber.
void Phase1_Seasons::Vocal_Repeat() {
    if (dressSet >= 1 && dressSet <= 3) {
        const auto& on = garmentOn[static_cast<size_t>(dressSet)];
        for (int g = 0; g < kGarmentCount; ++g) {
            if (on[static_cast<size_t>(g)]) continue;
            const Prompt& prompt = kPrompts[dressSet - 1][g];
            promptShown = true;
            startLine(prompt.audio, prompt.captionKey, prompt.time);
            return;
        }
        return;
    }
    const LineRow* row = lineRow(lineNumber);
    // A repeatTime of zero or less marks a line that has no reminder.
    if (!row || row->repeatTime <= 0) return;
    promptShown = true;
    startLine(getFormatedString(kLineAudioFormat, lineNumber),
              getFormatedString(kLineCaptionFormat, lineNumber), row->repeatTime);
}

void Phase1_Seasons::Unschedule_Vocal_Rpeat() {
    flow::cancel(*this, kIdleMode);
    idleTicks = 0;
    // A reminder on screen goes with it; the line's own caption keeps its time.
    if (promptShown) {
        // Hide_Label must not run after this, since its afterClose step would arm the reminder
        // that is being called off.
        flow::cancel(*this, kHideLabel);
        closeCaption();
        promptShown = false;
    }
}

// ---- Thoughts ---------------------------------------------------------------------------------

void Phase1_Seasons::Thinking_Vocal() {
    const uint32_t r = Random::randomMask(3);
    // The table counts from 0 and the file and caption names from 1: r = 2 reads kThoughts[2] and
    // plays thought 3.
    const int k = static_cast<int>(r) + 1;
    const ThoughtRow& thought = kThoughts[r];
    isThinking = true;
    isLabelShown = true;
    thoughtCaption->setString(ZuvMultiLanguageString(getFormatedString(kThoughtCaptionFormat, k)));
    thoughtCaption->setFontSize(static_cast<float>(thought.fontSize));
    playOnMusicChannel(getFormatedString(kThoughtAudioFormat, k), false);
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.2f, 1));
    flow::restartOnce(*this, kThinkingStop, thought.duration);
}

void Phase1_Seasons::Thinking_Vocal_Stop() {
    // Ended early (a line came): its own timer must not end it a second time under a caption.
    flow::cancel(*this, kThinkingStop);
    isThinking = false;
    isLabelShown = false;
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.1f, 0));
}

// ---- Moods ------------------------------------------------------------------------------------

void Phase1_Seasons::user_Did_Not_Touch_Since_Long_Time() {
    // Counts calls up to kSadAfterSeconds, then turns the mood once and cancels its own timer.
    // isSad afterwards selects the looks in random_Animation and the pose in idle_Animation.
    if (++noTouchTicks < kSadAfterSeconds) return;
    isSad = true;
    flow::cancel(*this, kNoTouch);
    noTouchTicks = 0;
}

void Phase1_Seasons::random_Animation() {
    if (isThinking) {
        // Speaking loops, and the early return means no return to rest is scheduled from here.
        skeleton->addAnimation(kTrack, kSpeaking, true);
        return;
    }
    const uint32_t draw = Random::randomModulo(5);
    skeleton->addAnimation(kTrack, isSad ? kSadLooks[draw] : kHappyLooks[draw], false);
    // Restarting keeps a single return to rest pending, timed from the latest look.
    flow::restartOnce(*this, kIdleAnimation, kBackToRest);
}

void Phase1_Seasons::idle_Animation() {
    skeleton->setAnimation(kTrack, isSad ? kRestSad : kRest, true);
}

void Phase1_Seasons::ShiveringAnimation() {
    skeleton->addAnimation(kTrack, kShivers[Random::randomModulo(5)], false);
}
