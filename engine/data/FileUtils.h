// Where the game's files live: asset search roots and the writable folder.
//
// Assets are named the way the game names them: a plain file name ("SkyParticle.plist") or a
// relative path inside an asset root ("fonts/Title.ttf"). The roots are searched in the order
// they were added and the first root holding the file wins. A name that could reach outside
// its root (an absolute path, a ".." component, a backslash, an empty name or a NUL byte) is
// refused: one log line names it and it reads as missing. With no roots nothing is found.
//
// The writable folder holds what the game writes (stored settings, saved images). On the
// desktop it is $XDG_DATA_HOME/florimo, or ~/.local/share/florimo when that is not set; the
// application or a test may point it elsewhere. It is created on first use.
//
// Usage:
//   auto& files = FileUtils::instance();
//   files.addSearchPath("/usr/share/florimo/assets");
//   auto text = files.getStringFromFile("MultiLanguage.plist");   // nothing when missing
//   files.writeStringToFile("hello", "notes.txt");                // into the writable folder
// The engine context (engine/context/EngineContext.h) resets it at the start and at the end of
// each run; a test of FileUtils alone calls reset() to start from no roots and the default
// writable folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
  public:
    /// Files larger than this are not read whole (a guard against a wrong or hostile file);
    /// the same 64 MB as every other reader of outside data.
    static constexpr size_t kMaxReadBytes = size_t{64} << 20;

    /// The process-wide instance, made on first use.
    static FileUtils& instance();
    /// Replaces the instance with a fresh one (no roots, default writable folder).
    static void reset();

    // ---- Asset roots ----------------------------------------------------------------------
    void setSearchPaths(std::vector<std::string> roots);
    /// Adds a root at the end (searched last) or, with `front`, at the start.
    void addSearchPath(std::string root, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }
    /// Changes whenever the roots do (and differs between instances), so that what was found
    /// under the old roots can be looked up again.
    uint64_t searchPathsVersion() const { return rootsVersion_; }

    /// The full path of the first root holding `name` as a regular file; empty when no root
    /// holds it or the name is refused.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
    /// The whole file found under the roots; nothing when missing, refused or unreadable.
    std::optional<std::vector<uint8_t>> getDataFromFile(std::string_view name) const;
    std::optional<std::string> getStringFromFile(std::string_view name) const;

    /// Told of every asset name looked up and the path it resolved to (empty when none holds
    /// it), process-wide and across reset(): the broken-art tests learn from it which files a
    /// scene opens. None by default; an empty function turns it off again.
    using LookupObserver = std::function<void(std::string_view name, const std::string& path)>;
    static void setLookupObserver(LookupObserver observer);

    /// Why `name` is refused as an asset or writable-file name, or nullptr when it is fine.
    static const char* whyNameIsRefused(std::string_view name);

    // ---- Writable folder ------------------------------------------------------------------
    /// The writable folder with a trailing '/', created if missing.
    std::string getWritablePath();
    /// Points the writable folder elsewhere (created on first use). Empty restores the default.
    void setWritablePath(std::string folder);
    /// The default folder from the environment, without a trailing '/'.
    static std::string defaultWritableFolder();

    /// The full path `name` has inside the writable folder; empty when the name is refused.
    std::string writablePathFor(std::string_view name);
    /// Writes a whole file into the writable folder, atomically (see FileIO.h). False, with
    /// one log line naming the file and the reason, when the name is refused or a step fails.
    bool writeDataToFile(std::span<const uint8_t> bytes, std::string_view name);
    bool writeStringToFile(std::string_view text, std::string_view name);
    /// Reads a whole file from the writable folder; nothing when missing or unreadable.
    std::optional<std::vector<uint8_t>> getDataFromWritableFile(std::string_view name);

  private:
    /// Logs the refusal and returns false when `name` may not be used.
    static bool acceptName(std::string_view name);

    /// A number no instance has had before (process-wide).
    static uint64_t newRootsVersion();

    std::vector<std::string> roots_;
    uint64_t rootsVersion_ = newRootsVersion();
    std::string writableOverride_;
};

}  // namespace engine
