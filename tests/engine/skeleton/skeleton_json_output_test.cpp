// The reader's output, pinned: a canonical dump (SkeletonDump.h) of what it loads from the
// asset kit's skeletons and from fixtures in every layout, fingerprinted, against the
// fingerprints the previous reader (a straightforward lookup-by-name walk) gave for the same
// bytes. A faster reader has to load exactly the same data.
//
// A kit file whose bytes changed since the table was made is not compared (its expected
// dump is unknown); the test says so, and skips when no kit file is left to compare.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SkeletonDump.h"
#include "SkeletonFixtures.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "support/SyntheticSkeleton.h"

namespace {

using engine::Ptr;
using engine::SkeletonLoader;
using skeleton_test::fixture;
using skeleton_test::SkeletonDump;

uint64_t fingerprint(const std::string& s) {  // FNV-1a, 64 bits
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string text(const std::string& path) {
    return SkeletonLoader::readFile(path).value_or("");
}

Ptr<engine::Atlas> atlasFrom(const std::string& path) {
    return engine::Atlas::parse(text(path), std::filesystem::path(path).filename().string(), "",
                                {});
}

struct KitFile {
    const char* name;
    uint64_t json, dump;  // fingerprints of the file and of what was read from it
};

// Made from the kit as generated when the reader was rewritten (scale 1, the kit's atlas).
constexpr KitFile kKit[] = {
    {"All_Season_character.json", 0x26fe3d74fac99579ull, 0xbdde3542286681a5ull},
    {"Boy.json", 0xe6bccf549ed6772aull, 0x947b389e9685a750ull},
    {"Bubble_face.json", 0xcffa4b8eb7b0e164ull, 0x13b82e280ed157e6ull},
    {"Cat Standing.json", 0x30e08f9b411a4806ull, 0xf888f59fb481d338ull},
    {"Cat_Betch_satanding.json", 0x6ffe2aee054a8ca1ull, 0xe93e77d86bda53dfull},
    {"Character_3_S_Side.json", 0xa45f1f9ff33e3694ull, 0xfe4658de9b3004abull},
    {"Rabbit.json", 0xcea8829421c8f7bfull, 0x4f825676c7fb9d5dull},
    {"Sunflower.json", 0x824db58395330124ull, 0xc117fa8dfe2ab9d2ull},
    {"Turtle.json", 0xf539bcb3f77744a7ull, 0x4dc894bdef66f1e7ull},
    {"birds.json", 0xdc39a8a69ea3b904ull, 0xebdf0c70396af80dull},
    {"birds_1.json", 0x1b765e8888c3b6c4ull, 0xaf87d715723a4e8full},
    {"birds_2.json", 0x6a0a6f2d9ad39393ull, 0xd19724b06c66f58cull},
    {"birds_3.json", 0x456e8f4c06ac5d26ull, 0xace324b792ba3885ull},
    {"butter_fly_1.json", 0xc01f4d068dee71acull, 0xd7881fdfc4513d59ull},
    {"butter_fly_2.json", 0x9bc2640cb6e43351ull, 0xc27f317a38a390a8ull},
    {"butter_fly_3.json", 0x9d028a2c38f70076ull, 0x3ca3b7c779d925efull},
    {"crab.json", 0xbb00b60b65cc1d94ull, 0x23b125576521f8cbull},
    {"monkey_update.json", 0x68e76624bf5d6bc8ull, 0x4d0fef210d76d1e3ull},
    {"penguin 01.json", 0x2fcdf16f33a589fbull, 0x1fe4ab4b79b51944ull},
    {"puppy.json", 0xbb0031a7d947bf08ull, 0x8d48e4915215ccf4ull},
    {"side_bird.json", 0xe43aeccc74bf473bull, 0xd17ffcae47f160cdull},
    {"turtle_cat_squirell3.json", 0x25dbe5edaa1c0cd1ull, 0xdf403f03c2ec2929ull},
    {"water_Cycle_Char.json", 0x1089ca84a6f07defull, 0xae52d09a05924bc0ull},
};

TEST(SkeletonJsonOutput, EveryKitSkeletonReadsAsBefore) {
    const std::string dir = FLORIMO_ASSETS_DIR;
    int compared = 0;
    std::vector<std::string> changed;
    for (const KitFile& f : kKit) {
        const std::string json = text(dir + "/" + f.name);
        if (json.empty() || fingerprint(json) != f.json) {
            changed.push_back(f.name);
            continue;
        }
        SCOPED_TRACE(f.name);
        std::string atlas = dir + "/" + f.name;
        atlas.replace(atlas.size() - 5, 5, ".atlas");
        engine::LogCapture quiet;
        const std::string dump =
            SkeletonDump::of(engine::readSkeletonJson(json, f.name, atlasFrom(atlas)));
        EXPECT_EQ(fingerprint(dump), f.dump) << dump.substr(0, 400);
        ++compared;
    }
    if (!changed.empty()) {
        std::string list;
        for (const std::string& n : changed)
            list += " " + n;
        std::printf("kit files changed since their fingerprints were taken:%s\n", list.c_str());
    }
    if (compared == 0) GTEST_SKIP() << "no kit skeleton left as fingerprinted in " << dir;
}

struct FixtureCase {
    const char* name;
    const char* atlas;  // fixture, "synthetic", or empty for none
    float scale;
    uint64_t dump;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.name << " at scale " << c.scale;
}

class SkeletonJsonFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(SkeletonJsonFixtures, ReadAsBefore) {
    const FixtureCase& c = GetParam();
    const std::string name = c.name;
    Ptr<engine::Atlas> atlas;
    std::string json;
    if (name == "rig.json") {
        testing_support::SyntheticRig rig;
        rig.animations = 1;
        json = testing_support::syntheticSkeletonJson(rig);
        atlas = engine::Atlas::parse(testing_support::syntheticAtlas(), "rig.atlas", "", {});
    } else {
        json = text(fixture(name));
        if (*c.atlas) atlas = atlasFrom(fixture(c.atlas));
    }
    ASSERT_FALSE(json.empty());
    engine::LogCapture log;
    const std::string dump = SkeletonDump::of(engine::readSkeletonJson(json, name, atlas, c.scale));
    EXPECT_TRUE(log.records().empty()) << log.lines().front();
    EXPECT_EQ(fingerprint(dump), c.dump) << dump.substr(0, 400);
}

// 3.7 with an atlas, 3.8 (skins as a list, a skin named after its attachments, number
// curves, linked meshes, draw order), 4.1 (single-axis and colour timelines, absolute
// curves, nested deform, events) and the generated rig, at two load scales.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SkeletonJsonFixtures,
    ::testing::Values(FixtureCase{"chain.json", "chain.atlas", 1, 0xd18f6e2518dce969ull},
                      FixtureCase{"chain.json", "chain.atlas", 2, 0xc43160ec6b78cd66ull},
                      FixtureCase{"layout38.json", "", 1, 0x03d2ec59255a9d68ull},
                      FixtureCase{"layout38.json", "", 2, 0x3ba4bc8913da6109ull},
                      FixtureCase{"layout41.json", "", 1, 0x96b6e88e1205eb02ull},
                      FixtureCase{"layout41.json", "", 2, 0xafe766617125021aull},
                      FixtureCase{"rig.json", "synthetic", 1, 0x24d346374b98096dull},
                      FixtureCase{"rig.json", "synthetic", 2, 0x71485b7ac8f9236cull}),
    [](const auto& p) { return std::to_string(p.index); });

}  // namespace
