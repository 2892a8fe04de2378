// Shared pieces of the asset-kit tests: the real manifest, scratch folders and file edits.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ProcessFolder.h"
#include "tools/assets/Kit.h"
#include "tools/assets/Manifest.h"

namespace kit_test {

namespace fs = std::filesystem;

inline const assetkit::Manifest& realManifest() {
    static const assetkit::Manifest m = [] {
        assetkit::Manifest out;
        std::vector<std::string> errors;
        out.load(FLORIMO_MANIFEST, errors);
        return out;
    }();
    return m;
}

/// A fresh, empty folder in the process's test folder; removed with the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(testing_support::freshFolder("assets-" + name)) {}
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

/// Replaces every occurrence of `from` in file `p`.
inline void replaceInFile(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = readText(p);
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
    writeText(p, s);
}

}  // namespace kit_test
