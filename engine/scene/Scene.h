// Scene: the root of a tree the director runs. It fills the window.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Ptr<Scene> create();
    bool init() override;
};

}  // namespace engine
