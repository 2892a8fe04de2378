// Reading skeleton data from the skeleton JSON format.
//
// Understands the 3.x layouts (skins as an object or, from 3.8, as an array; curves as four
// numbers or as a number plus c2, c3, c4) and the 4.x timeline layout (single-axis bone
// timelines, `value` keys, rgba/rgb/alpha slot colours, curves in absolute units, deform
// under `attachments`), telling the generations apart by the version string in `skeleton`.
// Constraints (ik, transform, path) and clipping are not implemented: a file using them
// loads, with one warning, and poses without them.
//
// Errors: text that is not JSON, a missing or empty bone list, a bone whose parent is
// unknown or a slot whose bone is unknown rejects the file (one log line naming the file and
// the reason; the result is null). Smaller faults (an attachment or timeline that names
// something unknown, a region missing from the atlas, keys out of time order) drop just that
// piece, with one warning line each.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Parses `json` (the content of `fileName`, which names it in log lines). Region and mesh
/// attachments take their images from `atlas`, which the data then keeps; a null atlas
/// loads the skeleton without images. Positions and lengths are multiplied by `scale`.
/// Returns null when the text is not a usable skeleton.
Ptr<SkeletonData> readSkeletonJson(std::string_view json, const std::string& fileName,
                                   Ptr<Atlas> atlas, float scale = 1.0f);

}  // namespace engine
