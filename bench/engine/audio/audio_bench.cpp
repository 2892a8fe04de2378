// What a sound costs the frame that plays it: the facade over the silent books, and the SDL
// mixer with the decoded file cached or decoded afresh.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "support/ProcessFolder.h"
#include "support/Wav.h"

using engine::AudioEngine;
using engine::SdlAudioBackend;

namespace {

std::filesystem::path toneFile() {
    auto path = testing_support::processFolder() / "tone.wav";
    testing_support::writeBytes(path, testing_support::toneWav(1.0));
    return path;
}

void BM_SilentPlayAndStop(benchmark::State& state) {
    AudioEngine::reset();
    auto& audio = AudioEngine::instance();
    for (auto _ : state)
        audio.stopEffect(audio.playEffect("tap button.mp3"));
    AudioEngine::reset();
}
BENCHMARK(BM_SilentPlayAndStop);

void BM_SdlPlay(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::reset();
    auto& audio = AudioEngine::instance();
    auto sdl = SdlAudioBackend::open();
    if (!sdl) {
        state.SkipWithError("no SDL audio");
        return;
    }
    audio.setBackend(std::move(sdl));
    const std::string file = toneFile().string();
    for (auto _ : state) {
        if (!cached) audio.unloadEffect(file);
        audio.stopEffect(audio.playEffect(file));
    }
    AudioEngine::reset();
}
BENCHMARK(BM_SdlPlay)->ArgName("cached")->Arg(1)->Arg(0);

}  // namespace
