#include "desktop/lib/LaunchClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace desktop {
namespace {

/// The launch moment the tool gave, in ns of CLOCK_MONOTONIC; negative without one.
long long launchNanoseconds() {
    static const long long launch = [] {
        const char* text = std::getenv("FLORIMO_LAUNCH_CLOCK");
        if (!text || !*text) return -1LL;
        char* end = nullptr;
        const long long ns = std::strtoll(text, &end, 10);
        return end && *end == '\0' && ns > 0 ? ns : -1LL;
    }();
    return launch;
}

double msSinceLaunch() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return static_cast<double>(ns - launchNanoseconds()) / 1e6;
}

bool stagesWanted() {
    static const bool wanted = [] {
        const char* text = std::getenv("FLORIMO_LAUNCH_STAGES");
        return text && text[0] == '1';
    }();
    return wanted;
}

bool g_firstFrameNoted = false;

}  // namespace

void noteLaunchStage(const char* stage) {
    if (launchNanoseconds() < 0 || !stagesWanted() || g_firstFrameNoted) return;
    std::fprintf(stderr, "florimo: %s %.1f ms after launch\n", stage, msSinceLaunch());
}

void noteFirstFramePresented() {
    if (g_firstFrameNoted) return;
    g_firstFrameNoted = true;
    if (launchNanoseconds() < 0) return;
    // The processor time of this thread too: on a busy machine the wall clock also counts the
    // waits for a core, this only the work (including the loading of the libraries).
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpuMs =
        static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    std::fprintf(stderr, "florimo: first frame presented %.1f ms after launch (%.1f ms of CPU)\n",
                 msSinceLaunch(), cpuMs);
}

}  // namespace desktop
