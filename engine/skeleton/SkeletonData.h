// SkeletonData: everything read from one skeleton file, immutable and shared.
//
// Bones with their setup pose and inheritance mode, slots with their bone, colour, setup
// attachment and blend mode, skins mapping (slot, placeholder name) to attachments, event
// definitions and animations. It also keeps the atlas its attachments draw from, so one
// SkeletonData (reference counted) is all a skeleton instance needs. Build it with
// readSkeletonJson() (SkeletonJson.h) or through SkeletonLoader; many Skeleton instances and
// nodes can share one: each holds a reference, and none of them changes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

namespace engine {

/// How much of its parent's transform a bone inherits.
enum class TransformMode : uint8_t {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection,
};

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  ///< index of the parent bone; -1 for the root
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode mode = TransformMode::Normal;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color;
    std::string attachment;  ///< placeholder shown in the setup pose; empty for none
    SlotBlend blend = SlotBlend::Normal;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audio;
    float volume = 1, balance = 0;
};

/// A map from (slot index, placeholder name) to an attachment it owns.
class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    /// Adds (or replaces) the attachment for slot and placeholder.
    void add(int slot, const std::string& placeholder, std::unique_ptr<Attachment> attachment);
    /// The attachment, or nullptr. Lives as long as the skin.
    Attachment* find(int slot, std::string_view placeholder) const;
    /// Every entry of one slot: placeholder and attachment.
    const std::vector<std::pair<std::string, std::unique_ptr<Attachment>>>& slotEntries(
        int slot) const;

  private:
    std::string name_;
    std::vector<std::vector<std::pair<std::string, std::unique_ptr<Attachment>>>> bySlot_;
};

class SkeletonData : public Ref {
  public:
    SkeletonData() = default;

    /// The skeleton file it was read from (used in log lines).
    const std::string& fileName() const { return fileName_; }
    /// The exporter version string, or empty when the file has none.
    const std::string& version() const { return version_; }
    /// Setup-pose bounding box from the file's metadata (0 when absent).
    float x = 0, y = 0, width = 0, height = 0;

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    const std::vector<EventData>& events() const { return events_; }
    const std::vector<std::unique_ptr<SkeletonAnimation>>& animations() const {
        return animations_;
    }
    /// The skin named "default", or nullptr.
    const Skin* defaultSkin() const { return defaultSkin_; }
    /// The atlas the attachments draw from (may be null for data built without images).
    const Atlas* atlas() const { return atlas_.get(); }

    /// Indices by name, -1 when absent.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const SkeletonAnimation* findAnimation(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;

  private:
    friend class SkeletonJsonReader;
    std::string fileName_;
    std::string version_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    const Skin* defaultSkin_ = nullptr;
    std::vector<EventData> events_;
    std::vector<std::unique_ptr<SkeletonAnimation>> animations_;
    Ptr<Atlas> atlas_;
};

}  // namespace engine
