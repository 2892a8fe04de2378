// Records what the game writes to the store, in order: "key=value" for each set and "flush"
// for each explicit flush.
#pragma once

#include <string>
#include <vector>

#include "engine/data/KeyValueStore.h"

namespace testing_support {

class StoreTrace {
  public:
    explicit StoreTrace(engine::KeyValueStore& store) : store_(store) {
        id_ = store.addObserver([this](const engine::StoreEvent& e) {
            if (e.kind == engine::StoreEvent::Kind::Flush) {
                lines.push_back("flush");
            } else if (e.kind == engine::StoreEvent::Kind::Set) {
                lines.push_back(std::string(e.key) + "=" + std::string(e.value));
            }
        });
    }
    ~StoreTrace() { store_.removeObserver(id_); }
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

    std::vector<std::string> lines;

  private:
    engine::KeyValueStore& store_;
    int id_ = 0;
};

}  // namespace testing_support
