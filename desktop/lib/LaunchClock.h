// LaunchClock: how long the launch took, for the launch measurement (bench/window/measure).
//
// The measuring tool puts the launch moment, CLOCK_MONOTONIC in nanoseconds, into the
// environment as FLORIMO_LAUNCH_CLOCK just before it starts the program; the window then
// writes one line on stderr when its first frame has been presented:
//
//   florimo: first frame presented 84.2 ms after launch (51.3 ms of CPU)
//
// (the second figure is the processor time the main thread had used by then, which a busy
// machine does not stretch).
// Without the variable nothing is measured or written. FLORIMO_LAUNCH_STAGES=1 adds a line
// for each stage of the launch on the way (where the time goes).
#pragma once

namespace desktop {

/// Notes that `stage` of the launch is done (written only with FLORIMO_LAUNCH_STAGES=1).
void noteLaunchStage(const char* stage);
/// Notes the first presented frame; later calls do nothing.
void noteFirstFramePresented();

}  // namespace desktop
