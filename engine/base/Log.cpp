/*
 * Formats printf-style lines and hands each one to stderr and to the registered sinks. The logLine
 * family builds the text and passes it to Log::write, which prints it when the echo settings allow
 * and then calls the sinks. Sinks, echo settings, run keys and reused buffers share one
 * process-wide state object. LogCapture is a client of the same sink list: it registers on
 * construction, copies each record it is given and unregisters on destruction.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <set>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Debug;
    std::set<std::string, std::less<>> runKeys;
    // The outermost write's record and its copy of the sinks, their room kept from line to
    // line: a line written every frame takes nothing from the heap. A sink that writes a line
    // itself gets a record and a copy of its own.
    LogRecord record{LogLevel::Debug, {}, {}};
    std::vector<std::pair<int, Log::Sink>> calling;
    int depth = 0;
};

LogState& logState() {
    // Built on the first call, so a line written during static initialisation already finds its
    // state ready.
    static LogState st;
    return st;
}

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

int Log::addSink(Sink sink) {
    LogState& st = logState();
    // Ids count up from 1 and are not handed out again after a removal, so a stale id matches no
    // newer sink.
    int id = st.nextId++;
    st.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& sinks = logState().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

bool Log::firstTimeInRun(std::string_view key) {
    // The insertion is both the test and the mark: second is true only when the key was not in the
    // set yet.
    return logState().runKeys.emplace(key).second;
}

void Log::forgetRunKeys() {
    logState().runKeys.clear();
}

void Log::setEcho(bool echo) {
    logState().echo = echo;
}
void Log::setEchoLevel(LogLevel level) {
    logState().echoLevel = level;
}

void Log::write(LogLevel level, std::string_view tag, std::string_view text) {
    LogState& st = logState();
    // Relies on LogLevel being declared from least to most severe. With echoLevel Warning, an Info
    // line is not printed but still reaches the sinks.
    const bool echoed = st.echo && level >= st.echoLevel;
    if (!echoed && st.sinks.empty()) return;
    if (echoed) {
        std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(text.size()), text.data());
    }
    if (st.sinks.empty()) return;
    auto deliver = [&](LogRecord& rec, std::vector<std::pair<int, Sink>>& sinks) {
        rec.level = level;
        rec.tag.assign(tag);
        rec.text.assign(text);
        // A copy, so that a sink may add or remove sinks while the line goes round.
        sinks = st.sinks;
        // Marks the shared record and list as in use while sinks run. The destructor lowers the
        // count even if a sink throws, so later lines find the right depth.
        struct Depth {
            int& n;
            explicit Depth(int& d) : n(++d) {}
            ~Depth() { --n; }
        } inside(st.depth);
        for (auto& [id, sink] : sinks)
            sink(rec);
    };
    // Depth 0 is the outermost write. A nested one must not touch st.calling, since the outer loop
    // is still walking it.
    if (st.depth == 0) {
        deliver(st.record, st.calling);
    } else {
        LogRecord rec{level, {}, {}};
        std::vector<std::pair<int, Sink>> sinks;
        deliver(rec, sinks);
    }
}

std::string formatStringV(const char* fmt, va_list args) {
    va_list copy;
    // Measuring the length consumes a va_list, so the first pass works on a copy and the second
    // uses args.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error (negative n).
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminator, which lands on the string's own: "42" has n = 2 and a
    // limit of 3.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string formatString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatStringV(fmt, args);
    va_end(args);
    return s;
}

// Expands inside each variadic function, because va_start must run there; the last named parameter
// has to be called fmt.
#define FLORIMO_LOG_BODY(level, tag)          \
    va_list args;                             \
    va_start(args, fmt);                      \
    std::string s = formatStringV(fmt, args); \
    va_end(args);                             \
    Log::write(level, tag, s);

void logLine(const char* fmt, ...) {
    FLORIMO_LOG_BODY(LogLevel::Debug, "game")
}
void logInfo(std::string_view tag, const char* fmt, ...) {
    FLORIMO_LOG_BODY(LogLevel::Info, tag)
}
void logWarning(std::string_view tag, const char* fmt, ...) {
    FLORIMO_LOG_BODY(LogLevel::Warning, tag)
}
void logError(std::string_view tag, const char* fmt, ...){FLORIMO_LOG_BODY(LogLevel::Error, tag)}
#undef FLORIMO_LOG_BODY

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address while registered.
    sinkId_ = Log::addSink([this](const LogRecord& r) { records_.push_back(r); });
}
LogCapture::~LogCapture() {
    Log::removeSink(sinkId_);
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    out.reserve(records_.size());
    for (const auto& r : records_)
        out.push_back(r.text);
    return out;
}
std::vector<std::string> LogCapture::lines(std::string_view tag) const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.tag == tag) out.push_back(r.text);
    return out;
}
bool LogCapture::has(std::string_view text) const {
    return count(text) > 0;
}
bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& r : records_)
        if (r.text.find(fragment) != std::string::npos) return true;
    return false;
}
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& r : records_)
        if (r.text == text) ++n;
    return n;
}

}  // namespace engine
