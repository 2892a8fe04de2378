// Particle placeholders: a particle plist (gravity or radial emitter keys, see the particle
// format notes) whose look follows its style, with its texture both named (a kit image next to
// it) and embedded (gzip + base64 PNG), so either reading path finds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/Manifest.h"

namespace assetkit {

/// The plist text for particle row `a`, embedding `texturePng` (the PNG bytes of its texture).
/// Returns false with a reason for an unknown style.
bool buildParticle(const Asset& a, const std::vector<uint8_t>& texturePng, std::string& plist,
                   std::string& error);

std::string base64(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes);
/// Decodes base64 (whitespace ignored); empty on malformed input.
std::vector<uint8_t> unbase64(const std::string& text);
/// Inflates gzip or zlib data; returns the input unchanged when it is neither (raw).
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& bytes);

}  // namespace assetkit
