// Whole-file reads and crash-safe whole-file writes on real paths.
//
// These are the primitives under FileUtils and the key-value store. They take paths as given
// (no search roots, no name checks) and report failures as text in `error` rather than
// logging, so the caller can name its own file and fallback in one log line.
//
// writeFileAtomically(path, bytes): the bytes go to "<path>.tmp.<pid>" in the same folder (a
// name of the writing process's own, so two processes writing the same file never share or
// truncate each other's temporary file), which is fsync'ed, renamed over `path`, and then the
// folder itself is fsync'ed. At every moment the file at `path` is either the complete old one
// or the complete new one, even across a crash or a power cut; at worst an unfinished
// temporary file is left behind, which the owner of the file may clean up later.
//
// Reads never block: a FIFO or a device node in place of a file is refused, not waited on.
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
/// The same into `bytes` (emptied first, its memory used again): for a file read again and
/// again. False on the failures above.
bool readWholeFileInto(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                       std::string* error = nullptr, ReadFailure* failure = nullptr);

/// Replaces `path` with `bytes` as described above. False (with `error`) when any step fails;
/// the old file is then untouched unless only the final folder sync failed.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::string& path, std::string_view text,
                         std::string* error = nullptr);

/// The temporary file writeFileAtomically uses for `path` in this process (or process `pid`).
std::string temporaryPathFor(const std::string& path);
std::string temporaryPathFor(const std::string& path, long pid);

/// Reads a whole file or stream (a pipe, /dev/stdin) up to `maxBytes`, for input a person
/// may pipe in. It blocks as long as the stream does; anything longer than `maxBytes` is
/// refused (a device that never ends included). Nothing, with `error`, on failure.
std::optional<std::vector<uint8_t>> readWholeStream(const std::string& path, size_t maxBytes,
                                                    std::string* error = nullptr);

/// Creates `folder` and its missing parents (like mkdir -p). True when it exists afterwards.
bool makeFolders(const std::string& folder, std::string* error = nullptr);

/// True when `path` names a regular file (following symbolic links).
bool isRegularFile(const std::string& path);

/// The folder part of a path ("a/b/c.txt" -> "a/b", "c.txt" -> ".").
std::string parentFolder(const std::string& path);

}  // namespace engine
