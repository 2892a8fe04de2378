// Sound placeholders: spoken lines (espeak-ng speaking the English text, when it is installed)
// and synthesised effects, music and ambience, all encoded as real MP3 (LAME) so the audio
// engine's decoders read them whatever the file name's extension promises.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetkit {

constexpr int kSampleRate = 22050;

/// True when the espeak-ng program can be run (checked once).
bool speechAvailable();
/// Speaks `text` (no shell involved); empty when speech is not available or fails.
std::vector<float> speak(const std::string& text, int wordsPerMinute);
/// A synthesised sound of `seconds`; `loop` makes the end meet the start. Unknown tones give a
/// soft beep.
std::vector<float> synthesise(const std::string& tone, double seconds, bool loop);
/// Fits speech into `seconds` (pads with silence; shortens with a fade when it is longer).
std::vector<float> fitLength(std::vector<float> samples, double seconds);
/// MPEG-1/2 layer III bytes of mono samples at kSampleRate; empty on failure.
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples);

}  // namespace assetkit
