// The browser edition's program: the desktop program's run, in the page's canvas.
//
// The page (web/page/) loads the kit into /assets, puts the stored settings it keeps in the
// browser's local storage into /data/store.txt, and calls main with the options its address
// asked for once the child has tapped to start. Everything else is the desktop program's run:
// the same options, scripts, trace and screenshots, in files of the page's memory.
//
// What the page reaches in here (exported functions):
//   florimo_flush_files()  writes out what the program's files still buffer (the trace)
//   florimo_flush_store()  writes the stored settings now (the page is being hidden or closed)
//   florimo_back_key()     the back key (the browser's back button)
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/lib/Program.h"
#include "engine/context/EngineContext.h"
#include "engine/data/KeyValueStore.h"

extern "C" void florimo_keep_sdl_audio_helpers();  // web/sdl-audio-deps.js

namespace {

// The page's JavaScript is kept as written (the formatter would take it for C++).
// clang-format off

// Every completed write of the store goes to the page's local storage at once: setItem replaces
// the value whole, so a tab closed at any moment keeps the last complete write.
EM_JS(void, florimo_keep_store, (const char* text), {
    if (Module.keepStore) Module.keepStore(UTF8ToString(text));
});

// Only http and https addresses reach here (the host bridge checks them), behind the parental
// gate; the new tab gets no handle on this page (and so the page cannot tell whether the
// browser opened it: a blocked tab is the browser's to say).
EM_JS(void, florimo_open_tab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});

EM_JS(void, florimo_report_exit, (int status), {
    if (Module.onProgramExit) Module.onProgramExit(status);
});

// clang-format on

void pushKey(SDL_EventType type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void florimo_flush_files() {
    std::fflush(nullptr);
}

EMSCRIPTEN_KEEPALIVE void florimo_flush_store() {
    // Only while the game runs: after it, there is nothing left to write.
    if (engine::EngineContext::current()) engine::KeyValueStore::instance().flushIfDirty();
}

EMSCRIPTEN_KEEPALIVE void florimo_back_key() {
    // Through the window's own queue, so the game sees it at its next frame like any key.
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
}
}

int main(int argc, char** argv) {
    florimo_keep_sdl_audio_helpers();
    engine::KeyValueStore::setWriteHook(
        [](const std::string&, const std::string& text) { florimo_keep_store(text.c_str()); });
    std::vector<std::string> args{"--assets", "/assets", "--data", "/data"};
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    desktop::ProgramEnv env;
    env.programDir = "/";
    env.window = desktop::WindowKind::Page;
    env.openPage = [](const std::string& address) {
        florimo_open_tab(address.c_str());
        return true;
    };
    const int status = desktop::runProgram(args, env);
    std::fflush(nullptr);
    florimo_report_exit(status);
    return status;
}
