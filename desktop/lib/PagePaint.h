// The browser edition's frame pacing: the game's loop hands the browser its turn (its events,
// its painting of the canvas) and goes on at the page's next animation frame. While the page
// is hidden the browser paints nothing, so the game waits with it.
// Only a page's window calls it; elsewhere it returns at once.
#pragma once

namespace desktop {

void waitForPagePaint();
/// Tells the page how long the frame just shown took, in seconds: in all (stepped, drawn and
/// handed to the canvas) and the handing over alone. The page keeps the figures of the last
/// frames, and when the first one was shown.
void notePageFrame(double seconds, double presentSeconds);

}  // namespace desktop
