// SkeletonNode: a skeletal animation in the scene graph.
//
// Built from files through SkeletonLoader's data loader (so a program's cache decides whether
// to parse), or straight from shared SkeletonData. The node owns its skeleton instance and
// its animation state, and holds a reference to the shared data; it never changes the data
// or frees anything the loader's owner still holds.
//
// Every frame while the node is on stage (its update is scheduled on entering), the state
// advances by the director's dt times the node's time scale, poses the skeleton and updates
// the bones' world transforms. Skeleton space is the node's own space: a bone's world
// position is a point in the node's coordinates, y up. The node's anchor and content size
// stay (0, 0), so its position is where the skeleton's origin goes.
//
// Drawing: slots in draw order; a slot without an attachment, or whose colour alpha is 0,
// draws nothing. Vertex colours are skeleton x slot x attachment colour times the node's
// displayed colour and opacity; blend modes map to BlendFunc (premultiplied pages use the
// premultiplied factors).
//
// Failure: when the files cannot be loaded, create() still returns a node, an empty one (no
// bones, no slots, no animations: it draws nothing, every animation name is unknown, and
// its bounding box is the zero-size rectangle at its position), so scenes need no checks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonNode : public Node {
  public:
    /// From a JSON file and an atlas file, through SkeletonLoader::load (the data loader the
    /// program may have replaced). Never null: a failed load gives an empty node.
    static Ptr<SkeletonNode> createWithFile(const std::string& jsonFile,
                                            const std::string& atlasFile, float scale = 1.0f);
    /// From data already loaded (null data gives an empty node). The node keeps a reference.
    static Ptr<SkeletonNode> createWithData(Ptr<SkeletonData> data);

    SkeletonNode();
    ~SkeletonNode() override;
    using Node::init;
    bool init(Ptr<SkeletonData> data);

    /// False for an empty node (its files could not be loaded).
    bool hasSkeleton() const { return skeleton_ != nullptr; }
    /// The shared data, or nullptr for an empty node.
    SkeletonData* getSkeletonData() const { return data_.get(); }
    /// The instance, or nullptr for an empty node.
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState& getState() { return *state_; }

    // ---- Playback (see AnimationState for the rules) -----------------------------------
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }
    int getQueuedCount(int track = 0) const { return state_->getQueuedCount(track); }
    /// Speed of this node's animations (1 is normal).
    void setTimeScale(float s) { state_->setTimeScale(s); }
    float getTimeScale() const { return state_->getTimeScale(); }
    void setMix(const std::string& from, const std::string& to, float seconds) {
        state_->setMix(from, to, seconds);
    }
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }
    void setStartListener(TrackEntryListener f) { state_->setStartListener(std::move(f)); }
    void setInterruptListener(TrackEntryListener f) { state_->setInterruptListener(std::move(f)); }
    void setEndListener(TrackEntryListener f) { state_->setEndListener(std::move(f)); }
    void setCompleteListener(TrackEntryListener f) { state_->setCompleteListener(std::move(f)); }
    void setEventListener(TrackEventListener f) { state_->setEventListener(std::move(f)); }

    /// Names and durations (seconds) of every animation, in file order.
    std::vector<std::pair<std::string, float>> getAnimationList() const;

    // ---- Bones, slots, skins -----------------------------------------------------------
    /// By name; nullptr when absent. Pointers live as long as the node.
    Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name) const;
    /// Slots by setup index (0 to getSlotCount() - 1); nullptr out of range.
    Slot* getSlot(size_t index) const;
    size_t getSlotCount() const;
    bool setSkin(std::string_view name);
    bool setAttachment(std::string_view slot, std::string_view placeholder);
    /// Puts bones and slots back to the setup pose (world transforms included).
    void setToSetupPose();
    /// Recomputes the bones' world transforms after local values were changed by hand.
    void updateWorldTransform();

    /// Draws the bones as lines (debugging).
    void setDebugBonesEnabled(bool on) { debugBones_ = on; }
    bool getDebugBonesEnabled() const { return debugBones_; }

    // ---- Node ----------------------------------------------------------------------------
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const VisitState& self) override;
    /// The box around the attachments that would be drawn in the current pose (slots with
    /// alpha 0 left out), carried into the parent's space. With nothing to draw: the
    /// zero-size rectangle at the node's position.
    Rect getBoundingBox() const override;

  private:
    void drawBones(Renderer& renderer, const VisitState& self) const;

    Ptr<SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    bool debugBones_ = false;
    // Scratch buffers reused every frame.
    mutable std::vector<Vec2> positions_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
