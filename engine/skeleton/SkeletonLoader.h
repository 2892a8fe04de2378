// SkeletonLoader: the replaceable path from file names to shared skeleton data.
//
// Three process-wide hooks, each a std::function the program may replace (an empty function
// puts the default back):
//   - the file reader, which returns a file's bytes (default: read from disk);
//   - the texture loader, which turns an atlas page image path into a texture (default: a
//     shared 1x1 white texture, until the program wires its texture cache in);
//   - the data loader, which every skeleton node built from (JSON file, atlas file, scale)
//     goes through (default: parse(), which reads and parses both files every time).
// A program that keeps one parsed SkeletonData per file installs its own data loader, which
// decides whether to call parse() or to hand back data it already holds. Whatever it hands
// back stays alive for as long as it keeps a reference: nodes only add their own.
//
//     SkeletonLoader::setDataLoader([&](const std::string& json, const std::string& atlas,
//                                       float scale) {
//         auto& slot = cache[json];
//         if (!slot) slot = SkeletonLoader::parse(json, atlas, scale);
//         return slot;
//     });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// Returns the whole content of a file, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;
/// Returns the skeleton data for (JSON file, atlas file, scale), or null on failure.
using SkeletonDataLoader = std::function<Ptr<SkeletonData>(
    const std::string& jsonFile, const std::string& atlasFile, float scale)>;

class SkeletonLoader {
  public:
    static void setFileReader(FileReader reader);
    static void setTextureLoader(TextureLoader loader);
    static void setDataLoader(SkeletonDataLoader loader);

    /// The default file reader: the whole file from disk, or nothing.
    static std::optional<std::string> readFileFromDisk(const std::string& path);
    /// Reads through the current file reader.
    static std::optional<std::string> readFile(const std::string& path);
    /// Loads through the current texture loader.
    static Ptr<Texture> loadTexture(const std::string& path);
    /// Goes through the current data loader (what skeleton nodes built from files call).
    static Ptr<SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                  float scale);

    /// The default data loader: reads the atlas (page images through the texture loader,
    /// relative to the atlas file's folder) and the JSON, and parses them. Logs and returns
    /// null when either file is missing or unusable.
    static Ptr<SkeletonData> parse(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale);
    /// Reads and parses just an atlas file (null, logged, when missing or unusable).
    static Ptr<Atlas> loadAtlas(const std::string& atlasFile);
};

}  // namespace engine
