// Attachments: what a slot can show (textured regions and meshes) or carry (hit polygons,
// points, paths), as read from a skeleton file. Immutable once loaded and shared by every
// skeleton built from the same data.
//
// Positions are in the space of the slot's bone (region corners, unweighted mesh vertices) or
// of each influencing bone (weighted mesh vertices), already multiplied by the load scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct AtlasRegion;

enum class AttachmentType { Region, Mesh, BoundingBox, Point, Path, Clipping };

class Attachment {
  public:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType type() const { return type_; }
    /// The attachment's own name (the `name` member, else its key in the skin).
    const std::string& name() const { return name_; }

  private:
    AttachmentType type_;
    std::string name_;
};

/// Common part of regions and meshes: the atlas image and the tint.
class TexturedAttachment : public Attachment {
  public:
    using Attachment::Attachment;
    std::string path;                     ///< atlas region name
    Color4F color;                        ///< tint, multiplied with the slot colour
    const AtlasRegion* region = nullptr;  ///< null when the atlas lacks it: nothing is drawn
};

/// A textured rectangle.
class RegionAttachment : public TexturedAttachment {
  public:
    explicit RegionAttachment(std::string name)
        : TexturedAttachment(AttachmentType::Region, std::move(name)) {}
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    /// Corners in bone space, BL, BR, TR, TL, as x, y pairs (the trimmed image's quad).
    float offsets[8] = {};
    /// Page texture coordinates of the same corners.
    float uvs[8] = {};

    /// Computes offsets and uvs from the fields and the region (call once after loading).
    void updateGeometry();
};

/// A textured triangle mesh, optionally weighted to several bones.
class MeshAttachment : public TexturedAttachment {
  public:
    explicit MeshAttachment(std::string name)
        : TexturedAttachment(AttachmentType::Mesh, std::move(name)) {}
    int vertexCount = 0;
    /// Unweighted: x, y per vertex. Weighted: bindX, bindY, weight per influence.
    std::vector<float> vertices;
    /// Weighted only: per vertex, the influence count n followed by n bone indices.
    std::vector<int> bones;
    std::vector<float> regionUVs;  ///< as in the file: 0..1 over the original image
    std::vector<float> uvs;        ///< page texture coordinates, per vertex
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    /// The mesh whose deform keys also move this one (itself, or a linked mesh's source).
    const MeshAttachment* deformSource = this;

    bool isWeighted() const { return !bones.empty(); }
    /// Number of floats a deform key holds: two per vertex, or two per influence.
    size_t deformLength() const { return isWeighted() ? vertices.size() / 3 * 2 : vertices.size(); }
    /// Computes uvs from regionUVs and the region (call once after loading).
    void updateUVs();
};

/// Any other kind: kept so that lookups by name succeed; never drawn.
class OtherAttachment : public Attachment {
  public:
    using Attachment::Attachment;
};

}  // namespace engine
