// A renderer that draws nothing and records what was submitted, for draw-order tests and
// benchmarks.
//
// records() is the submission order (the scene graph's visit order) with each command's global
// z; inDrawOrder() is the order a render queue draws them in (by global z, stable within one z).
// A node may name its next submissions with setLabel() so a test can compare name lists
// (ProbeNode in Probes.h does).
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace testing_support {

struct DrawRecord {
    enum class Kind { Triangles, Lines };
    Kind kind = Kind::Triangles;
    std::string label;
    float globalZ = 0;
    const engine::Texture* texture = nullptr;
    engine::BlendFunc blend;
    engine::ColorMask mask;
    std::vector<engine::Vertex> vertices;  // triangles (when geometry is kept)
    std::vector<uint16_t> indices;
    std::vector<engine::Vec2> points;  // lines (when geometry is kept)
    engine::Color4F color;
    float width = 0;
};

class RecordingRenderer : public engine::Renderer {
  public:
    /// Without geometry only kind, label, texture, blend, mask and global z are kept (cheaper).
    explicit RecordingRenderer(bool keepGeometry = true) : keepGeometry_(keepGeometry) {}

    void beginFrame() override {
        records_.clear();
        label_.clear();
        ++frames_;
    }

    void addTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                      std::span<const uint16_t> indices, const engine::BlendFunc& blend,
                      const engine::ColorMask& mask, float globalZ) override {
        DrawRecord& r = records_.emplace_back();
        r.kind = DrawRecord::Kind::Triangles;
        r.label = label_;
        r.globalZ = globalZ;
        r.texture = texture;
        r.blend = blend;
        r.mask = mask;
        if (keepGeometry_) {
            r.vertices.assign(vertices.begin(), vertices.end());
            r.indices.assign(indices.begin(), indices.end());
        }
    }

    void addLines(std::span<const engine::Vec2> points, const engine::Color4F& color, float width,
                  float globalZ) override {
        DrawRecord& r = records_.emplace_back();
        r.kind = DrawRecord::Kind::Lines;
        r.label = label_;
        r.globalZ = globalZ;
        r.color = color;
        r.width = width;
        if (keepGeometry_) r.points.assign(points.begin(), points.end());
    }

    /// Names the submissions that follow (until the next call or frame).
    void setLabel(const std::string& label) { label_ = label; }

    /// This frame's commands in submission order.
    const std::vector<DrawRecord>& records() const { return records_; }
    /// This frame's commands in the order a render queue draws them.
    std::vector<DrawRecord> inDrawOrder() const {
        std::vector<DrawRecord> sorted = records_;
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const DrawRecord& a, const DrawRecord& b) { return a.globalZ < b.globalZ; });
        return sorted;
    }
    static std::vector<std::string> labelsOf(const std::vector<DrawRecord>& records) {
        std::vector<std::string> out;
        for (const auto& r : records)
            out.push_back(r.label);
        return out;
    }
    std::vector<std::string> labels() const { return labelsOf(records_); }
    /// Frames begun so far.
    int frames() const { return frames_; }

  private:
    bool keepGeometry_;
    std::vector<DrawRecord> records_;
    std::string label_;
    int frames_ = 0;
};

}  // namespace testing_support
