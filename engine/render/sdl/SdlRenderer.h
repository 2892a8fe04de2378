// SdlRenderer: draws a frame's commands with an SDL_Renderer (SDL_RenderGeometry), for a
// window with a GPU.
//
//   SdlRenderer gpu(window);               // makes an accelerated SDL renderer for the window
//   director.setRenderer(&gpu);
//   ... director.step(dt); gpu.present();
//
// The design surface (1024 x 768 by default) is stretched over the renderer's whole output,
// origin bottom-left, y up. Textures are uploaded on first use and again when their version
// changes; uploads no longer used for a while are dropped.
//
// Blend functions map to SDL modes: straight alpha to SDL_BLENDMODE_BLEND, (SrcAlpha, One) to
// ADD, (One, Zero) to NONE, (DstColor, Zero) to MOD, (DstColor, OneMinusSrcAlpha) to MUL, and
// every other pair to SDL_ComposeCustomBlendMode with the software rasterizer's alpha rule.
// Where the SDL renderer refuses a custom mode (SDL's own software renderer refuses them all)
// premultiplied drawing is done as straight alpha on an un-premultiplied copy of the texture
// (equal up to rounding), and any other pair falls back to BLEND with one log line. Two
// built-in modes treat alpha differently from the rasterizer: ADD keeps the target's alpha and
// MOD and MUL keep it too; on a window this is invisible.
//
// Channel masks have no SDL equivalent: a masked draw reads the covered pixels back, draws into
// a scratch target and writes back only the allowed channels. That is slow and meant for the
// rare masked draw, not for every frame. For exact, machine-independent pixels use the
// SoftwareRenderer (and CanvasPresenter) instead; it is also the better choice when SDL can
// only give its own software renderer (SDL 2.26's software triangles overflow on large
// textured ones, so here they are cut into small pieces first, and they are neither filtered
// nor drawn on several threads).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer : public RenderQueue {
  public:
    /// Draws with `renderer`, which stays the caller's and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer, Size designSize = {1024, 768});
    /// Makes an accelerated renderer for `window` (any renderer if none is accelerated) and
    /// owns it. isValid() says whether that worked.
    explicit SdlRenderer(SDL_Window* window, Size designSize = {1024, 768});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    void setDesignSize(const Size& size);
    void setClearColor(const Color4B& c) { clearColor_ = c; }

    void beginFrame() override;
    void endFrame() override;
    /// Shows the drawn frame (SDL_RenderPresent).
    void present();

    /// The output's pixels as RGBA, top row first (empty on failure).
    Image capture();
    bool savePng(const std::string& path);

    /// Uploads held now (tests).
    size_t uploadedTextureCount() const { return uploads_.size(); }

  private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };
    SDL_Texture* textureFor(const Texture& texture, bool straightCopy);
    int blendModeFor(const BlendFunc& blend, bool& straightFallback);
    int chooseBlendMode(const BlendFunc& blend, bool& straightFallback);
    void drawBatch(const Texture* texture, const BlendFunc& blend, const ColorMask& mask);
    void drawMasked(const Texture* texture, const BlendFunc& blend, const ColorMask& mask);
    void submit(const Texture* texture, const BlendFunc& blend);
    void dropUnusedUploads();
    void detectSoftware();
    void appendVertex(const Vertex& v);
    static bool needsCut(const Vertex& a, const Vertex& b, const Vertex& c, int texSize);
    void appendSplit(const Vertex& a, const Vertex& b, const Vertex& c, int texSize, int depth);

    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    bool softwareSdl_ = false;  // SDL's software renderer: large textured triangles are cut
    Size designSize_;
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, Upload> uploads_;          // by texture id
    std::unordered_map<uint64_t, Upload> straightUploads_;  // un-premultiplied copies
    SDL_Texture* scratch_ = nullptr;
    SDL_Texture* staging_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    bool reportedBlend_ = false, reportedMask_ = false;
    struct ChosenBlend {
        BlendFunc func;
        int mode;
        bool straight;
    };
    std::vector<ChosenBlend> chosenBlends_;  // what each blend function maps to here

    // The batch being collected: SDL vertices and indices in output pixels.
    std::vector<float> batchXY_;
    std::vector<Color4B> batchColor_;
    std::vector<float> batchUV_;
    std::vector<int> batchIndices_;
};

}  // namespace engine
