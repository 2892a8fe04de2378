// Whole-file reads and crash-safe whole-file writes on real paths.
//
// These are the primitives under FileUtils and the key-value store. They take paths as given
// (no search roots, no name checks) and report failures as text in `error` rather than
// logging, so the caller can name its own file and fallback in one log line.
//
// writeFileAtomically(path, bytes): the bytes go to "<path>.tmp" in the same folder, which is
// fsync'ed, renamed over `path`, and then the folder itself is fsync'ed. At every moment the
// file at `path` is either the complete old one or the complete new one, even across a crash
// or a power cut; at worst an unfinished "<path>.tmp" is left behind, which the next write
// replaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a failed read found.
enum class ReadFailure { None, Missing, TooLarge, Unreadable };

/// Reads a whole regular file. Returns nothing when it is missing, not a regular file,
/// larger than `maxBytes`, or a read fails; `failure` and `error` (when given) say why.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  size_t maxBytes = SIZE_MAX,
                                                  std::string* error = nullptr,
                                                  ReadFailure* failure = nullptr);

/// Replaces `path` with `bytes` as described above. False (with `error`) when any step fails;
/// the old file is then untouched unless only the final folder sync failed.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::string& path, std::string_view text,
                         std::string* error = nullptr);

/// The temporary file writeFileAtomically uses for `path`.
std::string temporaryPathFor(const std::string& path);

/// Creates `folder` and its missing parents (like mkdir -p). True when it exists afterwards.
bool makeFolders(const std::string& folder, std::string* error = nullptr);

/// True when `path` names a regular file (following symbolic links).
bool isRegularFile(const std::string& path);

/// The folder part of a path ("a/b/c.txt" -> "a/b", "c.txt" -> ".").
std::string parentFolder(const std::string& path);

}  // namespace engine
