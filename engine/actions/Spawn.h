// Spawn: actions that run together on the same target.
//
//   node->runAction(Spawn::create({RotateBy::create(0.5f, -360), ScaleTo::create(0.5f, 0.5f)}));
//
// Every part starts when the spawn starts. The spawn lasts as long as its longest part; a
// shorter part finishes (reaches its end values and is stopped) at its own end, a part of
// length 0 in the first frame. Stopping the spawn stops the parts still running.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Spawn : public ActionGroup {
  public:
    /// Empty handles in the list are left out.
    static Ptr<Spawn> create(const std::vector<Ptr<FiniteTimeAction>>& parts);
    static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> parts);
    /// Spawn::create(a, b, c...) for any number of parts.
    template <StepHandle... Parts>
    static Ptr<Spawn> create(const Parts&... parts) {
        const std::array<Ptr<FiniteTimeAction>, sizeof...(Parts)> list{
            Ptr<FiniteTimeAction>(parts)...};
        return create(list.data(), list.size());
    }
    static Ptr<Spawn> create(const Ptr<FiniteTimeAction>* parts, size_t count);

    bool init(const std::vector<Ptr<FiniteTimeAction>>& parts);
    bool init(const Ptr<FiniteTimeAction>* parts, size_t count);
    Ptr<Action> clone() const override;
    /// Every part reversed; nullptr if a part has no reverse.
    Ptr<Action> reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void addFootprint(ActionFootprint& footprint) const override;
    void advanceTo(double time, bool atEnd) final;
    /// As a part: advanceTo, called directly.
    void driveTo(double time, double length, bool atEnd) final;

  private:
    struct Member {
        ActionPart part;
        bool running = false;
    };
    bool initWithParts(std::vector<ActionPart> parts);

    std::vector<Member, ActionAllocator<Member>> members_;
};

}  // namespace engine
