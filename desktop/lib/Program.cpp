#include "desktop/lib/Program.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "desktop/lib/AssetFolder.h"
#include "desktop/lib/GameBinding.h"
#include "desktop/lib/HeadlessScreen.h"
#include "desktop/lib/LaunchClock.h"
#include "desktop/lib/Monkey.h"
#include "desktop/lib/Options.h"
#include "desktop/lib/Script.h"
#include "desktop/lib/Session.h"
#include "desktop/lib/Trace.h"
#include "desktop/lib/Window.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/ImageReadAhead.h"
#include "game/startup/GameContext.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHeadlessSeed = 1;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

// Set by SIGINT / SIGTERM during a headless run: the run ends after the frame, cleanly.
std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

/// SIGINT and SIGTERM end a headless run cleanly while it lives.
class InterruptGuard {
  public:
    InterruptGuard() {
        g_interrupted = false;
        previousInt_ = std::signal(SIGINT, onInterrupt);
        previousTerm_ = std::signal(SIGTERM, onInterrupt);
    }
    ~InterruptGuard() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

  private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

/// The game context of one run: every process-wide service made for it and torn down after it.
std::unique_ptr<GameContext> startContext(const std::string& assets, const std::string& data,
                                          uint64_t seed, bool headless, WindowKind window,
                                          std::vector<engine::ImageReadAhead> imagesAhead) {
    engine::EngineSetup setup;
    if (!assets.empty()) setup.assetFolders.push_back(assets);
    setup.imagesAhead = std::move(imagesAhead);
    setup.writableFolder = data;
    setup.seed = seed;
    // The device opens on a thread of its own, so the first frame never waits for it (it logs
    // why when it cannot, once it has tried).
    // A page has no threads of its own; the browser's audio opens without waiting anyway.
    if (!headless)
        setup.audio = window == WindowKind::Page ? engine::SdlAudioBackend::open()
                                                 : engine::SdlAudioBackend::openInBackground();
    return std::make_unique<GameContext>(std::move(setup));
}

/// A file opened for writing the trace; closed with the object unless close() came first.
struct TraceFile {
    std::FILE* file = nullptr;
    ~TraceFile() {
        if (file) std::fclose(file);
    }
    /// Closes the file; false with the reason when the last of it could not be written.
    bool close(std::string& error) {
        std::FILE* f = std::exchange(file, nullptr);
        if (!f || std::fclose(f) == 0) return true;
        error = std::strerror(errno);
        return false;
    }
};

uint64_t clockSeed() {
    // The desktop front end is the one place a clock may be read.
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

/// Scripts are small; a larger "script" is a mistake (or a device that never ends).
constexpr size_t kMaxScriptBytes = size_t{64} << 20;

std::optional<std::string> readFile(const std::string& path, std::string& error) {
    std::string why;
    // A stream is fine (--script /dev/stdin, a pipe): scripts may be made on the fly.
    auto bytes = engine::readWholeStream(path, kMaxScriptBytes, &why);
    if (!bytes) {
        error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool isFolder(const std::string& path) {
    std::error_code ec;  // a symbolic-link loop or an unreadable path is simply not a folder
    return fs::is_directory(path, ec);
}

#ifndef FLORIMO_KIT_DIR
#define FLORIMO_KIT_DIR ""
#endif

/// The options besides --monkey and --seed that a monkey run needs to be replayed.
std::string monkeyReplayOptions(const Options& opt) {
    std::string out;
    if (!opt.scene.empty()) out += " --scene " + opt.scene;
    for (const auto& g : opt.globals)
        out += " --global " + g.name + "=" + g.value;
    if (opt.fps != 60) out += " --fps " + std::to_string(opt.fps);
    return out.empty() ? out : out.substr(1);
}

void runHeadless(Session& session, int fps) {
    InterruptGuard interrupts;
    const float dt = 1.0f / static_cast<float>(fps);
    for (uint64_t n = 1; !session.finished(); ++n) {
        // The clock counts whole frames, so it does not drift from n / fps.
        session.frame(dt, static_cast<double>(n) / fps);
        if (g_interrupted) session.stop();
    }
}

}  // namespace

std::string executableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}

int runProgram(const std::vector<std::string>& args, const ProgramEnv& env) {
    std::ostream& out = env.out ? *env.out : std::cout;
    std::ostream& err = env.err ? *env.err : std::cerr;
    auto fail = [&](int status, const std::string& message) {
        err << "florimo: " << message << "\n";
        return status;
    };

    noteLaunchStage("program started");
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.ok()) return fail(kStatusUsage, parsed.error + " (see --help)");
    const Options& opt = parsed.options;
    if (opt.help) {
        out << usageText();
        return 0;
    }
    if (opt.version) {
        out << versionText() << "\n";
        return 0;
    }

    std::unique_ptr<GameBinding> game = env.makeGame ? env.makeGame() : makeFlorimoGame();
    const std::vector<std::string> scenes = game->sceneNames();
    if (opt.listScenes) {
        for (const auto& name : scenes)
            out << name << "\n";
        return 0;
    }
    if (!opt.scene.empty() && std::find(scenes.begin(), scenes.end(), opt.scene) == scenes.end())
        return fail(kStatusUsage, "--scene " + opt.scene + ": no such scene (see --list-scenes)");

    Session::Config config;
    config.seconds = opt.seconds;
    const uint64_t seed = opt.seed ? *opt.seed : opt.headless ? kHeadlessSeed : clockSeed();
    if (opt.monkey > 0) {
        if (!opt.script.empty())
            return fail(kStatusUsage, "--monkey and --script cannot be given together");
        config.script = monkeyScript(seed, opt.monkey);
        config.hasScript = true;
    }
    if (!opt.script.empty()) {
        std::string error;
        auto text = readFile(opt.script, error);
        if (!text) return fail(kStatusUsage, "--script: " + error);
        ParsedScript script = parseScript(*text);
        if (!script.ok()) {
            err << script.error << "\n";
            return kStatusUsage;
        }
        config.script = std::move(script.commands);
        config.hasScript = true;
    }

    std::string assets = opt.assets;
    if (!assets.empty() && !isFolder(assets))
        return fail(kStatusUsage, "--assets " + assets + ": not a folder");
    if (assets.empty()) assets = findAssetFolder(env.programDir, FLORIMO_KIT_DIR);

    TraceFile traceFile;
    if (!opt.trace.empty()) {
        traceFile.file = std::fopen(opt.trace.c_str(), "w");
        if (!traceFile.file) return fail(kStatusUsage, "--trace " + opt.trace + ": cannot write");
    }

    // The pictures of the game's own first frame start decoding on the workers now, so they
    // are there when that frame is drawn: opening the window, making the context and the
    // launch take longer than decoding them (a scene asked for by name has pictures of its own,
    // which its making starts).
    std::vector<engine::ImageReadAhead> imagesAhead;
    if (opt.scene.empty())
        for (const std::string& name : game->firstScenePictures())
            if (auto ahead = engine::readImageAhead(name, {assets}))
                imagesAhead.push_back(std::move(*ahead));

    // The window first: without a display nothing else needs to start.
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Window> window;
    if (opt.headless) {
        const engine::Size design = engine::Director::kDesignSize;
        screen =
            makeHeadlessScreen(static_cast<int>(design.width), static_cast<int>(design.height));
    } else {
        std::string error;
        window = Window::open(error, env.window);
        if (!window) return fail(kStatusFailed, error + " (--headless runs without one)");
        if (opt.fixedStep) window->setFixedStep(1.0 / opt.fps);
    }
    Screen& shown = window ? window->screen() : *screen;

    noteLaunchStage("window open");
    std::unique_ptr<GameContext> context =
        startContext(assets, opt.data, seed, opt.headless, env.window, std::move(imagesAhead));
    noteLaunchStage("game context made");
    {
        // How the picture fills the window: --fit, kept for the next runs, else the kept one.
        engine::KeyValueStore& store = engine::KeyValueStore::instance();
        const FitChoice fit = chooseFit(opt.fit, store.getStringForKey(kFitKey));
        if (fit.remember) store.setStringForKey(kFitKey, fitName(fit.fit));
        if (window) window->setFit(fit.fit);
    }

    std::unique_ptr<Trace> trace;
    if (traceFile.file) {
        trace = std::make_unique<Trace>(traceFile.file);
        trace->attach();
        game->setHostObserver([t = trace.get()](const std::string& call) { t->host(call); });
    }

    int status = 0;
    {
        Session session(std::move(config), *game, shown, trace.get());
        LaunchPlan plan;
        plan.firstScene = opt.scene;
        plan.startsPrograms = !opt.headless;
        if (!opt.headless) plan.openPage = env.openPage;
        plan.beforeFirstScene = [&opt] {
            for (const auto& g : opt.globals)
                applyGlobal(g);
        };
        std::unique_ptr<MonkeyWatch> monkey;
        if (opt.monkey > 0)
            monkey = std::make_unique<MonkeyWatch>(session, seed, monkeyReplayOptions(opt));
        session.launch(plan);
        noteLaunchStage("game launched");
        if (window) {
            window->run(session);
        } else {
            runHeadless(session, opt.fps);
        }
        if (std::string why = session.failure(); !why.empty()) {
            err << why << "\n";
            status = kStatusFailed;
        }
        if (monkey) {
            // However hard it is hammered, the game goes on running a scene.
            if (engine::Director::instance().isEnded() ||
                !engine::Director::instance().getRunningScene())
                status = fail(kStatusFailed, monkey->failureLine("no scene is running"));
            // ...and the scene it was left in still leads on (headless: a window's run
            // ends when its user closes it).
            else if (!window && status == 0 && !g_interrupted &&
                     !monkeyRecovers(session, *game, opt.fps))
                status = fail(kStatusFailed, monkey->stuckLine());
        }
        if (!opt.screenshot.empty()) {
            std::string error;
            if (!shown.savePng(opt.screenshot, error))
                status = fail(kStatusFailed, "--screenshot " + opt.screenshot + ": " + error);
        }
    }
    game->setHostObserver(nullptr);
    if (trace) {
        // A full disk shows at a write, at the flush or only at the close: each is checked.
        trace->detach();
        bool written = trace->flush();
        std::string error = trace->writeError();
        trace.reset();
        if (!traceFile.close(error)) written = false;
        if (!written)
            status = fail(kStatusFailed, "--trace " + opt.trace + ": cannot write: " + error);
    }
    engine::Director::instance().setRenderer(nullptr);
    context.reset();  // before the window and the screen it drew on
    return status;
}

}  // namespace desktop
