// SdlVideo: starting SDL's video side for a window or for a run without a display.
//
// Headless runs and tests call initHeadlessVideo(): it selects SDL's "dummy" video and audio
// drivers (unless the environment already chose drivers) and starts only the video subsystem,
// so windows and renderers can be made without a display. The software renderer itself needs
// no SDL subsystem at all.
#pragma once

namespace engine {

/// Starts SDL video on the dummy drivers. True when video is available afterwards.
bool initHeadlessVideo();

}  // namespace engine
