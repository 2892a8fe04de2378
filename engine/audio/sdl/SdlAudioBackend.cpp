#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "audio";
std::atomic<bool> deviceOpen{false};  // the mixer is one per process (opened on any thread)
constexpr std::uintmax_t kMaxSoundFileBytes = std::uintmax_t{64} << 20;

int mixerLevel(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Opens a file for one of the mixer's loaders, or says why it cannot.
SDL_RWops* openFile(const SoundFile& file, std::string& reason) {
    if (file.path.empty()) {
        reason = "not found";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file.path, ec)) {
        reason = std::filesystem::exists(file.path, ec) ? "not a regular file" : "no such file";
        return nullptr;
    }
    // Effects are decoded whole into memory: a file past the limit every reader of outside
    // data keeps to is refused unread.
    if (const auto size = std::filesystem::file_size(file.path, ec);
        !ec && size > kMaxSoundFileBytes) {
        reason = "larger than " + std::to_string(kMaxSoundFileBytes >> 20) + " MB";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(file.path.c_str(), "rb");
    if (!rw) reason = SDL_GetError();
    return rw;
}

void reportUnplayable(const SoundFile& file, const char* what, const std::string& reason) {
    if (file.path.empty() || file.path == file.name) {
        logError(kTag, "cannot play %s \"%s\": %s", what, file.name.c_str(), reason.c_str());
    } else {
        logError(kTag, "cannot play %s \"%s\" (%s): %s", what, file.name.c_str(), file.path.c_str(),
                 reason.c_str());
    }
}

}  // namespace

struct SdlAudioBackend::State {
    // What one mixer channel is playing, as far as we know: the audio thread may end the
    // sound at any time, so "playing" is always asked of the mixer, never assumed. Only this
    // thread pauses and resumes, so "paused" is ours to keep (see holdChannel).
    struct Voice {
        unsigned id = 0;
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
        bool paused = false;
    };

    SdlAudioConfig config;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by resolved path
    std::unordered_set<std::string> badEffects;          // by the game's name, reported
    std::unordered_set<std::string> badMusic;
    // One per mixer channel: the table grows with the channels and is searched by id, so a
    // play takes no memory of its own (the channels are at most maxVoices).
    std::vector<Voice> voices;
    Mix_Music* music = nullptr;
    std::string musicPath;
    float effectsVolume = 1.0f;
    bool pitchNoted = false;
    bool voicesNoted = false;

    ~State() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        for (auto& [path, chunk] : chunks)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
    }

    Mix_Chunk* chunkFor(const SoundFile& file) {
        if (auto it = chunks.find(file.path); it != chunks.end()) return it->second;
        if (badEffects.count(file.name)) return nullptr;
        std::string reason;
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* rw = openFile(file, reason)) {
            chunk = Mix_LoadWAV_RW(rw, 1);
            if (!chunk) reason = Mix_GetError();
        }
        if (!chunk) {
            badEffects.insert(file.name);
            reportUnplayable(file, "sound", reason);
            return nullptr;
        }
        chunks.emplace(file.path, chunk);
        return chunk;
    }

    Mix_Music* loadMusic(const SoundFile& file) {
        if (badMusic.count(file.name)) return nullptr;
        std::string reason;
        Mix_Music* loaded = nullptr;
        if (SDL_RWops* rw = openFile(file, reason)) {
            loaded = Mix_LoadMUS_RW(rw, 1);  // the stream keeps rw and closes it when freed
            if (!loaded) reason = Mix_GetError();
        }
        if (!loaded) {
            badMusic.insert(file.name);
            reportUnplayable(file, "music", reason);
        }
        return loaded;
    }

    void freeMusic() {
        if (music) Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
    }

    // The channel now playing effect `id`, or -1 when it has ended or was never heard.
    int channelOf(unsigned id) const {
        if (id == 0) return -1;
        for (size_t ch = 0; ch < voices.size(); ++ch)
            if (voices[ch].id == id)
                return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
        return -1;
    }

    // A channel with nothing on it (paused ones are taken), growing the mixer when needed.
    int freeChannel() {
        for (size_t ch = 0; ch < voices.size(); ++ch)
            if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
        int have = static_cast<int>(voices.size());
        if (have >= config.maxVoices) return -1;
        int want = std::min(std::max(have * 2, 1), config.maxVoices);
        Mix_AllocateChannels(want);
        voices.resize(static_cast<size_t>(want));
        return have;
    }

    // Pauses a playing channel. The mixer marks a paused channel with the tick count of the
    // moment (SDL_GetTicks) and reads a mark of 0 as "not paused", so a pause in the first
    // millisecond after SDL started (or in the one millisecond every 49.7 days when the count
    // wraps) would be lost and the sound play on: wait that millisecond out.
    void holdChannel(int ch) {
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
        Mix_Pause(ch);
        voices[ch].paused = true;
    }

    void releaseChannel(int ch) {
        Mix_Resume(ch);
        voices[ch].paused = false;
    }

    void forget(int ch) { voices[ch] = {}; }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const SdlAudioConfig& config) {
    OpenLog lines;
    auto backend = openQuietly(config, lines);
    for (const auto& [level, line] : lines) {
        if (level == LogLevel::Error)
            logError(kTag, "%s", line.c_str());
        else
            logWarning(kTag, "%s", line.c_str());
    }
    return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openQuietly(const SdlAudioConfig& config,
                                                              OpenLog& log) {
    if (deviceOpen.exchange(true)) {
        log.emplace_back(LogLevel::Error,
                         "cannot open SDL audio: another SDL audio backend is still open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.emplace_back(LogLevel::Error, std::string("cannot start SDL audio: ") + SDL_GetError());
        deviceOpen = false;
        return nullptr;
    }
    // WAV needs no decoder library; MP3 and OGG do, and are loaded here rather than on the
    // first play so that a missing one shows up at start.
    constexpr int kDecoders = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(kDecoders) & kDecoders) != kDecoders)
        log.emplace_back(LogLevel::Warning,
                         std::string("some sound decoders are missing: ") + Mix_GetError());
    if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, config.channels, config.chunkSize) !=
        0) {
        log.emplace_back(LogLevel::Error,
                         std::string("cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->config = config;
    state->config.maxVoices = std::max(config.maxVoices, 1);
    int voices = std::clamp(config.voices, 1, state->config.maxVoices);
    Mix_AllocateChannels(voices);
    state->voices.resize(static_cast<size_t>(voices));
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(state)));
}

namespace {

// One device opening, handed to a thread of SDL's own.
struct OpenJob {
    SdlAudioConfig config;
    SdlAudioBackend::OpenLog lines;
    std::unique_ptr<SdlAudioBackend> backend;
};

int openOnSdlThread(void* data) {
    auto* job = static_cast<OpenJob*>(data);
    job->backend = SdlAudioBackend::openQuietly(job->config, job->lines);
    return 0;
}

}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::openInBackground(const SdlAudioConfig& config) {
    return std::make_unique<DeferredAudioBackend>([config] {
        // SDL keeps state per thread (its error text) and frees it only for the threads it
        // started itself: the opening runs on one of those, so nothing of it outlives the open.
        OpenJob job{config, {}, nullptr};
        if (SDL_Thread* thread = SDL_CreateThread(&openOnSdlThread, "florimo-audio-open", &job))
            SDL_WaitThread(thread, nullptr);
        else
            openOnSdlThread(&job);
        DeferredAudioBackend::Opened opened;
        opened.backend = std::move(job.backend);
        for (auto& [level, line] : job.lines)
            opened.log.emplace_back(level, std::move(line));
        return opened;
    });
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}
SdlAudioBackend::~SdlAudioBackend() = default;

// ---- Music -----------------------------------------------------------------------------

void SdlAudioBackend::playMusic(const SoundFile& file, bool loop) {
    State& s = *state_;
    Mix_HaltMusic();  // the old track goes even when the new one cannot play
    if (!s.music || s.musicPath != file.path) {
        s.freeMusic();
        s.music = s.loadMusic(file);
        if (s.music) s.musicPath = file.path;
    }
    if (s.music && Mix_PlayMusic(s.music, loop ? -1 : 0) != 0)
        logError(kTag, "cannot play music \"%s\": %s", file.name.c_str(), Mix_GetError());
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) state_->freeMusic();
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

bool SdlAudioBackend::isMusicPaused() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerLevel(volume));
}

int SdlAudioBackend::musicLevel() const {
    return Mix_VolumeMusic(-1);
}

// ---- Effects ---------------------------------------------------------------------------

void SdlAudioBackend::playEffect(unsigned id, const SoundFile& file, const EffectParams& params) {
    State& s = *state_;
    Mix_Chunk* chunk = s.chunkFor(file);
    if (!chunk) return;
    if (params.pitch != 1.0f && !s.pitchNoted) {
        s.pitchNoted = true;
        logWarning(kTag, "pitch %g asked for \"%s\": sounds play at their recorded pitch",
                   static_cast<double>(params.pitch), file.name.c_str());
    }
    int ch = s.freeChannel();
    if (ch < 0) {
        if (!s.voicesNoted) {
            s.voicesNoted = true;
            logWarning(kTag, "%d sounds already playing: \"%s\" and later ones are dropped",
                       s.config.maxVoices, file.name.c_str());
        }
        return;
    }
    s.forget(ch);  // whatever played here before has ended
    Mix_Volume(ch, mixerLevel(s.effectsVolume * params.gain));
    // Centre is full level on both sides, which also removes a pan left by the last sound.
    auto side = [](float p) { return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, p))); };
    Mix_SetPanning(ch, side(1.0f - params.pan), side(1.0f + params.pan));
    if (Mix_PlayChannel(ch, chunk, params.loop ? -1 : 0) < 0) {
        logError(kTag, "cannot play sound \"%s\": %s", file.name.c_str(), Mix_GetError());
        return;
    }
    s.voices[ch] = {.id = id, .gain = params.gain, .chunk = chunk};
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int ch = state_->channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    state_->forget(ch);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (int ch = state_->channelOf(id); ch >= 0) state_->holdChannel(ch);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (int ch = state_->channelOf(id); ch >= 0) state_->releaseChannel(ch);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(state_->voices.begin(), state_->voices.end(), State::Voice{});
}

void SdlAudioBackend::pauseAllEffects() {
    State& s = *state_;
    for (size_t ch = 0; ch < s.voices.size(); ++ch)
        if (s.voices[ch].id != 0 && s.channelOf(s.voices[ch].id) >= 0)
            s.holdChannel(static_cast<int>(ch));
}

void SdlAudioBackend::resumeAllEffects() {
    State& s = *state_;
    for (size_t ch = 0; ch < s.voices.size(); ++ch)
        if (s.voices[ch].paused) s.releaseChannel(static_cast<int>(ch));
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    return state_->channelOf(id) >= 0;
}

bool SdlAudioBackend::isEffectPaused(unsigned id) const {
    int ch = state_->channelOf(id);
    return ch >= 0 && state_->voices[ch].paused;
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    State& s = *state_;
    s.effectsVolume = volume;
    for (size_t ch = 0; ch < s.voices.size(); ++ch)
        if (s.voices[ch].id != 0)
            Mix_Volume(static_cast<int>(ch), mixerLevel(volume * s.voices[ch].gain));
}

int SdlAudioBackend::effectLevel(unsigned id) const {
    int ch = state_->channelOf(id);
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

void SdlAudioBackend::preloadEffect(const SoundFile& file) {
    state_->chunkFor(file);
}

void SdlAudioBackend::unloadEffect(const SoundFile& file) {
    State& s = *state_;
    s.badEffects.erase(file.name);  // a file put right since may be tried again
    auto it = s.chunks.find(file.path);
    if (it == s.chunks.end()) return;
    // The mixer reads a chunk while it plays: halt its channels before freeing it.
    for (size_t ch = 0; ch < s.voices.size(); ++ch) {
        if (s.voices[ch].chunk == it->second) {
            Mix_HaltChannel(static_cast<int>(ch));
            s.forget(static_cast<int>(ch));
        }
    }
    Mix_FreeChunk(it->second);
    s.chunks.erase(it);
}

size_t SdlAudioBackend::cachedEffectCount() const {
    return state_->chunks.size();
}

int SdlAudioBackend::voiceCount() const {
    return static_cast<int>(state_->voices.size());
}

}  // namespace engine
