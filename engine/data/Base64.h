// Base64 (standard alphabet, '=' padding), as used by <data> in property lists and by
// embedded particle textures.
//
// Decoding skips every whitespace character (files wrap the text in lines) and accepts a
// missing final padding; any other character outside the alphabet, '=' in the middle, or a
// lone trailing character makes the text invalid and the decoder returns nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64Encode(std::span<const uint8_t> bytes);
std::string base64Encode(std::string_view bytes);
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace engine
