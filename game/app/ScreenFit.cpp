/*
 * Scales a window against a 1024 by 768 base, turned for portrait.
 */
#include "game/app/ScreenFit.h"

#include "engine/core/Director.h"

FitFactors fitFactors(engine::Size window) {
    const float w = window.width, h = window.height;
    // 2048 x 1536 gives 2 and 2; a square window is measured against 1024 both ways.
    return {.fx = w / (w < h ? 768.0f : 1024.0f), .fy = h / (w > h ? 768.0f : 1024.0f)};
}

FitFactors currentFitFactors() {
    return fitFactors(engine::Director::instance().getWinSize());
}
