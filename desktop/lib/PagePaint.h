// The browser edition's frame pacing: the game's loop hands the browser its turn (its events,
// its painting of the canvas) and goes on at the page's next animation frame. While the page
// is hidden the browser paints nothing, so the game waits with it.
// Only a page's window calls it; elsewhere it returns at once.
#pragma once

namespace desktop {

void waitForPagePaint();

}  // namespace desktop
