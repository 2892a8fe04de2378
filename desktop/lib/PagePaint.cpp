#include "desktop/lib/PagePaint.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The game's loop is suspended here (the program is built with asyncify) until the promise
// settles; everything else in the page runs meanwhile.
// clang-format off
EM_ASYNC_JS(void, florimo_wait_for_animation_frame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

EM_JS(void, florimo_note_frame, (double milliseconds, double presentMilliseconds), {
    if (Module.onFrameShown) Module.onFrameShown(milliseconds, presentMilliseconds);
});
// clang-format on
#endif

namespace desktop {

void waitForPagePaint() {
#ifdef __EMSCRIPTEN__
    florimo_wait_for_animation_frame();
#endif
}

void notePageFrame(double seconds, double presentSeconds) {
#ifdef __EMSCRIPTEN__
    florimo_note_frame(seconds * 1000, presentSeconds * 1000);
#else
    (void)seconds;
    (void)presentSeconds;
#endif
}

}  // namespace desktop
