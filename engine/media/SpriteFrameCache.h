// SpriteFrameCache: sprite frames by name, shared by the whole game.
//
// Frames are added under a name (from an atlas, or made by code) and looked up by that name.
// getSpriteFrameByName also knows image files: a name that was never added is taken as an image
// file and gives a frame of the whole image (through the texture cache, so a bad file shows the
// placeholder and is logged once), which is then kept under that name. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/media/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();
    /// Destroys the cache (tests).
    static void reset();

    void addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name);
    /// The frame under `name`, else a whole-image frame of the file `name`; null only for an
    /// empty name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    /// True when a frame is registered under `name` (no file lookup).
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

  private:
    std::map<std::string, Ptr<SpriteFrame>> frames_;
};

}  // namespace engine
