// Skeleton placeholders: a skeleton JSON file (3.x layout, skins as an object), its text atlas
// and the atlas page image, built from a manifest row.
//
// A row gives the body plan (humanoid, face, animal, bird, flock, insect, plant, vehicle), the
// size in skeleton units (origin at the feet, y up), a colour, the animations the game plays and
// any bones and slots it looks up. Every animation is a short motion of a few bones whose kind
// follows its name (walk, fly, speech, blink "EB", sad, happy, looking left/right/up/down, ...).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/assets/Canvas.h"
#include "tools/assets/Manifest.h"

namespace assetkit {

struct SkeletonFiles {
    std::string json;
    std::string atlas;
    std::unique_ptr<Canvas> page;
    std::string pageName;
};

/// Builds the three files for skeleton row `skel` (its atlas and page names come from its
/// params). Returns false with a reason for an unknown body plan.
bool buildSkeleton(const Asset& skel, SkeletonFiles& out, std::string& error);

/// The duration the generator gives an animation of this name, in seconds.
double animationDuration(const std::string& name);

}  // namespace assetkit
