#include "desktop/lib/PagePaint.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The game's loop is suspended here (the program is built with asyncify) until the promise
// settles; everything else in the page runs meanwhile.
// clang-format off
EM_ASYNC_JS(void, florimo_wait_for_animation_frame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
// clang-format on
#endif

namespace desktop {

void waitForPagePaint() {
#ifdef __EMSCRIPTEN__
    florimo_wait_for_animation_frame();
#endif
}

}  // namespace desktop
