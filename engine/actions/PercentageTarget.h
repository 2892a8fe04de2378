// PercentageTarget: what ProgressTo and ProgressFromTo act on (a progress bar implements it).
#pragma once

namespace engine {

class PercentageTarget {
  public:
    virtual ~PercentageTarget() = default;
    /// How much is shown, 0..100.
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
