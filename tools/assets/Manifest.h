// The asset manifest: one row per file the game names, the single source of truth for the kit.
//
// The file is tab-separated text. Lines starting with '#' are comments, except those starting
// with "#:", which hold settings for the whole manifest as "key=value" pairs separated by ';'
// (the checker's size-tolerance and opaque-looks, for example); the first other line is the
// header "name kind params text notes". Every row after it describes one file:
//   name    the exact file name (or dictionary key), spaces and odd spellings kept
//   kind    image, skeleton, atlas, particle, shapes, dictionary, text, font, sound or other
//   params  "key=value" pairs separated by ';' (lists inside a value are comma separated)
//   text    the English line of a dictionary key, or the words a sound speaks
//   notes   free text for people (why a size was chosen, where the game puts it)
//
// Usage: `Manifest m; std::vector<std::string> errors; m.load(path, errors);` then walk
// `m.assets()`. Errors name the file and line; a manifest with errors must not be used.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetkit {

/// Width and height in pixels or skeleton units.
struct Size {
    int w = 0;
    int h = 0;
};

/// One manifest row. Values are copied; an Asset owns everything it holds.
struct Asset {
    std::string name;
    std::string kind;
    std::map<std::string, std::string> params;
    std::string text;
    std::string notes;
    int line = 0;

    bool has(const std::string& key) const { return params.count(key) != 0; }
    /// The value of `key`, or `fallback` when the row does not give it.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
    /// "WxH"; nullopt when absent or malformed.
    std::optional<Size> size(const std::string& key) const;
    /// Comma-separated list, items trimmed, empty items dropped.
    std::vector<std::string> list(const std::string& key) const;
    /// Comma-separated numbers; empty when absent or when any item is not a number.
    std::vector<double> numbers(const std::string& key) const;
};

/// The kinds a row may have, in the order the report lists them.
inline constexpr std::string_view kKinds[] = {"image",  "skeleton",   "atlas", "particle",
                                              "shapes", "dictionary", "text",  "font",
                                              "sound",  "other"};

class Manifest {
  public:
    /// Reads and validates `path`. Returns false (and appends one line per problem to `errors`)
    /// when the file cannot be read or a row is malformed.
    bool load(const std::string& path, std::vector<std::string>& errors);
    /// Parses manifest text; `origin` names it in error lines.
    bool parse(std::string_view text, const std::string& origin, std::vector<std::string>& errors);

    const std::vector<Asset>& assets() const { return assets_; }
    /// The row named `name`, or null. The pointer lives as long as the manifest.
    const Asset* find(std::string_view name) const;
    /// Every row of one kind, in file order.
    std::vector<const Asset*> ofKind(std::string_view kind) const;
    /// A "#:" setting, or `fallback` when the manifest does not give it.
    std::string setting(const std::string& key, const std::string& fallback = "") const;

  private:
    std::vector<Asset> assets_;
    std::map<std::string, std::string> settings_;
    std::map<std::string, size_t, std::less<>> index_;
};

/// Splits "a=b; c=d" into a map; returns false on an item without '='.
bool parseParams(std::string_view text, std::map<std::string, std::string>& out);
std::string trim(std::string_view s);

}  // namespace assetkit
