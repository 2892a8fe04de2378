// A small skeleton for the toolkit's tests: a root, an "arm" bone turned and scaled, a "hand"
// on it, and slots whose names share parts ("Body", "Body_B", "Legs_B"...).
#pragma once

#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"

namespace toolkit_test {

inline constexpr const char* kRigJson = R"({
  "skeleton": { "hash": "rig", "spine": "3.7.94", "width": 100, "height": 100 },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 40, "y": 30, "rotation": 30, "scaleX": 1.5,
      "scaleY": 0.5 },
    { "name": "hand", "parent": "arm", "x": 20 }
  ],
  "slots": [
    { "name": "Body", "bone": "root" },
    { "name": "head", "bone": "arm" },
    { "name": "Body_B", "bone": "arm" },
    { "name": "Legs_B", "bone": "hand" },
    { "name": "nobody", "bone": "hand" }
  ],
  "animations": {
    "wave": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                               { "time": 2, "angle": 60 } ] } } },
    "idle": { "bones": { "hand": { "translate": [ { "time": 0.5, "x": 0, "y": 0 } ] } } }
  }
})";

inline engine::Ptr<engine::SkeletonNode> makeRig() {
    return engine::SkeletonNode::createWithData(
        engine::readSkeletonJson(kRigJson, "rig.json", nullptr));
}

}  // namespace toolkit_test
