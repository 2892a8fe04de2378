// A running scene and recording listeners for the input tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace input_test {

using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Ptr;

/// A harness with a scene on stage, and a shared log of "name:phase" lines.
class Stage {
  public:
    Stage() : scene(engine::Scene::create()) { h.director().runWithScene(scene); }

    engine::EventDispatcher& dispatcher() { return h.director().getEventDispatcher(); }

    /// A new node under `parent` (the scene when null) at local z `z`.
    Node* add(Node* parent = nullptr, int z = 0, float globalZ = 0) {
        auto node = Node::create();
        node->setGlobalZOrder(globalZ);
        (parent ? parent : scene.get())->addChild(node, z);
        return node.get();
    }

    /// A touch listener on `node` that logs every phase as "name:began" and so on.
    Ptr<EventListenerTouchOneByOne> listen(Node* node, const std::string& name, bool claim = true,
                                           bool swallow = false) {
        auto l = recorder(name, claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Ptr<EventListenerTouchOneByOne> listenFixed(int priority, const std::string& name,
                                                bool claim = true, bool swallow = false) {
        auto l = recorder(name, claim, swallow);
        dispatcher().addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    /// A keyboard listener on `node` logging "name:pressed" / "name:released".
    Ptr<EventListenerKeyboard> listenKeys(Node* node, const std::string& name) {
        auto l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](engine::KeyCode, engine::Event*) {
            log.push_back(name + ":pressed");
        };
        l->onKeyReleased = [this, name](engine::KeyCode, engine::Event*) {
            log.push_back(name + ":released");
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    /// The log lines of one phase, names only, in order.
    std::vector<std::string> heard(const std::string& phase) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            const auto colon = line.find(':');
            if (line.substr(colon + 1) == phase) out.push_back(line.substr(0, colon));
        }
        return out;
    }

    testing_support::Harness h;
    Ptr<engine::Scene> scene;
    std::vector<std::string> log;
    std::vector<Ptr<Node>> keep;  // nodes a case holds outside the scene

  private:
    Ptr<EventListenerTouchOneByOne> recorder(const std::string& name, bool claim, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":moved");
        };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":ended");
        };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":cancelled");
        };
        return l;
    }
};

}  // namespace input_test
