/*
 * Turns callbacks from the director, the audio engine, the key-value store and the log into lines
 * of text. Whatever the source, a line goes out through event(), which puts the time last given to
 * setTime() in front. attach() registers callbacks that hold a pointer to this object, so detach()
 * has to run before it goes away; the destructor sees to that. Write errors do not interrupt the
 * run: the first one is kept and flush() reports it.
 */
#include "desktop/lib/Trace.h"

#include <cerrno>
#include <cstring>

#include "desktop/lib/SceneName.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"

namespace desktop {
namespace {

const char* sceneVerb(engine::SceneChange change) {
    switch (change) {
        case engine::SceneChange::Run:
            return "run";
        case engine::SceneChange::Replace:
            return "replace";
        case engine::SceneChange::Push:
            return "push";
        case engine::SceneChange::Pop:
            return "pop";
        case engine::SceneChange::End:
            return "end";
    }
    return "?";
}

/// Control bytes, quotes and backslashes escaped; the rest (UTF-8 included) as it is.
std::string escaped(std::string_view text, bool escapeQuotes) {
    std::string out;
    // The bytes are taken as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and pass for control bytes. Byte 0x07 comes out as \x07.
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\' || (escapeQuotes && c == '"')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += engine::formatString("\\x%02X", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string storeLine(const engine::StoreEvent& e) {
    using Kind = engine::StoreEvent::Kind;
    switch (e.kind) {
        case Kind::Set: {
            // Quotes tell the string "true" from the boolean true in the trace.
            const bool text = e.type == engine::StoreEvent::ValueType::String;
            return "store set " + quoted(e.key) + " " +
                   (text ? quoted(e.value) : escaped(e.value, false));
        }
        case Kind::Delete:
            return "store delete " + quoted(e.key);
        case Kind::Flush:
            return "store flush";
    }
    return "store ?";
}

}  // namespace

std::string quoted(std::string_view text) {
    return "\"" + escaped(text, true) + "\"";
}

Trace::Trace(std::FILE* file) : file_(file) {}

Trace::~Trace() {
    // Detaching first means no observer can add a line after the last flush. The file must still
    // be open here.
    detach();
    flush();
}

void Trace::attach() {
    if (attached_) return;
    attached_ = true;
    engine::Director::instance().setSceneObserver([this](engine::SceneChange c, engine::Scene* s) {
        std::string line = std::string("scene ") + sceneVerb(c);
        // Without a layer name the line ends after the verb, with no trailing blank.
        if (std::string name = layerClassName(s); !name.empty()) line += " " + name;
        event(line);
    });
    engine::AudioEngine::instance().setObserver(
        [this](const engine::AudioEvent& e) { event(engine::describe(e)); });
    store_ = &engine::KeyValueStore::instance();
    storeObserver_ =
        store_->addObserver([this](const engine::StoreEvent& e) { event(storeLine(e)); });
    logSink_ = engine::Log::addSink([this](const engine::LogRecord& r) {
        // The text is not put in quotes, so quotes inside it stay as they are; line breaks are
        // still escaped to keep the event on one line.
        if (r.tag == "game") event("log " + escaped(r.text, false));
    });
}

void Trace::detach() {
    if (!attached_) return;
    attached_ = false;
    // The director may already be gone at this point; a null result skips it.
    if (auto* d = engine::Director::instanceIfAlive()) d->setSceneObserver(nullptr);
    engine::AudioEngine::instance().setObserver(nullptr);
    store_->removeObserver(storeObserver_);
    store_ = nullptr;
    engine::Log::removeSink(logSink_);
}

void Trace::event(std::string_view text) {
    // The length is passed along because a string_view need not end in a null byte. Output is
    // buffered, so a full disk may only show up at a later write or flush.
    if (std::fprintf(file_, "%.3f %.*s\n", now_, static_cast<int>(text.size()), text.data()) < 0)
        noteWriteError();
}

bool Trace::flush() {
    if (std::fflush(file_) != 0) noteWriteError();
    return writeError_.empty();
}

void Trace::noteWriteError() {
    // Later failures leave the first reason in place, and flush() keeps returning false from then
    // on.
    if (writeError_.empty()) writeError_ = std::strerror(errno);
}

}  // namespace desktop
