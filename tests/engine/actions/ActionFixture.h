// Shared set-up for the action tests: a running scene with one node on it, a node that can
// be flipped and show a percentage, and a custom step that records what happens to it.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace action_tests {

using engine::Ptr;

/// A node that also takes the flip and progress actions.
class TestNode : public engine::Node, public engine::Flippable, public engine::PercentageTarget {
  public:
    static Ptr<TestNode> create() { return engine::createWithInit<TestNode>(); }
    ~TestNode() override {
        if (diedFlag) *diedFlag = true;
    }
    void setFlippedX(bool f) override { flippedX = f; }
    void setFlippedY(bool f) override { flippedY = f; }
    bool isFlippedX() const override { return flippedX; }
    bool isFlippedY() const override { return flippedY; }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }

    bool flippedX = false;
    bool flippedY = false;
    float percent = 0;
    bool* diedFlag = nullptr;  ///< set to true when the node is destroyed
};

/// What happened to the probes of one test, in order: "A start@1", "A stop@30".
struct Journal {
    std::vector<std::string> events;
    std::vector<float> updates;  ///< every update(t) of every probe, in order

    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events)
            n += x == e;
        return n;
    }
    /// Events that begin with `prefix` ("A stop" counts every stop of A).
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& x : events)
            n += x.rfind(prefix, 0) == 0;
        return n;
    }
};

/// A custom step, written the way game code writes its own steps: it derives from
/// ActionInterval and provides only create, startWithTarget, update, stop and clone.
/// Frame numbers are those of the frame being stepped (the first step() is frame 1).
class Probe : public engine::ActionInterval {
  public:
    static Ptr<Probe> create(float duration, std::string name, Journal* journal) {
        return engine::createWithInit<Probe>(duration, std::move(name), journal);
    }
    bool init(float duration, std::string name, Journal* journal) {
        name_ = std::move(name);
        journal_ = journal;
        return initWithDuration(duration);
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        record("start");
    }
    void update(float t) override {
        if (updateCount == 0) firstUpdateFrame = frameNow();
        lastT = t;
        ++updateCount;
        journal_->updates.push_back(t);
    }
    void stop() override {
        record("stop");
        ActionInterval::stop();
    }
    Ptr<engine::Action> clone() const override { return create(duration_, name_, journal_); }

    float lastT = -1;
    int updateCount = 0;
    int firstUpdateFrame = -1;

  private:
    static int frameNow() {
        return static_cast<int>(engine::Director::instance().getTotalFrames()) + 1;
    }
    void record(const char* what) {
        journal_->events.push_back(name_ + " " + what + "@" + std::to_string(frameNow()));
    }
    std::string name_;
    Journal* journal_ = nullptr;
};

/// A running scene holding one TestNode. The journal outlives the scene, whose teardown
/// still stops probes.
struct Stage {
    Journal journal;
    testing_support::Harness h;
    Ptr<engine::Scene> scene = engine::Scene::create();
    Ptr<TestNode> node = TestNode::create();

    Stage() {
        h.director().runWithScene(scene);
        scene->addChild(node);
    }
};

}  // namespace action_tests
