// Small stand-ins for scene-graph tests and benchmarks:
// - ProbeNode draws one solid quad of its content size (its world corners, its displayed colour
//   and opacity, its global z), labelled with its name in a RecordingRenderer;
// - ProbeAction is an interval action that records how often it was stepped and the last
//   progress it was given, so a test can see when actions count and when they stand still;
// - TracedScene writes its lifecycle calls ("A enter", "A exit start", "A cleanup"...) to a
//   shared list and notes when it is destroyed.
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/RecordingRenderer.h"

namespace testing_support {

class ProbeNode : public engine::Node {
  public:
    static engine::Ptr<ProbeNode> create(const std::string& name, engine::Size size = {10, 10}) {
        auto n = engine::createWithInit<ProbeNode>();
        n->setName(name);
        n->setContentSize(size);
        return n;
    }

    void draw(engine::Renderer& renderer, const engine::VisitState& self) override {
        if (auto* rec = dynamic_cast<RecordingRenderer*>(&renderer)) rec->setLabel(getName());
        const engine::Size s = getContentSize();
        const engine::Vec2 corners[4] = {self.world.apply({0, 0}), self.world.apply({s.width, 0}),
                                         self.world.apply({0, s.height}),
                                         self.world.apply({s.width, s.height})};
        const engine::Color4F c(self.color.r, self.color.g, self.color.b, self.opacity);
        renderer.addQuad(nullptr, corners, 0, 0, 1, 1, c.toColor4B(),
                         engine::BlendFunc::alphaNonPremultiplied(), engine::ColorMask{},
                         getGlobalZOrder());
    }
};

class ProbeAction : public engine::ActionInterval {
  public:
    static engine::Ptr<ProbeAction> create(float duration) {
        auto a = engine::makeRef<ProbeAction>();
        a->initWithDuration(duration);
        return a;
    }
    engine::Ptr<engine::Action> clone() const override { return create(duration_); }
    void step(float dt) override {
        ++steps;
        ActionInterval::step(dt);
    }
    void update(float t) override { progress = t; }

    int steps = 0;
    float progress = -1;  // -1 until the first step
};

/// What TracedScenes saw: lifecycle calls in order, and the names of the destroyed ones.
struct SceneTrace {
    std::vector<std::string> calls;
    std::set<std::string> destroyed;
};

class TracedScene : public engine::Scene {
  public:
    static engine::Ptr<TracedScene> create(const std::string& name, SceneTrace& trace) {
        auto s = engine::createWithInit<TracedScene>();
        s->setName(name);
        s->trace_ = &trace;
        return s;
    }
    ~TracedScene() override {
        if (trace_) trace_->destroyed.insert(getName());
    }
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enter done");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exit start");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

  private:
    void note(const char* what) {
        if (trace_) trace_->calls.push_back(getName() + " " + what);
    }
    SceneTrace* trace_ = nullptr;
};

}  // namespace testing_support
