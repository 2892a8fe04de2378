// The trace: one line per event the game causes, stamped with the run's clock.
//
//   0.000 scene run SplashScreen
//   0.517 music play "main screen.mp3" loop
//   3.210 store set "IsView_Enable_1" true
//
// Each line is the time in seconds with three decimals, a blank, and the event:
//   scene run|replace|push|pop|end NAME   a scene change as the game asks for it; NAME is
//                                         the layer class that will be running (none after
//                                         the last pop and after end)
//   host CLASS.method [ARGUMENT]          a call to the Java host's services
//   music ... | effect ...                an audio call (engine::describe)
//   store set "KEY" VALUE                 a stored setting (strings quoted, the rest as
//                                         stored: true, 3, 1.5); store delete "KEY"
//   store flush                           an explicit flush
//   log TEXT                              a line of the game's own debug log (tag "game")
// Engine diagnostics (missing files, refused values) are not traced: they go to stderr, so a
// trace stays the same whatever art is installed. Quotes, backslashes and control bytes in
// quoted texts are escaped (\" \\ \n \t \xHH), so one event is always one line.
//
// Trace::attach() hooks the director, the audio engine, the key-value store and the log;
// detach() (or the destructor) lets go of them. The host bridge reports through host().
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace desktop {

class Trace {
  public:
    /// Writes into `file` (not owned, not closed).
    explicit Trace(std::FILE* file);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Observes the director's scene changes, the audio engine, the process-wide key-value
    /// store and the log. The director and store must be the ones the run uses.
    void attach();
    void detach();

    /// The run's clock: every line from now on is stamped with it.
    void setTime(double seconds) { now_ = seconds; }
    double time() const { return now_; }

    /// Writes one event line.
    void event(std::string_view text);
    /// A host call, "CLASS.method [argument]".
    void host(std::string_view call) { event("host " + std::string(call)); }
    /// Pushes what is buffered to the file. False once any write so far has failed.
    bool flush();
    /// Why the first failed write failed (a full disk...); empty while all went well.
    const std::string& writeError() const { return writeError_; }

  private:
    void noteWriteError();

    std::FILE* file_;
    std::string writeError_;
    double now_ = 0;
    bool attached_ = false;
    int logSink_ = 0;
    engine::KeyValueStore* store_ = nullptr;
    int storeObserver_ = 0;
};

/// `text` in double quotes, escaped as above.
std::string quoted(std::string_view text);

}  // namespace desktop
