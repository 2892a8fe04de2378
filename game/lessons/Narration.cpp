#include "game/lessons/Narration.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/app/TextHelpers.h"

namespace lessons {

namespace {

void playOnMusicChannel(const std::string& file, bool loop) {
    auto& audio = engine::AudioEngine::instance();
    audio.stopMusic();
    audio.playMusic(file, loop);
}

}  // namespace

Narration::Narration(const NarrationScript& script, engine::Node& owner, NarrationStage& stage)
    : script_(script), owner_(owner), stage_(stage) {}

void Narration::startLine() {
    SpokenLine line = stage_.lineFor(lineNumber);
    // A line number with nothing behind it (no plant chosen yet) must not leave an empty
    // caption claiming the stage.
    if (line.empty()) return;
    engine::AudioEngine::instance().stopAllEffects();
    stage_.clearCaption();
    owner_.unschedule(kHideKey);
    // The lesson has moved on: a reminder armed for an earlier line (its caption closed just
    // after the child acted) would bring that line back over this one.
    stopReminder();
    isNarrating = true;
    isLabelShown = false;
    stage_.speakingPose();
    current_ = std::move(line);
    speak();
}

void Narration::repeatLine() {
    stage_.repeatInto(lineNumber, repeat_);
    if (repeat_.empty()) return;
    std::swap(current_, repeat_);
    speak();
}

void Narration::speak() {
    playOnMusicChannel(current_.audio, false);
    stage_.setCaption(current_.captionKey, current_.fontSize);
    showLabel();
    // The caption closes the line's own time after this start: a close still pending from an
    // earlier start (a repeat over the line) must not cut it short.
    owner_.unschedule(kHideKey);
    if (current_.duration > 0)
        owner_.scheduleOnce([this](float) { hideLabel(); }, current_.duration, kHideKey);
}

void Narration::showLabel() {
    stage_.openCaption(current_.captionHigh);
    // Only a thought in progress is ended: ending none would put the resting pose over the
    // speaking one.
    if (isThinking) stopThought();
    isLabelShown = true;
}

void Narration::hideLabel() {
    playOnMusicChannel(script_.restMusic, true);
    isNarrating = false;
    stage_.closeCaption();
    isLabelShown = false;
    if (stage_.armsReminder(lineNumber)) armReminder(script_.reminderInterval);
    stage_.afterClose(lineNumber);
}

void Narration::armReminder(float interval) {
    // Armed now, it counts from now (the engine would keep a pending tick's countdown).
    owner_.unschedule(kReminderKey);
    owner_.schedule([this](float) { idleTick(); }, kReminderKey, interval);
}

void Narration::idleTick() {
    if (++idleTicks != script_.reminderTicks) return;
    repeatLine();
    owner_.unschedule(kReminderKey);
    idleTicks = 0;
}

void Narration::stopReminder() {
    idleTicks = 0;
    owner_.unschedule(kReminderKey);
}

void Narration::startThought() {
    if (script_.thoughts.empty()) return;
    owner_.unschedule(kReminderKey);
    stage_.thinkingPose();
    isThinking = true;
    idleTicks = 0;
    isLabelShown = true;
    const auto drawn = engine::Random::randomModulo(static_cast<uint32_t>(script_.thoughts.size()));
    const int k = static_cast<int>(drawn) + 1;
    const ThoughtLine& thought = script_.thoughts[drawn];
    stage_.openThought(getFormatedString(script_.thoughtCaptionFormat, k), thought.fontSize);
    playOnMusicChannel(getFormatedString(script_.thoughtAudioFormat, k), false);
    owner_.scheduleOnce([this](float) { stopThought(); }, thought.duration, kThoughtStopKey);
    armReminder(thought.duration);
}

void Narration::stopThought() {
    // A thought ended early (a new line, the child's next step) must not be ended a second
    // time by its own timer while a caption is up.
    owner_.unschedule(kThoughtStopKey);
    isThinking = false;
    isLabelShown = false;
    stage_.endThought();
}

}  // namespace lessons
