// Broken art: every file a scene opens is damaged in a copy of the kit (deleted, cut to half,
// bit-flipped, zeroed or oversized) and the scene is played by the monkey. It must end with
// status 0, never crash, and say which file it could not use. The damage kind turns with the
// scene, so over the sweep every kind meets every kind of file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "desktop/lib/GameBinding.h"
#include "desktop/lib/Program.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "support/ProcessFolder.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Deleted, Truncated, BitFlipped, Zeroed, Oversized };
constexpr Damage kDamages[] = {Damage::Deleted, Damage::Truncated, Damage::BitFlipped,
                               Damage::Zeroed, Damage::Oversized};
constexpr const char* kDamageNames[] = {"deleted", "truncated", "bit-flipped", "zeroed",
                                        "oversized"};
constexpr const char* kEvents = "200";

std::string kitDir() {
    return fs::weakly_canonical(FLORIMO_ASSETS_DIR).string();
}

struct ArtRun {
    int status = -1;
    std::string err;
    std::vector<std::string> logLines;
    /// Asset name -> the path it resolved to ("" when no root held it).
    std::map<std::string, std::string> looked;
};

ArtRun play(const std::string& assets, const std::string& scene, std::vector<std::string> extra) {
    const fs::path data = testing_support::freshFolder("data");
    std::vector<std::string> args = {"--headless", "--data",  data.string(), "--assets",
                                     assets,       "--scene", scene};
    args.insert(args.end(), extra.begin(), extra.end());
    ArtRun r;
    engine::FileUtils::setLookupObserver([&r](std::string_view name, const std::string& path) {
        r.looked[std::string(name)] = path;
    });
    engine::LogCapture capture;
    std::ostringstream out, err;
    desktop::ProgramEnv env;
    env.out = &out;
    env.err = &err;
    env.programDir = data.string();
    r.status = desktop::runProgram(args, env);
    engine::FileUtils::setLookupObserver(nullptr);
    r.err = err.str();
    r.logLines = capture.lines();
    return r;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool isPng(const std::vector<uint8_t>& b) {
    return b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}

std::vector<uint8_t> damaged(std::vector<uint8_t> bytes, Damage damage, uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto below = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    switch (damage) {
        case Damage::Deleted:
            break;
        case Damage::Truncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::BitFlipped:
            for (int i = 0; i < 8 && !bytes.empty(); ++i)
                bytes[below(bytes.size())] ^= static_cast<uint8_t>(1u << below(8));
            break;
        case Damage::Zeroed:
            std::fill(bytes.begin(), bytes.end(), uint8_t{0});
            break;
        case Damage::Oversized:
            if (isPng(bytes)) {
                // The header claims 100000 x 100000 pixels.
                for (size_t at : {size_t{16}, size_t{20}}) {
                    const uint32_t px = 100000;
                    for (int k = 0; k < 4; ++k)
                        bytes[at + k] = static_cast<uint8_t>(px >> (24 - 8 * k));
                }
            } else {
                const size_t size = std::max<size_t>(bytes.size(), 4096);
                for (size_t i = 0; i < size; ++i)
                    bytes.push_back(static_cast<uint8_t>(below(256)));
            }
            break;
    }
    return bytes;
}

/// A copy of the kit whose files are links to the kit's, except the damaged ones.
fs::path damagedKit(const std::map<std::string, Damage>& damages, uint64_t seed) {
    const fs::path kit = kitDir();
    const fs::path copy = testing_support::freshFolder("kit");
    for (auto it = fs::recursive_directory_iterator(kit); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path to = copy / fs::relative(it->path(), kit);
        if (it->is_directory()) {
            fs::create_directories(to);
            continue;
        }
        std::error_code ec;
        fs::create_hard_link(it->path(), to, ec);
        if (ec) fs::create_symlink(it->path(), to);
    }
    for (const auto& [name, damage] : damages) {
        const fs::path target = copy / name;
        const std::vector<uint8_t> bytes = readBytes(target);
        // Never write through the link: that would damage the kit itself.
        fs::remove(target);
        if (damage != Damage::Deleted) writeBytes(target, damaged(bytes, damage, seed));
    }
    return copy;
}

bool named(const ArtRun& r, const std::string& name) {
    const std::string base = fs::path(name).filename().string();
    const auto hit = [&](const std::string& line) { return line.find(base) != std::string::npos; };
    return std::any_of(r.logLines.begin(), r.logLines.end(), hit) || hit(r.err);
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Whether the damage must show as a line naming the file. A flipped bit, a cut or trailing
/// junk may leave a file that still reads. Headless runs never decode sounds. A particle
/// image falls back to the one its plist embeds, quietly. A zeroed atlas is read as a page
/// with an empty name: its lines name the page, not the atlas.
bool mustBeNamed(const std::string& name, Damage damage) {
    if (endsWith(name, ".mp3") || endsWith(name, ".wav") || endsWith(name, ".ogg")) return false;
    if (name.rfind("particle_", 0) == 0) return false;
    if (endsWith(name, ".atlas") && damage == Damage::Zeroed) return false;
    if (damage == Damage::Deleted || damage == Damage::Zeroed) return true;
    return damage == Damage::Oversized && endsWith(name, ".png");
}

class BrokenArt : public ::testing::TestWithParam<size_t> {};

std::vector<std::string> sceneNames() {
    return desktop::makeFlorimoGame()->sceneNames();
}

TEST_P(BrokenArt, EveryFileTheSceneOpensMayBeDamaged) {
    const size_t index = GetParam();
    const std::string scene = sceneNames().at(index);
    const std::string kit = kitDir();

    const ArtRun clean = play(kit, scene, {"--seconds", "2"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    std::map<std::string, Damage> damages;
    // The turn is kept per kind of file and starts at the scene's index: the first file of
    // each kind gets another damage in each scene.
    std::map<std::string, size_t> turns;
    for (const auto& [name, path] : clean.looked) {
        if (path.rfind(kit + "/", 0) != 0) continue;
        const size_t turn = index + turns[fs::path(name).extension().string()]++;
        damages[name] = kDamages[turn % std::size(kDamages)];
    }
    ASSERT_FALSE(damages.empty()) << scene << " opened no file of the kit";

    const uint64_t seed = 1000 + index;
    const fs::path broken = damagedKit(damages, seed);
    const ArtRun r =
        play(broken.string(), scene, {"--monkey", kEvents, "--seed", std::to_string(seed)});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const auto& [name, damage] : damages) {
        if (!r.looked.count(name)) continue;  // not opened this time
        const bool said = named(r, name);
        std::cout << "[broken-art] " << scene << " " << name << " "
                  << kDamageNames[static_cast<int>(damage)] << (said ? " logged" : " quiet")
                  << "\n";
        if (mustBeNamed(name, damage)) {
            EXPECT_TRUE(said) << scene << ": " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BrokenArt, ::testing::Range(size_t{0}, sceneNames().size()),
                         [](const auto& p) { return sceneNames().at(p.param); });

}  // namespace
