// Reading and writing XML property lists.
//
// The reader takes the XML encoding (the binary "bplist" encoding is refused): an optional
// XML declaration and DOCTYPE, then <plist> holding exactly one value. Strings keep their
// whitespace and entities are decoded; an empty <integer/> or <real/> reads as 0; an <integer>
// holding a real number reads as a real; <data> is base64 and decodes to bytes; <date> keeps
// its text. Nesting deeper than kMaxPlistDepth is refused, so hostile input cannot exhaust the
// stack.
//
// A file that cannot be read, or is not a well-formed property list, gives a result whose
// value is null and whose error is one line "NAME:LINE: REASON" (no line when the file could
// not be read at all). The same line is logged once under the tag "plist", so a caller that
// only wants defaults can use result.value as it is: its lookups all give defaults.
//
//   PlistResult r = loadPlist("Cloud_Move.plist");   // through FileUtils' search roots
//   float speed = r.value.getFloat("speed");
//
// The writer produces the XML form back (tab-indented, keys in order), which this reader and
// other plist readers accept. A string can hold any bytes except NUL, which XML cannot carry;
// the writer drops NULs. A null value (which no file produces) is written as an empty string.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/PlistValue.h"

namespace engine {

constexpr int kMaxPlistDepth = 256;
/// Property-list files larger than this are refused unread.
constexpr size_t kMaxPlistFileBytes = size_t{64} << 20;

struct PlistResult {
    PlistValue value;   ///< the root value; null on error
    std::string error;  ///< empty on success
    bool ok() const { return error.empty(); }
};

/// Parses XML text; `sourceName` names it in the error line.
PlistResult parsePlist(std::string_view text, std::string_view sourceName = "(memory)");
/// Loads an asset through FileUtils' search roots.
PlistResult loadPlist(std::string_view assetName);
/// Loads a file by its full path.
PlistResult loadPlistFromPath(const std::string& path);

/// The XML text of `root`, with the declaration and DOCTYPE.
std::string writePlist(const PlistValue& root);

}  // namespace engine
