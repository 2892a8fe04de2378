// Textures for particle systems: the image an emitter file names or embeds, and the soft
// white dot drawn when it has neither.
//
// The rule for an emitter (EmitterConfig): its `textureFileName` next to the plist wins, then
// the same name in the asset roots, then the image embedded in `textureImageData` (base64,
// gzip- or zlib-packed or stored as it is). When all of them fail the caller draws
// softDotTexture(), so a broken effect is still visible, and logs the reasons.
//
//   std::string why;
//   Ptr<Texture> t = loadEmitterTexture(config, "effects", &why);
//   if (!t) logError("particles", "snow.plist: %s", why.c_str());
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

struct EmitterConfig;

/// Images wider or higher than this are refused before they are decoded.
constexpr int kMaxParticleTextureSide = 2048;
/// The most an embedded image file may inflate to: room for the largest image stored with no
/// compression of its own.
constexpr size_t kMaxEmbeddedImageBytes = size_t{20} << 20;

/// Decodes a whole image file held in memory into a straight-alpha RGBA texture called
/// `name`. PNG, JPEG and TIFF are accepted, told apart by their first bytes. Returns nothing,
/// with the reason in `*why`, for anything else, a damaged image, a PNG in the platform-
/// optimised "CgBI" variant (it must be re-exported) or an image larger than
/// kMaxParticleTextureSide on a side.
Ptr<Texture> decodeImageFile(std::span<const uint8_t> bytes, const std::string& name,
                             std::string* why);

/// The texture of an emitter, by the rule above. `plistFolder` is the folder of the plist's
/// asset name ("" for a plist at the top of a root). Nothing, with the reasons for each
/// source tried in `*why`, when no source gives an image.
Ptr<Texture> loadEmitterTexture(const EmitterConfig& config, std::string_view plistFolder,
                                std::string* why);

/// A small white dot with soft edges, made once and shared (it lives until the process ends).
/// It is marked as a placeholder.
Texture* softDotTexture();

}  // namespace engine
