/*
 * Turns one recorded audio call into its line of trace text. The call kind picks the wording, and
 * only the fields that kind uses are read, so unused defaults never reach the text. An effect play
 * is built in two parts: the fixed part here, then whatever effectExtras returns for its
 * parameters.
 */
#include "engine/audio/AudioEvent.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

// Effect parameters appear in a trace line only when a caller departs from the defaults, so
// the common line stays short: `effect play "tap button.mp3" once id=4`.
std::string effectExtras(const EffectParams& p) {
    std::string out;
    // Each piece brings its own leading space, so the result joins straight onto the id: pitch
    // 1.5, pan 0, gain 0.5 gives " pitch=1.5 gain=0.5". Exact comparison works because the
    // defaults 1 and 0 have exact float values.
    if (p.pitch != 1.0f) out += formatString(" pitch=%g", static_cast<double>(p.pitch));
    if (p.pan != 0.0f) out += formatString(" pan=%g", static_cast<double>(p.pan));
    if (p.gain != 1.0f) out += formatString(" gain=%g", static_cast<double>(p.gain));
    return out;
}

}  // namespace

std::string describe(const AudioEvent& e) {
    const char* repeat = e.loop ? "loop" : "once";
    const double volume = static_cast<double>(e.volume);
    switch (e.call) {
        case AudioCall::MusicPlay:
            return formatString("music play \"%s\" %s", e.file.c_str(), repeat);
        case AudioCall::MusicStop:
            return e.releaseData ? "music stop release" : "music stop";
        case AudioCall::MusicPause:
            return "music pause";
        case AudioCall::MusicResume:
            return "music resume";
        case AudioCall::MusicVolume:
            return formatString("music volume %g", volume);
        case AudioCall::EffectPlay:
            // The word loop or once comes from e.loop; params.loop is not read, so whoever fills
            // the event must set both.
            return formatString("effect play \"%s\" %s id=%u", e.file.c_str(), repeat, e.id) +
                   effectExtras(e.params);
        case AudioCall::EffectStop:
            return formatString("effect stop id=%u", e.id);
        case AudioCall::EffectPause:
            return formatString("effect pause id=%u", e.id);
        case AudioCall::EffectResume:
            return formatString("effect resume id=%u", e.id);
        case AudioCall::EffectStopAll:
            return "effect stop-all";
        case AudioCall::EffectPauseAll:
            return "effect pause-all";
        case AudioCall::EffectResumeAll:
            return "effect resume-all";
        case AudioCall::EffectVolume:
            return formatString("effect volume %g", volume);
        case AudioCall::EffectPreload:
            return formatString("effect preload \"%s\"", e.file.c_str());
        case AudioCall::EffectUnload:
            return formatString("effect unload \"%s\"", e.file.c_str());
    }
    // Reached only when call holds a value outside the enumerators.
    return "audio ?";
}

}  // namespace engine
