// The debug log: levels, tags and pluggable sinks.
//
// The game's own diagnostic lines (cache, particle bursts, slot hiding...) go through
// logLine() with the exact text the game defines; the engine reports bad input with
// logError(tag, ...) naming the file and the reason. Tests attach a LogCapture to read the
// lines back; the desktop edition attaches a sink that writes the trace.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string tag;   ///< subsystem ("texture", "store", "game"...)
    std::string text;  ///< the line itself, without a trailing newline
};

class Log {
  public:
    using Sink = std::function<void(const LogRecord&)>;

    /// Adds a sink; returns an id for removeSink. Sinks run in the order added.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// Whether lines are also printed to stderr (on by default; tests turn it off).
    static void setEcho(bool echo);
    /// Lowest level printed to stderr (sinks always receive every line).
    static void setEchoLevel(LogLevel level);

    static void write(LogLevel level, std::string_view tag, std::string_view text);

    /// True the first time `key` is asked for in a run, false after: for a problem that is
    /// worth one line per run however often it happens (a missing font).
    static bool firstTimeInRun(std::string_view key);
    /// A new run: every key counts as new again (the engine context calls it).
    static void forgetRunKeys();
};

/// printf-style formatting into a std::string.
std::string formatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* fmt, va_list args);

/// The game's debug log line (level Debug, tag "game"), formatted printf-style.
void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Engine diagnostics with a tag.
void logInfo(std::string_view tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logWarning(std::string_view tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logError(std::string_view tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

/// Collects every log line while it lives (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    /// Just the texts, in order.
    std::vector<std::string> lines() const;
    /// The texts of the lines with that tag ("game" for the game's own lines).
    std::vector<std::string> lines(std::string_view tag) const;
    /// True when some line equals text exactly.
    bool has(std::string_view text) const;
    /// True when some line contains the fragment.
    bool contains(std::string_view fragment) const;
    /// Number of lines equal to text.
    int count(std::string_view text) const;
    void clear() { records_.clear(); }

  private:
    int sinkId_;
    std::vector<LogRecord> records_;
};

}  // namespace engine
