// Skeleton runtime costs: reading a 1 MB skeleton file (against the bare JSON parse of the
// same bytes as the floor) and one frame of 20 playing skeletons of 40 bones each.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<rapidjson/document.h>)
#include <rapidjson/document.h>
#define FLORIMO_HAVE_RAPIDJSON 1
#endif

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/SyntheticSkeleton.h"

namespace {

using engine::Ptr;

// About 1 MB: 40 bones, three keyed timelines each, 8 keys, in enough animations.
const std::string& bigJson() {
    static const std::string json = [] {
        testing_support::SyntheticRig rig;
        rig.animations = 1;
        std::string s;
        while ((s = testing_support::syntheticSkeletonJson(rig)).size() < (1u << 20))
            ++rig.animations;
        return s;
    }();
    return json;
}

Ptr<engine::Atlas> atlas() {
    return engine::Atlas::parse(testing_support::syntheticAtlas(), "synthetic.atlas", "", {});
}

void BM_ReadSkeletonJson(benchmark::State& state) {
    const std::string& json = bigJson();
    Ptr<engine::Atlas> a = atlas();
    for (auto _ : state) {
        Ptr<engine::SkeletonData> data = engine::readSkeletonJson(json, "big.json", a);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_ReadSkeletonJson)->Unit(benchmark::kMillisecond);

// The floor: simdjson's DOM parse of the same bytes, including a padded copy of them (the
// reader copies into its parser's kept buffer), no skeleton built. The reader is meant to
// stay within 1.5 times this.
void BM_RawParseSimdjson(benchmark::State& state) {
    const std::string& json = bigJson();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string padded(json);
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RawParseSimdjson)->Unit(benchmark::kMillisecond);

// The two above side by side: each turn parses the bytes and then reads them, so that both
// meet the same state of a shared machine; `ratio` is the read's time over the parse's, the
// figure the reader is held to (each the smallest of its turns).
void BM_ReadAgainstParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& json = bigJson();
    Ptr<engine::Atlas> a = atlas();
    simdjson::dom::parser parser;
    double bestParse = 1e30, bestRead = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            simdjson::padded_string padded(json);
            simdjson::dom::element doc;
            if (parser.parse(padded).get(doc)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(doc);
        }
        const auto t1 = Clock::now();
        Ptr<engine::SkeletonData> data = engine::readSkeletonJson(json, "big.json", a);
        benchmark::DoNotOptimize(data.get());
        data = nullptr;
        const auto t2 = Clock::now();
        bestParse = std::min(bestParse, std::chrono::duration<double, std::milli>(t1 - t0).count());
        bestRead = std::min(bestRead, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["parse_ms"] = bestParse;
    state.counters["read_ms"] = bestRead;
    state.counters["ratio"] = bestRead / bestParse;
}
BENCHMARK(BM_ReadAgainstParse)->Unit(benchmark::kMillisecond);

struct KitFile {
    std::string name, json;
    Ptr<engine::Atlas> atlas;
};

// Every skeleton of the asset kit that has its atlas beside it.
std::vector<KitFile> kitFiles() {
    std::vector<KitFile> files;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(FLORIMO_ASSETS_DIR, ec)) {
        if (e.path().extension() != ".json") continue;
        std::filesystem::path atlasPath = e.path();
        atlasPath.replace_extension(".atlas");
        if (!std::filesystem::exists(atlasPath)) continue;
        KitFile f{e.path().filename().string(), slurp(e.path()), nullptr};
        f.atlas = engine::Atlas::parse(slurp(atlasPath), atlasPath.string(), "", {});
        files.push_back(std::move(f));
    }
    return files;
}

int64_t kitBytes(const std::vector<KitFile>& files) {
    int64_t bytes = 0;
    for (const KitFile& f : files)
        bytes += int64_t(f.json.size());
    return bytes;
}

// Every skeleton of the asset kit, as a scene's construction reads them (atlases ready).
void BM_ReadKitSkeletons(benchmark::State& state) {
    const std::vector<KitFile> files = kitFiles();
    if (files.empty()) state.SkipWithError("no kit skeletons in " FLORIMO_ASSETS_DIR);
    for (auto _ : state)
        for (const KitFile& f : files)
            benchmark::DoNotOptimize(engine::readSkeletonJson(f.json, f.name, f.atlas).get());
    state.counters["files"] = double(files.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * kitBytes(files));
}
BENCHMARK(BM_ReadKitSkeletons)->Unit(benchmark::kMillisecond);

// Its floor, as BM_RawParseSimdjson is the big file's: the bare parse of the same files.
// Small files cost the reader more per byte than a large one (each has its bones, slots,
// skins and attachments to build), so the two ratios differ.
void BM_RawParseKitSkeletons(benchmark::State& state) {
    const std::vector<KitFile> files = kitFiles();
    if (files.empty()) state.SkipWithError("no kit skeletons in " FLORIMO_ASSETS_DIR);
    simdjson::dom::parser parser;
    for (auto _ : state)
        for (const KitFile& f : files) {
            simdjson::padded_string padded(f.json);
            simdjson::dom::element doc;
            if (parser.parse(padded).get(doc)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(doc);
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * kitBytes(files));
}
BENCHMARK(BM_RawParseKitSkeletons)->Unit(benchmark::kMillisecond);

#ifdef FLORIMO_HAVE_RAPIDJSON
// The alternative DOM parser, for the record (header-only; measured when installed).
void BM_RawParseRapidjson(benchmark::State& state) {
    const std::string& json = bigJson();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(json.c_str(), json.size());
        if (doc.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_RawParseRapidjson)->Unit(benchmark::kMillisecond);
#endif

class NullRenderer : public engine::Renderer {
  public:
    void addTriangles(const engine::Texture*, std::span<const engine::Vertex> v,
                      std::span<const uint16_t>, const engine::BlendFunc&, const engine::ColorMask&,
                      float) override {
        vertices += v.size();
    }
    void addLines(std::span<const engine::Vec2>, const engine::Color4F&, float, float) override {}
    size_t vertices = 0;
};

std::vector<Ptr<engine::SkeletonNode>> twentyPlaying() {
    testing_support::SyntheticRig rig;  // 40 bones
    rig.animations = 3;
    Ptr<engine::SkeletonData> data =
        engine::readSkeletonJson(testing_support::syntheticSkeletonJson(rig), "rig.json", atlas());
    std::vector<Ptr<engine::SkeletonNode>> nodes;
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(engine::SkeletonNode::createWithData(data));
        nodes.back()->setAnimation(0, "anim" + std::to_string(i % 3), true);
        nodes.back()->setPosition(float(i * 40), 100);
    }
    return nodes;
}

// One frame of the director's work for 20 skeletons: advance, pose, world transforms.
void BM_Update20Skeletons(benchmark::State& state) {
    auto nodes = twentyPlaying();
    for (auto _ : state)
        for (auto& n : nodes)
            n->update(1.0f / 60.0f);
}
BENCHMARK(BM_Update20Skeletons)->Unit(benchmark::kMicrosecond);

// And drawing them: world vertices, colours and batching into the renderer.
void BM_Draw20Skeletons(benchmark::State& state) {
    auto nodes = twentyPlaying();
    NullRenderer r;
    for (auto& n : nodes)
        n->update(1.0f / 60.0f);
    for (auto _ : state)
        for (auto& n : nodes)
            n->visit(r, engine::VisitState{});
    benchmark::DoNotOptimize(r.vertices);
}
BENCHMARK(BM_Draw20Skeletons)->Unit(benchmark::kMicrosecond);

}  // namespace
