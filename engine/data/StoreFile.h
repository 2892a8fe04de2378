// The text form of the key-value store's file.
//
// Version 1, UTF-8 text, one entry per line, keys in byte order:
//
//   florimo-store 1
//   IsLocalAppLanguage=true
//   MyMultiLanguageID=13
//   greeting=two%0Alines = fine
//   end 3
//
// - The first line is the magic word and the format version.
// - Each entry is KEY=VALUE. In both, '%' followed by two upper-case hex digits stands for one
//   byte; the writer uses it for '%', control bytes (newline, CR, tab...), DEL and any byte that
//   is not part of valid UTF-8, and in keys also for '='. Everything else, '=' in values and
//   non-ASCII letters included, is written as it is, so the file stays readable and editable.
// - The last line "end N" gives the number of entries, so a file cut short is recognised.
// - Values are text: booleans "true"/"false", integers in decimal, reals in the shortest form
//   that reads back exactly.
// A repeated key keeps the last value. Anything else (another magic word or version, a line
// without '=', a bad escape, a wrong count, text after the end line) makes the file corrupt.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using StoreEntries = std::map<std::string, std::string, std::less<>>;

struct StoreFileResult {
    StoreEntries entries;
    std::string error;  ///< "line N: reason"; empty on success
    bool ok() const { return error.empty(); }
};

std::string encodeStoreFile(const StoreEntries& entries);
StoreFileResult decodeStoreFile(std::string_view text);

/// The escaping rule above; exposed for tests and tools.
std::string escapeStoreText(std::string_view text, bool isKey);

}  // namespace engine
