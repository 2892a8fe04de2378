// The pond's hit test: a fish leaps only where the background lets the water show.
#include "engine/media/Sprite.h"
#include "game/outdoor/Phase2_NatureView.h"
#include "game/outdoor/PixelOverlap.h"

bool Phase2_NatureView::isCollisionBetweenSpriteA(engine::Sprite* a, engine::Sprite* b,
                                                  bool pixelPerfect) {
    return nodesOverlap(pixelTarget, a, b, pixelPerfect);
}
