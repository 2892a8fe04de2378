#include "desktop/lib/PagePaint.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The game's loop is suspended here (the program is built with asyncify) until the promise
// settles; everything else in the page runs meanwhile.
EM_ASYNC_JS(void, florimo_wait_for_animation_frame, (),
            { await new Promise(resolve = > requestAnimationFrame(() = > resolve())); });
#endif

namespace desktop {

void waitForPagePaint() {
#ifdef __EMSCRIPTEN__
    florimo_wait_for_animation_frame();
#endif
}

}  // namespace desktop
