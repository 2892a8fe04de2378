/*
 * Redirects asset names to a scratch folder for the life of one object, and writes test files
 * there. The constructor and destructor both empty the texture and sprite frame caches, so nothing
 * loaded under one resolver is found under the other.
 */
#include "support/MediaFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/media/AssetPath.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "support/ProcessFolder.h"

namespace testing_support {

MediaFiles::MediaFiles(const std::string& name) {
    dir_ = freshFolder(name).string();
    const std::string d = dir_;
    // Captures a copy of the path, not `this`, so the resolver holds no pointer into this object.
    engine::setAssetPathResolver([d](const std::string& n) { return d + "/" + n; });
    engine::TextureCache::reset();
    engine::SpriteFrameCache::reset();
}

MediaFiles::~MediaFiles() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    engine::SpriteFrameCache::reset();
    engine::TextureCache::reset();
    engine::setAssetPathResolver(nullptr);
}

void MediaFiles::writePng(const std::string& file, const engine::Image& image) const {
    // ASSERT_TRUE returns from this function only; the calling test runs on after the failure.
    std::string reason;
    ASSERT_TRUE(engine::savePng(image, path(file), reason)) << reason;
}

void MediaFiles::writeBytes(const std::string& file, const std::string& bytes) const {
    std::ofstream(path(file), std::ios::binary) << bytes;
}

engine::Image MediaFiles::flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    engine::Image img{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}

}  // namespace testing_support
