// florimo-assets: makes the placeholder asset kit and checks any asset folder against the
// manifest.
//
//   florimo-assets make DIR [--manifest FILE] [--threads N]
//   florimo-assets check DIR [--manifest FILE]
//   florimo-assets icons DIR        the program's icon, as DIR/hicolor/NxN/apps/*.png
//
// Exit status: 0 success (check: no problem), 1 failure (check: problems found), 2 bad usage.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/assets/Icon.h"
#include "tools/assets/Kit.h"

namespace {

// Returns the bad-usage status, so a caller can print the help and leave with a single return
// usage().
int usage() {
    std::fprintf(stderr,
                 "usage: florimo-assets make DIR [--manifest FILE] [--threads N]\n"
                 "       florimo-assets check DIR [--manifest FILE]\n"
                 "       florimo-assets icons DIR\n");
    return 2;
}

// Adds up the regular files directly inside the folder; subfolders are not entered. A folder that
// cannot be opened gives an empty iteration, and so 0.
std::uintmax_t folderBytes(const std::string& dir) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code entry;
        if (e.is_regular_file(entry)) {
            const std::uintmax_t size = e.file_size(entry);
            // On failure file_size returns the largest uintmax_t value, which would wreck the
            // total, so a file whose size cannot be read is left out.
            if (!entry) total += size;
        }
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1], dir = argv[2], manifestPath = FLORIMO_MANIFEST;
    // Handled before the options and the manifest, so icons can be written without a readable
    // manifest.
    if (command == "icons") {
        if (argc != 3) return usage();
        const std::vector<std::string> errors = assetkit::writeIcons(dir);
        for (const std::string& e : errors)
            std::fprintf(stderr, "florimo-assets: %s\n", e.c_str());
        return errors.empty() ? 0 : 1;
    }
    // Stays 0 unless --threads is given. atoi also yields 0 for text that is not a number, so
    // "--threads abc" acts like leaving the option out.
    int threads = 0;
    // An option takes the next argument as its value by advancing i. One that comes last without a
    // value fails its i + 1 test and ends in usage, as does --threads with check.
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--manifest" && i + 1 < argc)
            manifestPath = argv[++i];
        else if (arg == "--threads" && i + 1 < argc && command == "make")
            threads = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (command != "make" && command != "check") return usage();
    assetkit::Manifest manifest;
    std::vector<std::string> errors;
    if (!manifest.load(manifestPath, errors)) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        // Status 2 rather than 1, so that a 1 from check still means problems in the assets.
        return 2;
    }
    if (command == "make") {
        auto start = std::chrono::steady_clock::now();
        assetkit::KitOptions options;
        options.threads = threads;
        assetkit::KitReport r = assetkit::makeKit(manifest, dir, options);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const std::string& e : r.errors)
            std::fprintf(stderr, "florimo-assets: %s\n", e.c_str());
        // Counts manifest rows, not files written. The map sorts by kind: rows of kinds b, a, b
        // give " 1 a 2 b", each entry bringing its own leading space.
        std::map<std::string, int> kinds;
        for (const assetkit::Asset& a : manifest.assets())
            ++kinds[a.kind];
        std::string summary;
        for (const auto& [kind, n] : kinds)
            summary += " " + std::to_string(n) + " " + kind;
        // Printed even after errors. The size covers whatever the folder now holds, including
        // files from before this run.
        std::printf("florimo-assets: %d files in %s (%.1f MiB) in %.1f s; rows:%s\n", r.files,
                    dir.c_str(), folderBytes(dir) / 1048576.0, seconds, summary.c_str());
        return r.errors.empty() ? 0 : 1;
    }
    std::error_code ec;  // a symbolic-link loop is simply not a folder
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "florimo-assets: %s is not a folder\n", dir.c_str());
        return 2;
    }
    int files = 0;
    // checkKit also fills in files, which the summary line needs, so it must run first.
    std::vector<assetkit::Problem> problems = assetkit::checkKit(manifest, dir, &files);
    for (const assetkit::Problem& p : problems)
        std::printf("%s: %s\n", p.file.c_str(), p.reason.c_str());
    std::printf("florimo-assets: %s\n", assetkit::checkSummary(problems, files, dir).c_str());
    return problems.empty() ? 0 : 1;
}
