// DelayTime: does nothing for a while (a pause inside a sequence).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    static Ptr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    Ptr<Action> clone() const override { return create(duration_); }
    Ptr<Action> reverse() const override { return create(duration_); }
};

inline Ptr<DelayTime> DelayTime::create(float duration) {
    return createWithInit<DelayTime>(duration);
}

}  // namespace engine
