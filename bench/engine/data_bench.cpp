// Property-list parsing and key-value store writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Plist.h"
#include "engine/data/StoreFile.h"
#include "support/ProcessFolder.h"

namespace {

/// A caption dictionary of about `bytes` bytes: keys with one string per language.
std::string captionDictionary(size_t bytes) {
    engine::PlistValue root = engine::PlistValue::dict();
    std::string xml;
    for (int i = 0; xml.size() < bytes; ++i) {
        engine::PlistValue lines = engine::PlistValue::array();
        for (int lang = 0; lang < 11; ++lang) {
            lines.push(engine::PlistValue::string("Look, the leaves turn red & gold in autumn (" +
                                                  std::to_string(i) + ")"));
        }
        root.set("ph1_season_" + std::to_string(i), std::move(lines));
        if (i % 100 == 99) xml = engine::writePlist(root);
    }
    return xml;
}

void BM_PlistParse1MB(benchmark::State& state) {
    const std::string xml = captionDictionary(size_t{1} << 20);
    for (auto _ : state) {
        engine::PlistResult r = engine::parsePlist(xml, "bench.plist");
        benchmark::DoNotOptimize(r.value.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PlistParse1MB)->Unit(benchmark::kMillisecond);

void BM_PlistWrite1MB(benchmark::State& state) {
    const engine::PlistValue v = engine::parsePlist(captionDictionary(size_t{1} << 20)).value;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string xml = engine::writePlist(v);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PlistWrite1MB)->Unit(benchmark::kMillisecond);

void fill(engine::KeyValueStore& store, int keys) {
    for (int i = 0; i < keys; ++i) {
        store.setStringForKey("SpineDataFlag_character_" + std::to_string(i) + ".json", "true");
    }
}

/// One changed key and an explicit flush: the full atomic, durable write of 200 keys.
void BM_StoreFlush200Keys(benchmark::State& state) {
    // With an engine context alive a change waits for the flush (or the next frame), as in the
    // game.
    engine::EngineContext context;
    const auto dir = testing_support::freshFolder("store");
    {
        engine::KeyValueStore store((dir / "store.txt").string());
        fill(store, 199);
        int n = 0;
        for (auto _ : state) {
            store.setIntegerForKey("SpineIndex", ++n);
            if (!store.flush()) state.SkipWithError("flush failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFlush200Keys)->Unit(benchmark::kMicrosecond);

/// The text encoding alone, without the disk.
void BM_StoreEncode200Keys(benchmark::State& state) {
    engine::StoreEntries entries;
    for (int i = 0; i < 200; ++i)
        entries["SpineDataFlag_character_" + std::to_string(i) + ".json"] = "true";
    for (auto _ : state) {
        std::string text = engine::encodeStoreFile(entries);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_StoreEncode200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
