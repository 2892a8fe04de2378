// The layers of layers.txt, kept: every quoted #include of engine/, game/, desktop/, android/
// and web/ stays in its own entry or goes down the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTableFile = "layers.txt";
// Used both as the prefixes that checked() accepts and as the folders the tree test walks. Each
// must exist, since the directory iterator throws on a missing one.
constexpr const char* kCheckedRoots[] = {"engine", "game", "desktop", "android", "web"};

// One layer. Rank 0 is the bottom; a file may include its own entry and entries of a smaller rank.
// Entries of equal rank are siblings and may not include each other.
struct Entry {
    int rank;
    std::string path;  // a folder, or a file without its extension
};

// Bad lines are collected, not thrown, so one parse names them all.
struct Table {
    std::vector<Entry> entries;
    std::vector<std::string> errors;  // lines of the table that do not read
};

// The text is held in memory, so violations() works the same on invented sources and on the real
// tree.
struct SourceFile {
    std::string path;  // from the top of the tree: "engine/scene/Node.cpp"
    std::string text;
};

Table parseTable(std::string_view text) {
    Table table;
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string rank, path, extra;
        if (!(fields >> rank)) continue;  // blank or comment
        Entry entry{};
        size_t used = 0;
        try {
            // std::stoi throws on "base" but reads "2x" as 2, stopping after one character.
            // Comparing `used` with the word's length catches the second case; the handler's 0
            // never equals the length, as the word is not empty.
            entry.rank = std::stoi(rank, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The last read must fail: a third word, as in "2 a b", makes the line an error.
        if (used != rank.size() || !(fields >> path) || (fields >> extra)) {
            table.errors.push_back(std::string(kTableFile) + ":" + std::to_string(number) +
                                   ": expected a rank and a path");
            continue;
        }
        entry.path = path;
        table.entries.push_back(entry);
    }
    return table;
}

// Whether `entry` holds `file`: the file lies in the entry's folder, or is the entry's file.
bool holds(const Entry& entry, std::string_view file) {
    // The added slash keeps the entry "engine/base" from holding "engine/base2/X.h".
    if (file.starts_with(entry.path + "/")) return true;
    const size_t dot = file.rfind('.');
    // Without its extension, both SceneLayer.h and SceneLayer.cpp match the entry
    // "game/toolkit/SceneLayer".
    return dot != std::string_view::npos && file.substr(0, dot) == entry.path;
}

// The entry with the longest path that holds `file`, or nullptr.
const Entry* entryFor(const Table& table, std::string_view file) {
    // "game/toolkit/SceneLayer.h" is held by "game/toolkit" (12 characters) and by
    // "game/toolkit/SceneLayer" (23), and the longer wins, whatever the order of the table. The
    // pointer leads into table.entries, so it is good only while the table lives unchanged.
    const Entry* best = nullptr;
    for (const Entry& e : table.entries)
        if (holds(e, file) && (!best || e.path.size() > best->path.size())) best = &e;
    return best;
}

// The added slash makes the root a whole folder name: "engine/x.h" passes, "engine2/x.h" does not.
bool checked(std::string_view path) {
    return std::any_of(
        std::begin(kCheckedRoots), std::end(kCheckedRoots),
        [path](const char* root) { return path.starts_with(std::string(root) + "/"); });
}

// The quoted include of a line ("engine/scene/Node.h"), or "" when the line includes nothing.
std::string quotedInclude(std::string_view line) {
    size_t i = line.find_first_not_of(" \t");
    // The first character after blanks must be '#', which is how an include behind "//" is passed
    // over.
    if (i == std::string_view::npos || line[i] != '#') return {};
    // Blanks may follow the hash, so "#  include" is read like "#include".
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos || line.substr(i, 7) != "include") return {};
    // An include in angle brackets has no quote to find, so system headers come back as "".
    const size_t open = line.find('"', i + 7);
    if (open == std::string_view::npos) return {};
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

// One line per file that belongs to no entry and per include that runs against the table:
// "FILE:LINE: includes "X": a higher layer (P, rank R) than its own (Q, rank S)".
std::vector<std::string> violations(const Table& table, const std::vector<SourceFile>& files) {
    std::vector<std::string> out;
    for (const SourceFile& file : files) {
        // A file in no layer gets one line of its own and its includes are not looked at, since
        // there is no rank to compare them with.
        const Entry* from = entryFor(table, file.path);
        if (!from) {
            out.push_back(file.path + ": belongs to no layer of " + kTableFile);
            continue;
        }
        std::istringstream in(file.text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string target = quotedInclude(line);
            if (target.empty()) continue;
            const std::string where =
                file.path + ":" + std::to_string(number) + ": includes \"" + target + "\"";
            // Targets are taken as written, from the top of the tree, so a bare "Node.h" is
            // reported here even when it lies beside the file.
            if (!checked(target)) {
                out.push_back(where + ", which is outside the layers");
                continue;
            }
            const Entry* to = entryFor(table, target);
            if (!to) {
                out.push_back(where + ", which belongs to no layer");
                continue;
            }
            // The entry is compared by address because equal rank is not enough: engine/scheduler
            // including engine/base is 0 against 0 but two entries, so it goes on to be reported
            // as a sibling.
            if (to == from || to->rank < from->rank) continue;
            const bool sibling = to->rank == from->rank;
            out.push_back(where + ": " + (sibling ? "a sibling" : "a higher") + " layer (" +
                          to->path + ", rank " + std::to_string(to->rank) + ") " +
                          (sibling ? "of" : "than") + " its own (" + from->path + ", rank " +
                          std::to_string(from->rank) + ")");
        }
    }
    return out;
}

// A file that cannot be opened reads as empty. For the table this means no entries, which the tree
// test checks for.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- The checker itself ------------------------------------------------------------------

constexpr const char* kSmallTable = R"(# a comment
0 engine/base
0 engine/scheduler
1 engine/scene   # trailing comment
2 game/toolkit
3 game/overlays
4 game/toolkit/SceneLayer
)";

// One invented file, its path and its text, run against kSmallTable.
struct CheckCase {
    const char* name;
    const char* file;
    const char* text;
    const char* expected;  // the one violation, or "" for none
};

const CheckCase kCheckCases[] = {
    {"downward", "engine/scene/Node.cpp", "#include \"engine/base/Math.h\"\n", ""},
    {"own folder", "engine/scene/Node.cpp", "#include \"engine/scene/Node.h\"\n", ""},
    {"system header", "engine/scene/Node.cpp", "#include <vector>\n", ""},
    {"spaces after the hash", "engine/scene/Node.cpp", "#  include \"engine/base/Ref.h\"\n", ""},
    {"a comment quoting an include", "engine/scene/Node.cpp", "// #include \"game/toolkit/X.h\"\n",
     ""},
    {"upward", "engine/base/Ref.h", "\n#include \"engine/scene/Node.h\"\n",
     "engine/base/Ref.h:2: includes \"engine/scene/Node.h\": a higher layer (engine/scene, rank "
     "1) than its own (engine/base, rank 0)"},
    {"sibling", "engine/scheduler/Scheduler.cpp", "#include \"engine/base/Log.h\"\n",
     "engine/scheduler/Scheduler.cpp:1: includes \"engine/base/Log.h\": a sibling layer "
     "(engine/base, rank 0) of its own (engine/scheduler, rank 0)"},
    {"a file entry ranks above its folder", "game/toolkit/Other.cpp",
     "#include \"game/toolkit/SceneLayer.h\"\n",
     "game/toolkit/Other.cpp:1: includes \"game/toolkit/SceneLayer.h\": a higher layer "
     "(game/toolkit/SceneLayer, rank 4) than its own (game/toolkit, rank 2)"},
    {"the file entry sees below it", "game/toolkit/SceneLayer.cpp",
     "#include \"game/overlays/BlackStrip.h\"\n#include \"game/toolkit/SceneLayer.h\"\n", ""},
    {"a file in no layer", "game/lost/Thing.cpp", "",
     "game/lost/Thing.cpp: belongs to no layer "
     "of layers.txt"},
    {"an include in no layer", "game/overlays/A.cpp", "#include \"engine/media/Sprite.h\"\n",
     "game/overlays/A.cpp:1: includes \"engine/media/Sprite.h\", which belongs to no layer"},
    {"an include outside", "game/overlays/A.cpp", "#include \"support/Harness.h\"\n",
     "game/overlays/A.cpp:1: includes \"support/Harness.h\", which is outside the layers"},
};

class IncludeChecker : public ::testing::TestWithParam<CheckCase> {};

TEST_P(IncludeChecker, FindsWhatRunsAgainstTheTable) {
    const Table table = parseTable(kSmallTable);
    ASSERT_TRUE(table.errors.empty());
    const auto found = violations(table, {{GetParam().file, GetParam().text}});
    if (std::string_view(GetParam().expected).empty()) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(found.empty()) << found.front();
    } else {
        EXPECT_EQ(found, std::vector<std::string>{GetParam().expected});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeChecker, ::testing::ValuesIn(kCheckCases), [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores: "spaces after the hash"
        // becomes "spaces_after_the_hash". Names must still differ after this. The cast is needed
        // because std::isalnum is undefined for negative values.
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(IncludeChecker, NamesTheTableLinesThatDoNotRead) {
    // Only the first line reads. The second has no number for a rank, the third no path and the
    // fourth a word too many.
    const Table table = parseTable("0 engine/base\nbase engine/base\n1\n2 a b\n");
    EXPECT_EQ(table.entries.size(), 1u);
    EXPECT_EQ(table.errors, (std::vector<std::string>{"layers.txt:2: expected a rank and a path",
                                                      "layers.txt:3: expected a rank and a path",
                                                      "layers.txt:4: expected a rank and a path"}));
}

// ---- The tree ----------------------------------------------------------------------------

TEST(Layers, EveryIncludeOfTheTreeRunsDownTheTable) {
    const fs::path top = FLORIMO_SOURCE_DIR;
    const Table table = parseTable(readFile(top / kTableFile));
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_FALSE(table.entries.empty()) << "no layers read from " << (top / kTableFile);

    std::vector<SourceFile> files;
    for (const char* root : kCheckedRoots) {
        for (const auto& item : fs::recursive_directory_iterator(top / root)) {
            const std::string ext = item.path().extension().string();
            if (!item.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            // generic_string() writes forward slashes on every platform, the form that the table's
            // paths and holds() use.
            files.push_back(
                {fs::relative(item.path(), top).generic_string(), readFile(item.path())});
        }
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    // An empty list of files has no violations and would pass, so a wrong source folder has to
    // fail here.
    ASSERT_GT(files.size(), 100u) << "the tree was not found under " << top;

    const auto found = violations(table, files);
    // All violations go into one message, so a single run shows everything there is to mend.
    std::string report;
    for (const auto& v : found)
        report += v + "\n";
    EXPECT_TRUE(found.empty()) << report;
}

}  // namespace
