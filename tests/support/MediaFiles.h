// MediaFiles: a scratch asset folder for media tests.
//
// Makes a fresh folder in the process's test folder (support/ProcessFolder.h), points the
// asset path resolver at it and empties the texture and sprite frame
// caches; undoes all of that, folder included, when it goes.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace testing_support {

class MediaFiles {
  public:
    explicit MediaFiles(const std::string& name);
    ~MediaFiles();
    MediaFiles(const MediaFiles&) = delete;
    MediaFiles& operator=(const MediaFiles&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }
    /// Writes `image` as a PNG under `file`.
    void writePng(const std::string& file, const engine::Image& image) const;
    /// Writes raw bytes under `file`.
    void writeBytes(const std::string& file, const std::string& bytes) const;
    /// A w x h image filled with one colour.
    static engine::Image flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

  private:
    std::string dir_;
};

}  // namespace testing_support
