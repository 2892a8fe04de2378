/*
 * Turns text or a tone name into mono float samples and packs such samples into MP3 bytes. Spoken
 * text comes from running espeak-ng as a child process and reading the WAV it prints; the effects
 * and the tune are computed sample by sample. Samples from either source can be cut or padded to a
 * set duration before they are encoded. Failures show up as an empty vector, not as an exception
 * or message, so callers have to check for emptiness. Noise restarts from a fixed seed on each
 * synthesis, which makes the output repeatable.
 */
#include "tools/assets/Sound.h"

#include <fcntl.h>
#include <lame/lame.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

extern char** environ;

namespace assetkit {

namespace {

constexpr double kTau = 6.283185307179586;

// Runs argv with stdout into a pipe; returns the bytes written and whether it exited 0.
bool runCapture(const std::vector<std::string>& args, std::vector<uint8_t>& out) {
    // The child writes to fds[1] and this process reads from fds[0].
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // These pointers borrow the strings in args, which must stay alive and unchanged until the
    // spawn returns. args needs at least the program name, since argv[0] is what gets looked up on
    // PATH.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the read loop: while it is open, read never reports
    // end of file and the loop would hang.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    uint8_t buf[65536];
    // Drain the pipe before waiting. A child with more output than the pipe holds blocks until
    // someone reads, so calling waitpid first could deadlock.
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        // Output is appended, and bytes already read stay in out even when the result is false.
        out.insert(out.end(), buf, buf + n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as a failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Linear fade in and out, as a gain from 0 to 1. With len 2 and release 0.1, t = 1.95 gives 0.5.
// The max keeps the gain at 0 once t has passed len.
float envelope(double t, double len, double attack, double release) {
    if (t < attack) return static_cast<float>(t / attack);
    if (t > len - release) return static_cast<float>(std::max(0.0, (len - t) / release));
    return 1;
}

// A small deterministic noise source, so a kit is the same every time it is made.
struct Noise {
    // The state must not be zero: the xorshift steps below would then return zero forever.
    uint32_t s = 0x12345678;
    // Keeps the low 24 bits and scales them to roughly -1 to 1.
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }
};

}  // namespace

bool speechAvailable() {
    // The probe runs once per process and its answer is kept, so installing espeak-ng later goes
    // unnoticed until a restart.
    static bool available = [] {
        std::vector<uint8_t> out;
        return runCapture({"espeak-ng", "--version"}, out);
    }();
    return available;
}

std::vector<float> speak(const std::string& text, int wpm) {
    std::vector<float> samples;
    if (!speechAvailable() || text.empty()) return samples;
    std::vector<uint8_t> wav;
    // A friendly, slightly higher voice; the text is an argument, never a shell command.
    if (!runCapture({"espeak-ng", "-v", "en-us+f3", "-s", std::to_string(wpm), "-p", "60",
                     "--stdout", "--", text},
                    wav))
        return samples;
    // RIFF header, then find the "data" chunk (espeak-ng writes 22050 Hz 16-bit mono).
    size_t pos = 12;
    // Each chunk is a 4-byte id, a little-endian 4-byte length and the body. Chunks before the
    // data, including the format one, are skipped unread, so the sample format is assumed.
    while (pos + 8 <= wav.size()) {
        uint32_t len = wav[pos + 4] | wav[pos + 5] << 8 | wav[pos + 6] << 16 |
                       static_cast<uint32_t>(wav[pos + 7]) << 24;
        if (std::memcmp(&wav[pos], "data", 4) == 0) {
            pos += 8;
            // A declared length beyond the whole file means "up to the end". An odd last byte is
            // dropped by the loop below.
            size_t end = std::min(wav.size(), len > wav.size() ? wav.size() : pos + len);
            for (size_t i = pos; i + 1 < end; i += 2)
                samples.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8) / 32768.0f);
            break;
        }
        // RIFF pads odd-sized chunks to an even length, hence the extra byte.
        pos += 8 + len + (len & 1);
    }
    return samples;
}

std::vector<float> fitLength(std::vector<float> s, double seconds) {
    size_t n = static_cast<size_t>(seconds * kSampleRate);
    if (s.size() > n) {
        s.resize(n);
        // Cut audio fades over its last tenth of a second, down to exactly 0 on the final sample,
        // to avoid a click. Shorter input gets trailing silence instead.
        size_t fade = std::min<size_t>(n, kSampleRate / 10);
        for (size_t i = 0; i < fade; ++i)
            s[n - 1 - i] *= static_cast<float>(i) / fade;
    }
    s.resize(n, 0.0f);
    return s;
}

std::vector<float> synthesise(const std::string& tone, double len, bool loop) {
    // The buffer lasts at least 0.05 s, while the envelope follows len itself: a one-shot of 0.02
    // s ends in 0.03 s of silence.
    size_t n = static_cast<size_t>(std::max(0.05, len) * kSampleRate);
    std::vector<float> out(n, 0.0f);
    Noise noise;
    double phase = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate, f = t / len;
        float v = 0,
              env = envelope(t, len, loop ? 0.2 : 0.005, loop ? 0.2 : std::min(0.1, len / 3));
        auto sine = [&](double hz) { return static_cast<float>(std::sin(kTau * hz * t)); };
        // Phase is accumulated because the frequency moves; computing it as hz * t would bend the
        // sweep. Each call advances it, so a tone may call this only once per sample.
        auto chirp = [&](double from, double to) {
            phase += kTau * (from + (to - from) * f) / kSampleRate;
            return static_cast<float>(std::sin(phase));
        };
        float wn = noise.next();
        lp += 0.08 * (wn - lp);  // low-passed noise
        if (tone == "blip" || tone == "click")
            v = sine(tone == "blip" ? 880 : 1200) * static_cast<float>(std::exp(-t * 30));
        else if (tone == "pop")
            v = chirp(900, 200) * static_cast<float>(std::exp(-t * 12));
        else if (tone == "thud")
            v = (sine(90) * 0.8f + static_cast<float>(lp) * 2) *
                static_cast<float>(std::exp(-t * 14));
        else if (tone == "chime" || tone == "sparkle")
            v = (sine(1320) + sine(1760) * 0.6f + sine(2640) * (tone == "sparkle" ? 0.5f : 0.2f)) *
                0.4f * static_cast<float>(std::exp(-t * 5));
        else if (tone == "fanfare") {
            const double notes[] = {523.25, 659.25, 783.99, 1046.5};
            // Four equal steps: f = 0.6 gives note 2. The min holds the last note when f reaches 1
            // or more.
            int k = std::min(3, static_cast<int>(f * 4));
            v = (sine(notes[k]) + 0.4f * sine(notes[k] * 2)) * 0.5f;
        } else if (tone == "grow")
            v = chirp(300, 900) * 0.5f;
        else if (tone == "fall")
            v = chirp(900, 200) * 0.5f;
        else if (tone == "whoosh" || tone == "slide" || tone == "flutter") {
            // Half a sine over the whole length: silent at both ends, loudest in the middle.
            float amp =
                static_cast<float>(std::sin(kTau * 0.5 * f)) *
                (tone == "flutter" ? static_cast<float>(0.6 + 0.4 * std::sin(kTau * 18 * t)) : 1);
            v = static_cast<float>(lp) * 3 * amp;
        } else if (tone == "rain" || tone == "pour" || tone == "swim" || tone == "splash" ||
                   tone == "wind")
            v = (tone == "wind" ? static_cast<float>(lp) * 3 : wn * 0.25f) *
                (tone == "splash" ? static_cast<float>(std::exp(-t * 8))
                                  : static_cast<float>(0.8 + 0.2 * std::sin(kTau * 0.5 * t)));
        else if (tone == "thunder")
            v = static_cast<float>(lp) * 4 *
                static_cast<float>(0.6 + 0.4 * std::sin(kTau * 0.75 * t));
        else if (tone == "engine")
            v = static_cast<float>(std::copysign(0.3, std::sin(kTau * 55 * t)) + lp);
        else if (tone == "dig" || tone == "crunch" || tone == "rustle" || tone == "grain" ||
                 tone == "peck") {
            double rate = tone == "dig" ? 2.5 : tone == "peck" ? 6 : 8;
            // Position within the current burst, from 0 to 1. For "dig", t = 0.5 gives 1.25, so
            // 0.25 into the second burst.
            double local = std::fmod(t * rate, 1.0);
            v = wn * static_cast<float>(std::exp(-local * 10)) * 0.6f;
        } else if (tone == "chirp")
            v = chirp(2200, 3200) * static_cast<float>(0.5 + 0.5 * std::sin(kTau * 12 * t)) * 0.5f;
        else if (tone == "meow")
            v = chirp(500, 750) * static_cast<float>(std::sin(kTau * 0.5 * f)) * 0.6f;
        else if (tone == "bark")
            v = (sine(220) + static_cast<float>(lp) * 2) *
                static_cast<float>(std::exp(-std::fmod(t, 0.4) * 8)) * 0.6f;
        else if (tone == "croak")
            v = static_cast<float>(std::copysign(0.3, std::sin(kTau * 110 * t))) *
                static_cast<float>(0.5 + 0.5 * std::sin(kTau * 9 * t));
        else if (tone == "giggle")
            v = chirp(600, 400) * static_cast<float>(0.5 + 0.5 * std::sin(kTau * 10 * t)) * 0.6f;
        else if (tone == "boing")
            v = static_cast<float>(std::sin(kTau * (200 + 150 * std::sin(kTau * 6 * t)) * t)) *
                static_cast<float>(std::exp(-t * 4));
        else if (tone == "slurp")
            v = chirp(300, 700) * (0.5f + 0.5f * wn) * 0.5f;
        else if (tone == "bubbles")
            v = static_cast<float>(std::sin(kTau * (400 + 600 * std::fmod(t * 7, 1.0)) * t)) * 0.4f;
        else if (tone == "melody") {
            // A gentle pentatonic tune, eight notes a bar; the length holds whole bars.
            const double scale[] = {392.0, 440.0, 523.25, 587.33, 659.25, 783.99};
            const int tune[] = {0, 2, 4, 2, 3, 1, 2, 0, 4, 5, 4, 2, 3, 2, 1, 0};
            double beat = 0.5;
            // At t = 1.3 the index is 2, so tune[2] = 4 picks 659.25 Hz. The 16 notes repeat after
            // 8 seconds.
            int idx = static_cast<int>(t / beat);
            double local = std::fmod(t, beat);
            double hz = scale[tune[idx % 16]];
            // The lead note decays from each beat. Beneath it, a steady bass holds the first note
            // of each group of four, an octave lower: index 6 uses tune[4].
            v = static_cast<float>((std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * hz * 2 * t)) *
                                       std::exp(-local * 3) * 0.35 +
                                   0.15 * std::sin(kTau * scale[tune[(idx / 4 * 4) % 16]] / 2 * t));
        } else
            v = sine(660) * 0.3f;
        // Mixed voices can add up to more than full scale, so the result is clamped.
        out[i] = std::clamp(v * env * 0.8f, -1.0f, 1.0f);
    }
    return out;
}

std::vector<uint8_t> encodeMp3(const std::vector<float>& samples) {
    static std::mutex initMutex;  // LAME builds shared tables on first use
    lame_global_flags* gf = nullptr;
    {
        // The lock covers set-up only; encoding works on this call's own handle and can run in
        // parallel.
        std::lock_guard<std::mutex> lock(initMutex);
        gf = lame_init();
        if (!gf) return {};
        lame_set_in_samplerate(gf, kSampleRate);
        lame_set_out_samplerate(gf, kSampleRate);
        lame_set_num_channels(gf, 1);
        lame_set_mode(gf, MONO);
        lame_set_brate(gf, 48);
        lame_set_quality(gf, 7);
        // The tag frame would have to be filled in after encoding, which this one-pass output
        // doesn't do.
        lame_set_bWriteVbrTag(gf, 0);
        if (lame_init_params(gf) < 0) {
            lame_close(gf);
            return {};
        }
    }
    // Clamping first keeps the cast from wrapping: 1.0 becomes 32767 and -1.0 becomes -32767.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    // LAME's worst case is 1.25 bytes per sample plus 7200; the further 8192 leaves room for the
    // flush.
    std::vector<uint8_t> out(static_cast<size_t>(1.25 * pcm.size() + 7200 + 8192));
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                               static_cast<int>(out.size()));
    // Flushing emits the frames LAME still buffers, placed right after the n bytes written. It is
    // skipped if encoding failed, and the handle is closed either way.
    int m = n >= 0 ? lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n) : -1;
    lame_close(gf);
    if (n < 0 || m < 0) return {};
    out.resize(static_cast<size_t>(n + m));
    return out;
}

}  // namespace assetkit
