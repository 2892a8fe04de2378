// Making and checking an asset kit: the folder of files the game reads.
//
//   KitReport r = makeKit(manifest, dir, options);   // writes every file the manifest lists
//   std::vector<Problem> p = checkKit(manifest, dir); // one entry per missing or bad file
//
// makeKit draws, speaks and encodes in parallel (one job per row); checkKit decodes every
// file with the same libraries the engine uses (SDL_image, SDL_ttf, SDL_mixer, pugixml,
// simdjson) and compares it with what the manifest says the game needs.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/Manifest.h"

namespace assetkit {

struct KitOptions {
    int threads = 0;  ///< 0: one per core
    std::string labelFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
};

struct KitReport {
    int files = 0;
    std::vector<std::string> errors;  ///< "name: reason", one per row that could not be made
};

KitReport makeKit(const Manifest& manifest, const std::string& dir, const KitOptions& options = {});

struct Problem {
    std::string file;    ///< the file (or dictionary key) concerned
    std::string reason;  ///< what is wrong and what was expected, for people
    /// missing, damaged, format, size, transparency, content or unsupported
    std::string kind = "content";
};

/// Checks every row of `manifest` against `dir`; `filesChecked`, when given, receives the
/// number of files looked at. Pictures are checked against the manifest's sizes within its
/// size-tolerance (a row's tolerance= wins), for transparency unless their look is one of
/// opaque-looks or they say transparent=no (JPEG rows never), and for a format that matches
/// their name; a missing file's near namesake in the folder is suggested.
std::vector<Problem> checkKit(const Manifest& manifest, const std::string& dir,
                              int* filesChecked = nullptr);

/// "N files checked in DIR: no problems" or "...: 3 problems (2 missing, 1 size)", kinds in
/// the order of their first problem.
std::string checkSummary(const std::vector<Problem>& problems, int filesChecked,
                         const std::string& dir);

/// Every quoted string in C/C++ `source` that ends in an asset extension (.png .jpg .json .atlas
/// .plist .mp3 .ttf), in order of appearance, escapes decoded.
std::vector<std::string> quotedAssetNames(const std::string& source);
/// True when `name` (possibly a printf pattern such as "Frame%d.png" or "%s.json") names a row.
bool manifestHasName(const Manifest& manifest, const std::string& name);

}  // namespace assetkit
