// Frame animations of the water cycle: numbered pictures shown one after the other (the
// fountain, the ripples, the umbrella opening and closing, the lightning).
#pragma once

#include <span>

#include "engine/base/Ref.h"
#include "engine/media/Animation.h"

namespace water {

/// The pictures `format` with each of `numbers` in turn, `seconds` each.
engine::Ptr<engine::Animate> frameAnimation(const char* format, std::span<const int> numbers,
                                            float seconds);
/// The pictures `format` with first .. last (counting down when last < first), `seconds` each.
engine::Ptr<engine::Animate> frameRun(const char* format, int first, int last, float seconds);

}  // namespace water
