#include "desktop/lib/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "desktop/lib/FrameTimeOverlay.h"
#include "desktop/lib/HeadlessScreen.h"
#include "desktop/lib/LaunchClock.h"
#include "desktop/lib/PagePaint.h"
#include "desktop/lib/RendererChoice.h"
#include "desktop/lib/Screen.h"
#include "desktop/lib/Session.h"
#include "desktop/lib/StretchPresenter.h"
#include "desktop/lib/WindowFit.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/CanvasPresenter.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "game/app/DebugSwitches.h"

namespace desktop {
namespace {

/// The size when the screen's usable area cannot be told.
constexpr int kStartWidth = 1024;
constexpr int kStartHeight = 768;
constexpr double kMaxFrameSeconds = 0.1;
constexpr int kWindowFinger = 0;
constexpr const char* kTag = "desktop";

/// Keys the game has codes for; any other key arrives as Other.
struct KeyMapping {
    SDL_Keycode sdl;
    engine::KeyCode code;
};
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, engine::KeyCode::Back},    {SDLK_AC_BACK, engine::KeyCode::Back},
    {SDLK_BACKSPACE, engine::KeyCode::Back}, {SDLK_MENU, engine::KeyCode::Menu},
    {SDLK_RETURN, engine::KeyCode::Enter},   {SDLK_KP_ENTER, engine::KeyCode::Enter},
    {SDLK_SPACE, engine::KeyCode::Space},    {SDLK_TAB, engine::KeyCode::Tab},
    {SDLK_LEFT, engine::KeyCode::Left},      {SDLK_RIGHT, engine::KeyCode::Right},
    {SDLK_UP, engine::KeyCode::Up},          {SDLK_DOWN, engine::KeyCode::Down},
};

engine::KeyCode keyCodeOf(SDL_Keycode key) {
    for (const auto& k : kKeys)
        if (k.sdl == key) return k.code;
    return engine::KeyCode::Other;
}

/// The window's picture: drawn by the GPU through SDL when the machine has one, else by the
/// software rasterizer into a canvas that is then stretched over the window (the same pixels
/// as a headless run). FLORIMO_RENDERER=software picks the second on any machine, and a GL
/// that draws on the processor counts as no GPU (RendererChoice.h).
class WindowScreen final : public Screen {
  public:
    /// Drawn by the rasterizer straight into the window's memory (no SDL renderer).
    explicit WindowScreen(SDL_Window* window) {
        makeCanvas();
        stretcher_ = std::make_unique<StretchPresenter>(window);
        engine::logInfo(kTag, "drawing with the software rasterizer");
    }

    WindowScreen(SDL_Renderer* sdl, WindowKind kind) : sdl_(sdl) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        const char* wanted = SDL_getenv("FLORIMO_RENDERER");
        const bool software = kind == WindowKind::Page || (info.flags & SDL_RENDERER_SOFTWARE) ||
                              !(info.flags & SDL_RENDERER_ACCELERATED) ||
                              (wanted && std::string_view(wanted) == "software");
        if (software) {
            makeCanvas();
            presenter_ = std::make_unique<engine::CanvasPresenter>(sdl);
        } else {
            gpu_ = std::make_unique<engine::SdlRenderer>(sdl, engine::Director::kDesignSize);
            overlay_ = std::make_unique<FrameTimeOverlay>(*gpu_);
        }
        engine::logInfo(kTag, "drawing with %s", software ? "the software rasterizer" : info.name);
    }

    engine::Renderer* renderer() override { return overlay_.get(); }
    FrameTimeOverlay& overlay() { return *overlay_; }

    /// Waits until the window's memory is ready for the loop (StretchPresenter).
    void waitUntilReady() {
        if (stretcher_) stretcher_->waitUntilReady();
    }

    /// Where the picture goes in the window's memory, in pixels (null: all of it).
    void setPictureArea(const SDL_Rect* area) {
        hasArea_ = area != nullptr;
        if (area) area_ = *area;
    }

    void present() override {
        if (gpu_) {
            gpu_->present();
        } else if (stretcher_) {
            stretcher_->present(canvas_->canvas(), hasArea_ ? &area_ : nullptr);
        } else {
            // The bars of a letterboxed picture are black (a clear ignores the viewport); a
            // picture over the whole window leaves nothing to clear.
            SDL_Rect viewport{};
            SDL_RenderGetViewport(sdl_, &viewport);
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdl_, &w, &h);
            if (viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h) {
                SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
                SDL_RenderClear(sdl_);
            }
            presenter_->present(canvas_->canvas());
        }
    }

    bool savePng(const std::string& path, std::string& error) override {
        // What is on screen after a present is not defined, so the frame is drawn again
        // (without the overlay) and read back before the next present.
        const bool overlayOn = overlay_->isOn();
        overlay_->setOn(false);
        engine::Director::instance().drawScene();
        overlay_->setOn(overlayOn);
        if (canvas_) return saveCanvasPng(*canvas_, path, error);
        engine::Image image = gpu_->capture();
        if (image.empty()) {
            error = SDL_GetError();
            return false;
        }
        // The window's alpha is not part of the picture; it may be anything where a mask
        // cleared it.
        engine::flattenOverBlack(image.rgba);
        return engine::savePng(image, path, error);
    }

    engine::Size pixelSize() const override {
        if (canvas_)
            return {static_cast<float>(canvas_->canvas().width),
                    static_cast<float>(canvas_->canvas().height)};
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

  private:
    void makeCanvas() {
        const engine::Size design = engine::Director::kDesignSize;
        canvas_ = std::make_unique<engine::SoftwareRenderer>(static_cast<int>(design.width),
                                                             static_cast<int>(design.height));
        overlay_ = std::make_unique<FrameTimeOverlay>(*canvas_);
    }

    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> gpu_;
    std::unique_ptr<engine::SoftwareRenderer> canvas_;
    std::unique_ptr<engine::CanvasPresenter> presenter_;
    std::unique_ptr<StretchPresenter> stretcher_;
    SDL_Rect area_{};
    bool hasArea_ = false;
    std::unique_ptr<FrameTimeOverlay> overlay_;
};

/// A new file name in the writable folder: florimo-YYYYMMDD-HHMMSS[-N].png.
std::string screenshotPath() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string folder = engine::FileUtils::instance().getWritablePath();
    std::string path = folder + "florimo-" + stamp + ".png";
    std::error_code ec;  // a name that cannot be looked at is taken as free; the write says why
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder + "florimo-" + stamp + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace

struct Window::State {
    WindowKind kind = WindowKind::Desktop;
    std::optional<double> fixedStep;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WindowScreen> screen;
    bool vsync = false;
    /// The finger the game follows: the mouse, or the first finger of a touch screen.
    enum class Pointer { None, Mouse, Finger } pointer = Pointer::None;
    SDL_FingerID finger = 0;
    Fit fit = Fit::Stretch;
    /// Where the picture is in the window, in window points.
    Area picture{};
    /// An Esc that left full screen: its release is not the game's either.
    bool swallowEscapeUp = false;

    ~State() {
        screen.reset();
        // A page's canvas outlives the game: it keeps showing the last picture.
        if (kind == WindowKind::Page) return;
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// The director's frame is the picture's area (in points, as touches come); the drawing
    /// goes into the same area in pixels, which differ from points on a high-DPI screen.
    void fitFrame() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        picture = pictureArea(fit, w, h);
        engine::Director::instance().setFrameSize(static_cast<float>(picture.w),
                                                  static_cast<float>(picture.h));
        int pw = 0, ph = 0;
        if (renderer) {
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
        } else if (SDL_Surface* memory = SDL_GetWindowSurface(window)) {
            pw = memory->w;  // the window's memory is as many pixels as the window has
            ph = memory->h;
        }
        if (fit == Fit::Stretch || w <= 0 || h <= 0) {
            if (renderer) SDL_RenderSetViewport(renderer, nullptr);
            if (screen) screen->setPictureArea(nullptr);
            return;
        }
        const double sx = static_cast<double>(pw) / w, sy = static_cast<double>(ph) / h;
        const SDL_Rect viewport{static_cast<int>(picture.x * sx), static_cast<int>(picture.y * sy),
                                static_cast<int>(picture.w * sx), static_cast<int>(picture.h * sy)};
        if (renderer) SDL_RenderSetViewport(renderer, &viewport);
        if (screen) screen->setPictureArea(&viewport);
    }

    void touch(engine::TouchPhase phase, float x, float y) {
        const engine::Vec2 inPicture{x - static_cast<float>(picture.x),
                                     y - static_cast<float>(picture.y)};
        engine::Director::instance().getEventDispatcher().dispatchTouchInView(phase, kWindowFinger,
                                                                              inPicture);
    }

    void saveScreenshot() {
        const std::string path = screenshotPath();
        std::string error;
        if (screen->savePng(path, error)) {
            engine::logInfo(kTag, "screenshot saved to %s", path.c_str());
        } else {
            engine::logError(kTag, "screenshot %s not written: %s", path.c_str(), error.c_str());
        }
    }

    void toggleFullScreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        fitFrame();
    }

    void act(KeyAction action) {
        switch (action) {
            case KeyAction::ToggleFullScreen:
                return toggleFullScreen();
            case KeyAction::LeaveFullScreen:
                swallowEscapeUp = true;
                return toggleFullScreen();
            case KeyAction::Screenshot:
                return saveScreenshot();
            case KeyAction::PhysicsDebug:
                // The physics debug view of the scenes that have a world (the seasons).
                return setPhysicsDebugOverlay(!physicsDebugOverlayOn());
            case KeyAction::FrameTimes:
                screen->overlay().setOn(!screen->overlay().isOn());
                if (!screen->overlay().isOn()) SDL_SetWindowTitle(window, "Florimo");
                return;
            case KeyAction::Game:
                return;
        }
    }

    void handle(const SDL_Event& e, Session& session);
    void handleWindowEvent(const SDL_WindowEvent& e, Session& session);
};

void Window::State::handleWindowEvent(const SDL_WindowEvent& e, Session& session) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            fitFrame();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // A page in view plays on when another part of the browser has the focus.
            if (kind == WindowKind::Page) break;
            [[fallthrough]];
        case SDL_WINDOWEVENT_HIDDEN:
            // The finger cannot be lifted inside a window that is gone.
            engine::Director::instance().getEventDispatcher().cancelAllTouches();
            pointer = Pointer::None;
            session.enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (kind == WindowKind::Page) break;
            [[fallthrough]];
        case SDL_WINDOWEVENT_SHOWN:
            if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)) session.enterForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            session.stop();
            break;
        default:
            break;
    }
}

void Window::State::handle(const SDL_Event& e, Session& session) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    switch (e.type) {
        case SDL_QUIT:
            session.stop();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window, session);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events below handle those.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (pointer != Pointer::None) break;
            pointer = Pointer::Mouse;
            touch(engine::TouchPhase::Began, static_cast<float>(e.button.x),
                  static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || pointer != Pointer::Mouse) break;
            touch(engine::TouchPhase::Moved, static_cast<float>(e.motion.x),
                  static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (pointer != Pointer::Mouse) break;
            pointer = Pointer::None;
            touch(engine::TouchPhase::Ended, static_cast<float>(e.button.x),
                  static_cast<float>(e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (pointer != Pointer::None) break;  // one finger at a time
            pointer = Pointer::Finger;
            finger = e.tfinger.fingerId;
            touch(engine::TouchPhase::Began, e.tfinger.x * static_cast<float>(w),
                  e.tfinger.y * static_cast<float>(h));
            break;
        case SDL_FINGERMOTION:
            if (pointer != Pointer::Finger || e.tfinger.fingerId != finger) break;
            touch(engine::TouchPhase::Moved, e.tfinger.x * static_cast<float>(w),
                  e.tfinger.y * static_cast<float>(h));
            break;
        case SDL_FINGERUP:
            if (pointer != Pointer::Finger || e.tfinger.fingerId != finger) break;
            pointer = Pointer::None;
            touch(engine::TouchPhase::Ended, e.tfinger.x * static_cast<float>(w),
                  e.tfinger.y * static_cast<float>(h));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (!down && key == SDLK_ESCAPE && swallowEscapeUp) {
                swallowEscapeUp = false;
                break;
            }
            KeyAction action = routeKey(key, full);
            // A page's size is the page's business.
            if (kind == WindowKind::Page &&
                (action == KeyAction::ToggleFullScreen || action == KeyAction::LeaveFullScreen))
                action = KeyAction::Game;
            if (action != KeyAction::Game) {
                if (down && !e.key.repeat) act(action);
                break;
            }
            if (e.key.repeat) break;
            engine::Director::instance().getEventDispatcher().dispatchKey(keyCodeOf(key), down);
            break;
        }
        default:
            break;
    }
}

/// The page's canvas: the design size, never resized by SDL (the page scales it).
static bool openPageCanvas(Window::State& state, std::string& error);

/// Starts SDL's video. On X11 that opens an input method, which reads and parses the locale's
/// whole table of compose sequences (thousands of lines for a UTF-8 locale, a large part of the
/// launch) for typing accented letters; the game takes keys, never text, so it reads an empty
/// table instead, unless the user named a table of their own. Only SDL's start sees the
/// variable: programs the game starts later (a browser) do not inherit it.
int startVideo() {
    const bool ownTable = SDL_getenv("XCOMPOSEFILE") != nullptr;
    if (!ownTable) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!ownTable) unsetenv("XCOMPOSEFILE");
    return status;
}

std::unique_ptr<Window> Window::open(std::string& error, WindowKind kind) {
    noteLaunchStage("options read");
    if ((kind == WindowKind::Page ? SDL_InitSubSystem(SDL_INIT_VIDEO) : startVideo()) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    noteLaunchStage("SDL video started");
    auto state = std::make_unique<State>();
    state->kind = kind;
    if (kind == WindowKind::Page) {
        if (!openPageCanvas(*state, error)) return nullptr;
        return std::unique_ptr<Window>(new Window(std::move(state)));
    }
    // Without a display SDL falls back to drivers that show nothing: a window nobody sees
    // would run until killed. They are used only when asked for by name.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        error = "no display to open a window on";
        return nullptr;
    }
    // The largest 4:3 window the screen's usable area (without panels and docks) holds.
    SDL_Rect usable{0, 0, kStartWidth, kStartHeight};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    Area size =
        known ? largestFourByThree(usable.w, usable.h) : Area{0, 0, kStartWidth, kStartHeight};
    state->window =
        SDL_CreateWindow("Florimo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The title bar and borders take room of their own: fit those in too.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (known && SDL_GetWindowBordersSize(state->window, &top, &left, &bottom, &right) == 0 &&
        top + bottom + left + right > 0) {
        size = largestFourByThree(usable.w - left - right, usable.h - top - bottom);
        SDL_SetWindowSize(state->window, size.w, size.h);
        SDL_SetWindowPosition(state->window,
                              usable.x + left + (usable.w - left - right - size.w) / 2,
                              usable.y + top + (usable.h - top - bottom - size.h) / 2);
    }
    noteLaunchStage("window made");
    const WindowDrawing drawing = makeWindowDrawing(state->window);
    if (!drawing.ok()) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    noteLaunchStage("renderer made");
    state->renderer = drawing.renderer;
    if (drawing.renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(state->renderer, &info);
        state->vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;
        state->screen = std::make_unique<WindowScreen>(state->renderer, kind);
    } else {
        state->screen = std::make_unique<WindowScreen>(state->window);
    }
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

static bool openPageCanvas(Window::State& state, std::string& error) {
    // The loop gives the browser its turn itself (waitForPagePaint); SDL would otherwise do it
    // again inside each present, from a call the program's asyncify does not follow.
    SDL_SetHint("SDL_EMSCRIPTEN_ASYNCIFY", "0");
    const engine::Size design = engine::Director::kDesignSize;
    state.window = SDL_CreateWindow("Florimo", 0, 0, static_cast<int>(design.width),
                                    static_cast<int>(design.height), 0);
    if (state.window) state.renderer = SDL_CreateRenderer(state.window, -1, 0);
    if (!state.renderer) {
        error = std::string("cannot draw into the page: ") + SDL_GetError();
        return false;
    }
    // Making the renderer hides and shows the canvas again: that is not the page's doing.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    state.vsync = true;  // the browser paces the frames
    state.screen = std::make_unique<WindowScreen>(state.renderer, WindowKind::Page);
    return true;
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

void Window::setFixedStep(std::optional<double> seconds) {
    state_->fixedStep = seconds;
}

void Window::setFit(Fit fit) {
    state_->fit = fit;
    state_->fitFrame();
}
Window::~Window() = default;

Screen& Window::screen() {
    return *state_->screen;
}

void Window::run(Session& session) {
    State& s = *state_;
    // Before SDL's events: a resize among them would make the window's memory anew.
    s.screen->waitUntilReady();
    s.fitFrame();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double titleTimer = 0;
    uint64_t steps = 0;
    while (!session.finished()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            s.handle(e, session);
        if (session.finished()) break;

        const uint64_t now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / frequency;
        last = now;
        if (s.fixedStep) {
            // The clock counts whole frames, as a headless run's does.
            ++steps;
            session.frame(static_cast<float>(*s.fixedStep),
                          static_cast<double>(steps) * *s.fixedStep);
        } else {
            const double dt = std::min(real, kMaxFrameSeconds);
            session.frame(static_cast<float>(dt), session.clock() + dt);
        }
        s.screen->overlay().addFrameTime(real);
        const uint64_t drawn = SDL_GetPerformanceCounter();
        noteLaunchStage("first frame drawn");
        s.screen->present();
        noteFirstFramePresented();
        if (s.kind == WindowKind::Page) {
            const uint64_t shown = SDL_GetPerformanceCounter();
            notePageFrame(static_cast<double>(shown - now) / frequency,
                          static_cast<double>(shown - drawn) / frequency);
        }

        titleTimer += real;
        if (s.screen->overlay().isOn() && titleTimer > 0.5) {
            titleTimer = 0;
            const std::string title = engine::formatString(
                "Florimo - %.1f ms a frame", s.screen->overlay().averageFrameTime() * 1000);
            SDL_SetWindowTitle(s.window, title.c_str());
        }
        if (s.kind == WindowKind::Page) {
            waitForPagePaint();
        } else if (session.inBackground()) {
            // Nobody is looking: the game is paused, so a few frames a second are plenty.
            SDL_WaitEventTimeout(nullptr, 100);
        } else if (!s.vsync) {
            // Without vsync, sleep out the rest of the frame interval the game asked for.
            const double interval = engine::Director::instance().getAnimationInterval();
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < interval) SDL_Delay(static_cast<uint32_t>((interval - spent) * 1000));
        }
    }
}

}  // namespace desktop
