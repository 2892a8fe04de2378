/*
 * Turns file names into atlases and skeleton data through three replaceable functions kept in one
 * static record. load() calls the data hook, which by default is parse(): it gets the atlas, then
 * the JSON text, and hands both to readSkeletonJson(). Both files are read through the file hook,
 * and the texture hook is passed down to the atlas parser. A setter affects the calls that follow
 * it; data already returned is not reloaded.
 */
#include "engine/skeleton/SkeletonLoader.h"

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {
namespace {
// 64 shifted left by 20 is 67,108,864 bytes (64 MiB).
constexpr size_t kMaxSkeletonFileBytes = size_t{64} << 20;
}  // namespace

std::optional<std::string> SkeletonLoader::readFileFromDisk(const std::string& path) {
    // Outside data: a regular file of a sane size, never a FIFO or a device.
    auto bytes = readWholeFile(path, kMaxSkeletonFileBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

namespace {

// Ignores the path, so all pages share one texture. It is created on the first call, not at
// program start, and the static reference keeps it alive afterwards.
Ptr<Texture> whiteTexture(const std::string&) {
    static Ptr<Texture> white =
        Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "skeleton-white");
    return white;
}

struct Hooks {
    FileReader reader = SkeletonLoader::readFileFromDisk;
    TextureLoader textures = whiteTexture;
    SkeletonDataLoader data = SkeletonLoader::parse;
};

// A function-local static is built on first use, so a setter called from another file's static
// initialiser still finds the defaults in place.
Hooks& hooks() {
    static Hooks h;
    return h;
}

// "ui/hero.atlas" gives "ui"; a name without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void SkeletonLoader::setFileReader(FileReader reader) {
    // An empty std::function tests false and would throw if called, so it is swapped for the
    // default here and readFile() can call the hook unchecked.
    hooks().reader = reader ? std::move(reader) : FileReader(readFileFromDisk);
}

void SkeletonLoader::setTextureLoader(TextureLoader loader) {
    hooks().textures = loader ? std::move(loader) : TextureLoader(whiteTexture);
}

void SkeletonLoader::setDataLoader(SkeletonDataLoader loader) {
    hooks().data = loader ? std::move(loader) : SkeletonDataLoader(parse);
}

std::optional<std::string> SkeletonLoader::readFile(const std::string& path) {
    return hooks().reader(path);
}

Ptr<Texture> SkeletonLoader::loadTexture(const std::string& path) {
    return hooks().textures(path);
}

Ptr<SkeletonData> SkeletonLoader::load(const std::string& jsonFile, const std::string& atlasFile,
                                       float scale) {
    return hooks().data(jsonFile, atlasFile, scale);
}

Ptr<Atlas> SkeletonLoader::loadAtlas(const std::string& atlasFile) {
    std::optional<std::string> text = readFile(atlasFile);
    if (!text) {
        logError("atlas", "%s: cannot be read", atlasFile.c_str());
        return nullptr;
    }
    return Atlas::parse(*text, atlasFile, directoryOf(atlasFile), hooks().textures);
}

Ptr<SkeletonData> SkeletonLoader::parse(const std::string& jsonFile, const std::string& atlasFile,
                                        float scale) {
    Ptr<Atlas> atlas = loadAtlas(atlasFile);
    // Without an atlas the JSON is not even read; loadAtlas() runs first because
    // readSkeletonJson() takes the atlas over.
    if (!atlas) return nullptr;
    std::optional<std::string> json = readFile(jsonFile);
    if (!json) {
        logError("skeleton", "%s: cannot be read", jsonFile.c_str());
        return nullptr;
    }
    return readSkeletonJson(*json, jsonFile, std::move(atlas), scale);
}

}  // namespace engine
