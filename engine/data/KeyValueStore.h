// The persistent key-value store (stored settings).
//
// Values are kept as text and read back through typed getters; a missing key, or a value that
// does not read as the asked type, gives the default (false, 0, empty unless one is passed).
// The file is "store.txt" in the writable folder; its format is described in StoreFile.h.
//
// A stored value is never lost, flushed or not:
// - flush() writes at once (when anything changed since the last write).
// - Any other change is written soon after it is made: the store asks the engine context's
//   scheduler (Scheduler::current()) for a one-shot callback on the next frame, so many changes
//   in one frame make one write. With no context alive the change is written at once.
// - A paused director steps no timers, so the application calls flushIfDirty() when it goes
//   to the background and when it quits; destroying the store does the same.
// Every write is atomic and durable (FileIO.h): after a crash or a power cut the file holds the
// state of the last completed write, never a mixture.
//
// One running process owns the store's folder (FolderLock.h). A second instance of the game
// started on the same folder says so in one log line, reads the settings as they are and plays
// on without writing them, so it can never undo what the owner stores.
//
// Loading: a missing file is a first run (empty store). A file that cannot be read or does not
// parse is logged in one line (file and reason), renamed aside to "store.txt.corrupt-N" (kept
// for a person to look at, never deleted) and the store starts empty. The owner removes the
// unfinished temporary files that processes no longer running left behind.
//
// Usage:
//   auto& store = KeyValueStore::instance();         // the file in FileUtils' writable folder
//   if (store.getBoolForKey("IsLocalAppLanguage")) id =
//   store.getIntegerForKey("MyMultiLanguageID"); store.setIntegerForKey("SpineIndex", 1);
//   store.flush();
// Like the rest of the engine it belongs to the game's one thread.
// Tests point the store at a folder with KeyValueStore::openInFolder(dir), or build their own
// KeyValueStore(path), and drop the process-wide one with resetInstance().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/StoreFile.h"

namespace engine {

class FolderLock;

/// What the store reports to its observers.
struct StoreEvent {
    enum class Kind { Set, Delete, Flush };
    enum class ValueType { None, Bool, Integer, Float, Double, String };
    Kind kind;
    ValueType type = ValueType::None;  ///< the setter used (Set only)
    std::string_view key;              ///< empty for Flush
    std::string_view value;            ///< the stored text (Set only)
};

class KeyValueStore {
  public:
    static constexpr const char* kFileName = "store.txt";

    /// The process-wide store, opened on first use from FileUtils' writable folder.
    static KeyValueStore& instance();
    /// Writes out pending changes and closes the process-wide store; the next instance()
    /// opens it again (from the writable folder as it is then).
    static void resetInstance();
    /// Replaces the process-wide store with one whose file lives in `folder`.
    static KeyValueStore& openInFolder(const std::string& folder);

    /// A store backed by the file at `path` (loaded now; its folder is created on first write).
    explicit KeyValueStore(std::string path);
    /// Writes out pending changes.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(std::string_view key, bool fallback = false) const;
    int getIntegerForKey(std::string_view key, int fallback = 0) const;
    float getFloatForKey(std::string_view key, float fallback = 0) const;
    double getDoubleForKey(std::string_view key, double fallback = 0) const;
    std::string getStringForKey(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setDoubleForKey(std::string_view key, double value);
    void setStringForKey(std::string_view key, std::string_view value);
    void deleteValueForKey(std::string_view key);

    /// Writes the store now if anything changed since the last write. False when the write
    /// failed (logged once while the writes keep failing for the same reason; the changes
    /// stay pending and are tried again).
    bool flush();
    /// The same, for the application's background and quit hooks.
    bool flushIfDirty();
    /// True while some change is not on disk yet.
    bool isDirty() const { return dirty_; }
    /// False when another running process owns the folder: changes then stay in memory.
    bool ownsFolder() const { return !readOnly_; }
    /// True when the last attempt to write the file failed (the folder cannot be made or
    /// written, the disk is full...): what is stored then lives only in memory until a write
    /// succeeds. Not set while another process owns the folder (see ownsFolder()).
    bool lastWriteFailed() const { return lastWriteFailed_; }

    /// Every key and its stored text (diagnostics, tools).
    const StoreEntries& entries() const { return entries_; }
    const std::string& filePath() const { return path_; }

    /// Called for each set, delete and explicit flush (not for the automatic writes). Returns
    /// an id for removeObserver. Observers must not change the store.
    int addObserver(std::function<void(const StoreEvent&)> observer);
    void removeObserver(int id);

    /// Called after every completed write of any store with its path and the file's new text
    /// (the browser edition keeps a copy in the page's local storage). Null removes it.
    using WriteHook = std::function<void(const std::string& path, const std::string& text)>;
    static void setWriteHook(WriteHook hook);

  private:
    static WriteHook& writeHook();
    void load();
    /// Claims the folder when it exists; true when this store may write into it.
    bool claimFolder();
    void removeStaleTemporaryFiles() const;
    void set(std::string_view key, std::string value, StoreEvent::ValueType type);
    void changed();
    bool write();
    /// Notes a failed write (logged unless it repeats the last failure); false.
    bool writeFailed(const std::string& error);
    void notify(const StoreEvent& e) const;
    const std::string* lookup(std::string_view key) const;

    std::string path_;
    StoreEntries entries_;
    bool dirty_ = false;
    std::unique_ptr<FolderLock> lock_;
    bool readOnly_ = false;
    bool lastWriteFailed_ = false;
    std::string lastWriteError_;
    std::vector<std::pair<int, std::function<void(const StoreEvent&)>>> observers_;
    int nextObserverId_ = 1;
};

}  // namespace engine
