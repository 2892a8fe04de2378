// Layer: a full-window node that scenes build on. Its content size is the window and its
// anchor (0.5, 0.5), but its position stays at the parent's origin, so scaling a layer
// shrinks it about the centre of the screen.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
  public:
    static Ptr<Layer> create();
    bool init() override;
};

}  // namespace engine
