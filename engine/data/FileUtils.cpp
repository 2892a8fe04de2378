/*
 * Resolves game file names to paths on disk and reads or writes whole files there. Reads of assets
 * try each root in order through fullPathForFilename, while writes, and reads of written files, go
 * through writablePathFor into one writable folder. Both routes first pass the name through
 * acceptName, and an empty path then stands for failure. The roots and the writable folder
 * override belong to the instance, but the lookup observer and the version counter are shared by
 * the whole process and outlive reset().
 */
#include "engine/data/FileUtils.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::unique_ptr<FileUtils>& slot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// Adds a slash only where one is needed: "/a" and "/a/" with "b.png" both give "/a/b.png". An
// empty folder leaves the name relative to the current directory.
std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out = folder;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string withoutTrailingSlash(std::string folder) {
    // Stopping at one character keeps the root folder "/" from becoming an empty path.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

/// Reads a whole file; a file that exists but cannot be read is logged here, since the
/// caller only learns that it is missing.
std::optional<std::vector<uint8_t>> readLogged(const std::string& path) {
    std::string error;
    ReadFailure failure = ReadFailure::None;
    auto bytes = readWholeFile(path, FileUtils::kMaxReadBytes, &error, &failure);
    if (!bytes && failure != ReadFailure::Missing) {
        logError("file", "%s: %s", path.c_str(), error.c_str());
    }
    return bytes;
}

}  // namespace

FileUtils& FileUtils::instance() {
    auto& s = slot();
    if (!s) s = std::make_unique<FileUtils>();
    return *s;
}

void FileUtils::reset() {
    // The old instance is destroyed here, so a reference taken from instance() earlier must not be
    // used afterwards.
    slot() = std::make_unique<FileUtils>();
}

uint64_t FileUtils::newRootsVersion() {
    static std::atomic<uint64_t> last{0};
    // Increments before returning, so the first number handed out is 1.
    return ++last;
}

void FileUtils::setSearchPaths(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    rootsVersion_ = newRootsVersion();
}

void FileUtils::addSearchPath(std::string root, bool front) {
    rootsVersion_ = newRootsVersion();
    if (front) {
        // Roots added at the front are searched newest first: adding A and then B this way
        // searches B before A.
        roots_.insert(roots_.begin(), std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
}

const char* FileUtils::whyNameIsRefused(std::string_view name) {
    if (name.empty()) return "empty name";
    if (name.find('\0') != std::string_view::npos) return "NUL byte in name";
    if (name.front() == '/') return "absolute path";
    // A backslash is a separator on the platforms the assets are authored on; refusing it keeps
    // "..\\x" from climbing there and keeps names portable.
    if (name.find('\\') != std::string_view::npos) return "backslash in name";
    size_t start = 0;
    // Only whole components are compared: "a/../b" yields "a" and then "..", which is refused,
    // while "a..b" passes. The last component sets start to size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "'..' component";
        start = end + 1;
    }
    return nullptr;
}

bool FileUtils::acceptName(std::string_view name) {
    const char* why = whyNameIsRefused(name);
    if (!why) return true;
    // A string_view need not end in a NUL, so the length is passed along with the pointer.
    logError("file", "refused file name \"%.*s\": %s", static_cast<int>(name.size()), name.data(),
             why);
    return false;
}

static FileUtils::LookupObserver& lookupObserver() {
    static FileUtils::LookupObserver observer;
    return observer;
}

void FileUtils::setLookupObserver(LookupObserver observer) {
    lookupObserver() = std::move(observer);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    // A refused name returns here, before the observer is called.
    if (!acceptName(name)) return {};
    std::string found;
    for (const std::string& root : roots_) {
        std::string path = joinPath(root, name);
        if (isRegularFile(path)) {
            found = std::move(path);
            break;
        }
    }
    // Runs for hits and misses alike, so isFileExist and the asset readers report through it too.
    if (lookupObserver()) lookupObserver()(name, found);
    return found;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readLogged(path);
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::defaultWritableFolder() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Testing the first character also passes over a variable that is set but empty.
    if (xdg && xdg[0] == '/') return joinPath(withoutTrailingSlash(xdg), "florimo");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return joinPath(withoutTrailingSlash(home), ".local/share/florimo");
    // No usable home: keep the data next to where the program was started.
    return "florimo-data";
}

void FileUtils::setWritablePath(std::string folder) {
    writableOverride_ = std::move(folder);
}

std::string FileUtils::getWritablePath() {
    std::string folder = withoutTrailingSlash(writableOverride_.empty() ? defaultWritableFolder()
                                                                        : writableOverride_);
    std::string error;
    // A failure is only logged and the path is still returned, so callers meet the problem when
    // they use it.
    if (!makeFolders(folder, &error)) {
        logError("file", "writable folder %s: %s", folder.c_str(), error.c_str());
    }
    return folder + "/";
}

std::string FileUtils::writablePathFor(std::string_view name) {
    // Checked first, so that a refused name does not create the writable folder.
    if (!acceptName(name)) return {};
    return getWritablePath() + std::string(name);
}

bool FileUtils::writeDataToFile(std::span<const uint8_t> bytes, std::string_view name) {
    std::string path = writablePathFor(name);
    if (path.empty()) return false;
    std::string error;
    // Makes subfolders too, such as "saves" for "saves/a.txt". The write is skipped when that
    // fails, so error keeps the reason of the step that failed.
    if (!makeFolders(parentFolder(path), &error) || !writeFileAtomically(path, bytes, &error)) {
        logError("file", "%s: cannot write: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(std::string_view text, std::string_view name) {
    return writeDataToFile(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), name);
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromWritableFile(std::string_view name) {
    std::string path = writablePathFor(name);
    if (path.empty()) return std::nullopt;
    return readLogged(path);
}

}  // namespace engine
