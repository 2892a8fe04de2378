// The skeleton reader (.json bones, slots, skins and animations) against a small fixed atlas,
// then the skeleton it describes posed at a few moments of every animation.
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzTarget.h"

namespace {

// The regions the seed skeletons (corpus/skeleton) draw with.
constexpr const char* kAtlas = R"(
fuzz.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
wing_l
  rotate: false
  xy: 19, 2
  size: 69, 72
  orig: 69, 72
  offset: 0, 0
  index: -1
wing_r
  rotate: true
  xy: 90, 2
  size: 69, 72
  orig: 69, 72
  offset: 0, 0
  index: -1
body
  rotate: false
  xy: 2, 2
  size: 15, 74
  orig: 15, 74
  offset: 0, 0
  index: -1
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const engine::Ptr<engine::Atlas> atlas =
        engine::Atlas::parse(kAtlas, "fuzz.atlas", "", nullptr);
    engine::Ptr<engine::SkeletonData> skeletonData =
        engine::readSkeletonJson(fuzz::text(data, size), "fuzz.json", atlas);
    if (!skeletonData) return 0;
    engine::Skeleton skeleton(skeletonData);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    std::vector<engine::Vec2> vertices;
    for (const auto& animation : skeletonData->animations()) {
        for (float t : {0.0f, animation->duration() * 0.5f, animation->duration()}) {
            animation->apply(skeleton, t, 1.0f, false);
            skeleton.updateWorldTransform();
            for (const engine::Slot* slot : skeleton.drawOrder())
                skeleton.computeWorldVertices(*slot, vertices);
        }
        animation->restoreSetup(skeleton);
    }
    return 0;
}
