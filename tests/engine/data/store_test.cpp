/*
 * Runs the key-value store against real files in a folder made for each test, checking both what
 * the getters return and what ends up on disk. Many tests set values, flush and open the folder
 * again, so that the second reading comes from the file and not from memory. Without an engine
 * context a change is written at once; with one it stays pending until the next frame, a flush or
 * the closing of the store. Other tests damage the file, block the folder or lock it, then check
 * the log, the pending state and the files left beside the store.
 */
#include "engine/data/KeyValueStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/StoreFile.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

using engine::KeyValueStore;
using engine::LogCapture;
using engine::StoreEvent;
using testing_support::Harness;
using testing_support::TempFolder;

namespace {

// Binary mode keeps CR and LF as they are on disk. A missing file reads as empty text, the same as
// an empty file, so tests that care about the difference ask the file system.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary and closes at the end of the statement, so the text is in the file
// before the caller opens a store on it. Existing content is replaced, but a missing parent folder
// is not made.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
  protected:
    // The body runs before the members are destroyed, so the process-wide store is closed while
    // its folder still exists. Without it the next test would start with this test's store.
    ~StoreTest() override { KeyValueStore::resetInstance(); }
    std::string file() const { return dir / KeyValueStore::kFileName; }
    /// The store as a fresh run of the program would see it.
    KeyValueStore& reopen() { return KeyValueStore::openInFolder(dir.str()); }

    TempFolder dir;
};

TEST_F(StoreTest, MissingKeysReadAsDefaultsAndSetValuesReadBackTyped) {
    KeyValueStore& s = reopen();
    EXPECT_FALSE(s.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_TRUE(s.getBoolForKey("IsLocalAppLanguage", true));
    EXPECT_EQ(s.getIntegerForKey("SpineResetData"), 0);
    EXPECT_EQ(s.getIntegerForKey("SpineResetData", 1000), 1000);
    EXPECT_EQ(s.getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(s.getDoubleForKey("Scale_Ratio", 2.5), 2.5);
    EXPECT_EQ(s.getStringForKey("1000"), "");
    EXPECT_EQ(s.getStringForKey("1000", "none"), "none");

    s.setBoolForKey("IsLocalAppLanguage", true);
    // The lowest int. It is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    s.setIntegerForKey("MyMultiLanguageID", -2147483647 - 1);
    s.setFloatForKey("AdScaleRatio", 0.1f);
    s.setDoubleForKey("precise", 0.1);
    s.setStringForKey("1000", "Bubble_face.json");
    s.setStringForKey("empty", "");
    s.flush();

    KeyValueStore& t = reopen();
    EXPECT_TRUE(t.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(t.getIntegerForKey("MyMultiLanguageID"), -2147483647 - 1);
    EXPECT_EQ(t.getFloatForKey("AdScaleRatio"), 0.1f);
    EXPECT_EQ(t.getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(t.getStringForKey("1000"), "Bubble_face.json");
    // An empty value is still a value: the key exists, and the getter returns the empty text
    // instead of the default passed in.
    EXPECT_TRUE(t.hasKey("empty"));
    EXPECT_EQ(t.getStringForKey("empty", "x"), "");
}

TEST_F(StoreTest, ReadingAsAnotherTypeConvertsOrFallsBack) {
    KeyValueStore& s = reopen();
    struct Case {
        const char* text;
        bool asBool;
        int asInt;
        float asFloat;
    };
    // No text here converts to -7, so -7 shows that the default was used. The default for bool is
    // true, so only the false results prove a conversion there. As an int, 2.75 is cut to 2 and
    // -1e3 gives -1000, while 1e10 is too large and falls back, though a float can hold it.
    const Case cases[] = {
        {"true", true, -7, -7},    {"false", false, -7, -7}, {"13", true, 13, 13},
        {"0", false, 0, 0},        {"2.75", true, 2, 2.75f}, {"-1e3", true, -1000, -1000},
        {"1e10", true, -7, 1e10f}, {"word", true, -7, -7},   {"", true, -7, -7},
    };
    for (const Case& c : cases) {
        s.setStringForKey("k", c.text);
        EXPECT_EQ(s.getBoolForKey("k", true), c.asBool) << c.text;
        EXPECT_EQ(s.getIntegerForKey("k", -7), c.asInt) << c.text;
        EXPECT_EQ(s.getFloatForKey("k", -7), c.asFloat) << c.text;
    }
}

TEST_F(StoreTest, AnyBytesInKeysAndValuesSurviveTheFile) {
    // Each entry strains one part of the format: line breaks, an equals sign in a key, a percent
    // sign that must not be decoded, invalid UTF-8, an empty key, and a key that looks like the
    // end line. The strings with a NUL need an explicit length (3 + 1 + 3 = 7 and 3 + 1 + 5 = 9),
    // or they would stop at the NUL.
    const std::pair<std::string, std::string> entries[] = {
        {"plain", "value"},
        {"line\nbreak", "two\nlines\r\nand CR"},
        {"a=b", "x=y=z"},
        {"100%", "%41 is not A"},
        {"été", "\xF0\x9F\x8C\xB8 flower"},
        {"bad\xFF utf8", "\xC3\x28 \xE0\x80\x80 \xED\xA0\x80"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {" spaced ", "\ttabs\t "},
        {"end 3", "looks like the last line"},
    };
    KeyValueStore& s = reopen();
    for (const auto& [k, v] : entries)
        s.setStringForKey(k, v);
    ASSERT_TRUE(s.flush());
    KeyValueStore& t = reopen();
    // The count catches an entry that was split in two or added by mistake, which looking up the
    // known keys would miss.
    EXPECT_EQ(t.entries().size(), std::size(entries));
    for (const auto& [k, v] : entries)
        EXPECT_EQ(t.getStringForKey(k, "missing"), v) << k;
    // Readable UTF-8 stays as it is; a broken sequence is escaped.
    std::string text = readText(file());
    EXPECT_NE(text.find("\n\xC3\xA9t\xC3\xA9=\xF0\x9F\x8C\xB8 flower\n"), std::string::npos);
    // Only the offending byte becomes an escape; the letters and the space around it stay
    // readable.
    EXPECT_NE(text.find("\nbad%FF utf8="), std::string::npos);
}

TEST_F(StoreTest, FileFormatIsTheDocumentedOne) {
    KeyValueStore& s = reopen();
    s.setBoolForKey("IsLocalAppLanguage", true);
    s.setIntegerForKey("MyMultiLanguageID", 13);
    s.setStringForKey("greeting", "two\nlines = fine");
    s.setFloatForKey("AdScaleRatio", 1.0f);
    s.flush();
    // Entries come out sorted by byte value, not in the order they were set, so capitals precede
    // the small g. The line break becomes %0A, the equals sign inside the value stays, and the
    // last line counts the four entries.
    EXPECT_EQ(readText(file()),
              "florimo-store 1\n"
              "AdScaleRatio=1\n"
              "IsLocalAppLanguage=true\n"
              "MyMultiLanguageID=13\n"
              "greeting=two%0Alines = fine\n"
              "end 4\n");
}

TEST_F(StoreTest, ChangesAreWrittenOnTheNextFrameOnceForTheWholeFrame) {
    Harness h;
    h.director();
    KeyValueStore& s = reopen();
    s.setIntegerForKey("IsView_Enable_1", 1);
    s.setBoolForKey("IsView_Enable_2", true);
    // Set and deleted within one frame, so this key must leave no trace in the file: only the
    // state at the end of the frame is written.
    s.deleteValueForKey("IsView_Enable_1");
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(std::filesystem::exists(file()));  // nothing written within the frame
    h.frames(1);
    EXPECT_FALSE(s.isDirty());
    EXPECT_EQ(readText(file()), "florimo-store 1\nIsView_Enable_2=true\nend 1\n");

    // A paused director steps no timers; the background hook writes instead.
    s.setBoolForKey("IsView_Enable_3", true);
    h.director().pause();
    h.frames(3);
    EXPECT_TRUE(s.isDirty());
    EXPECT_TRUE(s.flushIfDirty());
    EXPECT_NE(readText(file()).find("IsView_Enable_3=true"), std::string::npos);
    h.director().resume();
}

TEST_F(StoreTest, AStoreOutlivingItsContextWritesOnTheNextContextsFrame) {
    KeyValueStore s(file());
    {
        Harness first;
        s.setBoolForKey("IsView_Enable_3", true);
    }  // its scheduler went with it before the frame came
    Harness next;
    // One frame must bring out both keys: the one left pending when the first context ended and
    // this one.
    s.setBoolForKey("IsView_Enable_4", true);
    next.frames(1);
    EXPECT_NE(readText(file()).find("IsView_Enable_3=true"), std::string::npos);
    EXPECT_NE(readText(file()).find("IsView_Enable_4=true"), std::string::npos);
}

TEST_F(StoreTest, WithoutAContextOrOnFlushOrCloseTheWriteIsImmediate) {
    KeyValueStore& s = reopen();
    s.setIntegerForKey("SpineIndex", 1);  // no engine context: written at once
    EXPECT_FALSE(s.isDirty());
    EXPECT_NE(readText(file()).find("SpineIndex=1"), std::string::npos);

    Harness h;
    h.director();
    KeyValueStore& t = reopen();
    t.setIntegerForKey("SpineIndex", 2);
    EXPECT_TRUE(t.flush());
    EXPECT_NE(readText(file()).find("SpineIndex=2"), std::string::npos);
    t.setIntegerForKey("SpineIndex", 3);
    KeyValueStore::resetInstance();  // closing writes what is pending
    EXPECT_NE(readText(file()).find("SpineIndex=3"), std::string::npos);
    // A callback that was still registered would run here on a store that no longer exists.
    h.frames(2);  // and the closed store's frame callback is gone
}

TEST_F(StoreTest, ObserversSeeEverySetDeleteAndFlush) {
    KeyValueStore& s = reopen();
    std::vector<std::string> seen;
    // The kind is used as an index, so the names must stand in the order of the enum. A flush
    // carries no key, and only a set has a type and a value to print.
    int id = s.addObserver([&](const StoreEvent& e) {
        static constexpr const char* kKinds[] = {"set", "delete", "flush"};
        std::string line = kKinds[static_cast<int>(e.kind)];
        if (e.kind != StoreEvent::Kind::Flush) line.append(" \"").append(e.key).append("\"");
        if (e.kind == StoreEvent::Kind::Set) {
            line.append(" ").append(std::to_string(static_cast<int>(e.type)));
            line.append(" ").append(e.value);
        }
        seen.push_back(line);
    });
    s.setBoolForKey("Ad_Gravity_Bottom", false);
    s.setBoolForKey("Ad_Gravity_Bottom", false);  // unchanged, still reported
    s.setFloatForKey("Scale_Ratio", 1.5f);
    s.setStringForKey("1000", "a b");
    s.deleteValueForKey("1000");
    s.flush();
    // The observer holds a reference to a local vector, while the process-wide store lives on
    // until the fixture is torn down. It has to be removed before the vector goes away.
    s.removeObserver(id);
    s.setIntegerForKey("after", 1);
    // There is no context, so each change is also written at once, yet the only flush reported is
    // the explicit one. The set after the removal does not appear.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "set \"Ad_Gravity_Bottom\" 1 false",
                        "set \"Ad_Gravity_Bottom\" 1 false",
                        "set \"Scale_Ratio\" 3 1.5",
                        "set \"1000\" 5 a b",
                        "delete \"1000\"",
                        "flush",
                    }));
}

// The reason is the part of the log line between the file's path and the note about moving it
// aside, including the line number.
struct Corrupt {
    const char* name;
    std::string content;
    const char* reason;
};

TEST_F(StoreTest, ACorruptFileIsLoggedMovedAsideAndTheStoreStartsEmpty) {
    const Corrupt cases[] = {
        {"garbage", "\x89PNG\r\n\x1A\n", "line 1: not a store file"},
        {"empty", "", "line 0: empty file"},
        {"newer version", "florimo-store 2\nend 0\n", "line 1: unsupported version"},
        {"cut before the end", "florimo-store 1\na=1\nb=2\n",
         "line 3: no end line (file cut short)"},
        {"cut mid-line",
         "florimo-store 1\na=1\nb=", "line 3: the last line has no line end (file cut short)"},
        {"entry lost", "florimo-store 1\na=1\nend 2\n",
         "line 3: the end line counts 2 entries, the file holds 1"},
        {"junk line", "florimo-store 1\nhello\nend 0\n", "line 2: a line without '='"},
        {"bad escape", "florimo-store 1\na=%4\nend 1\n", "line 2: a bad %-escape"},
        {"after the end", "florimo-store 1\nend 0\na=1\n", "line 3: text after the end line"},
    };
    // The files moved aside stay in the folder, so each case must get the next free number:
    // corrupt-1 for the first, corrupt-2 for the second, up to corrupt-9.
    int copy = 0;
    for (const Corrupt& c : cases) {
        writeText(file(), c.content);
        // The capture has to start before the store is opened, since the damage is found and
        // logged during opening.
        LogCapture log;
        KeyValueStore& s = reopen();
        std::string aside = file() + ".corrupt-" + std::to_string(++copy);
        EXPECT_TRUE(s.entries().empty()) << c.name;
        ASSERT_EQ(log.records().size(), 1u) << c.name;
        EXPECT_EQ(log.records()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.records()[0].text,
                  file() + ": " + c.reason + "; moved aside to " + aside + ", starting empty")
            << c.name;
        EXPECT_EQ(readText(aside), c.content) << c.name;  // kept, not deleted
        EXPECT_FALSE(std::filesystem::exists(file())) << c.name;
    }

    // A folder where the file should be cannot be read; it is moved aside the same way.
    std::filesystem::create_directories(file());
    LogCapture log;
    KeyValueStore& s = reopen();
    EXPECT_TRUE(log.contains(": not a regular file; moved aside to ")) << log.lines()[0];
    s.setIntegerForKey("fresh", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reopen().getIntegerForKey("fresh"), 1);
}

TEST_F(StoreTest, AnUnfinishedWriteLeavesThePreviousStateAndIsCleanedUp) {
    KeyValueStore& s = reopen();
    s.setStringForKey("SpineDataFlag_a.json", "true");
    s.flush();
    // Closed before the partial file is planted, so it is the next opening that has to deal with
    // it. If the partial text were taken over, the flag would no longer read as true.
    KeyValueStore::resetInstance();
    // What a crash in the middle of a write leaves: a partial temporary file.
    writeText(engine::temporaryPathFor(file()), "florimo-store 1\nSpineDataFlag_a.json=fa");
    LogCapture log;
    KeyValueStore& t = reopen();
    EXPECT_TRUE(t.getBoolForKey("SpineDataFlag_a.json"));
    EXPECT_FALSE(std::filesystem::exists(engine::temporaryPathFor(file())));
    for (const auto& r : log.records())
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}

TEST_F(StoreTest, TheWriteHookSeesEachCompletedWriteWithTheFilesText) {
    std::vector<std::pair<std::string, std::string>> writes;
    KeyValueStore::setWriteHook(
        [&](const std::string& path, const std::string& text) { writes.emplace_back(path, text); });
    // The hook is shared by all stores and writes into a local vector. This object is declared
    // after the vector, so it is destroyed first and the hook never outlives what it refers to.
    struct Unhook {
        ~Unhook() { KeyValueStore::setWriteHook(nullptr); }
    } unhook;  // even when an assertion ends the test early
    KeyValueStore s(dir / "store.txt");
    s.setIntegerForKey("SpineIndex", 4);  // no engine context: written at once
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, dir / "store.txt");
    EXPECT_EQ(writes[0].second, readText(dir / "store.txt"));
    // A write that fails is not reported as one.
    writeText(dir / "blocker", "x");
    // The parent of this path is a regular file, so the folder for the store cannot be made and
    // the write must fail.
    KeyValueStore blocked(dir / "blocker/store.txt");
    LogCapture log;
    blocked.setIntegerForKey("k", 1);
    EXPECT_EQ(writes.size(), 1u);
    KeyValueStore::setWriteHook(nullptr);
    s.setIntegerForKey("SpineIndex", 5);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(StoreTest, AFailedWriteIsLoggedAndKeptPending) {
    // The store's folder cannot be made: a file is in the way.
    writeText(dir / "blocker", "x");
    KeyValueStore s(dir / "blocker/store.txt");
    LogCapture log;
    EXPECT_FALSE(s.lastWriteFailed());
    // With no context the set tries to write at once. That attempt fails, and the change stays
    // pending for the flushes below.
    s.setIntegerForKey("k", 1);
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.lastWriteFailed());
    ASSERT_FALSE(log.records().empty());
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the system's own error text open.
    EXPECT_EQ(log.records()[0].text.rfind(dir / "blocker/store.txt: cannot write: ", 0), 0u);
    std::filesystem::remove(dir / "blocker");
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.isDirty());
    EXPECT_FALSE(s.lastWriteFailed());
    // Once writes work again, a new failure is news again.
    writeText(dir / "blocker2", "x");
    KeyValueStore t(dir / "blocker2/store.txt");
    t.setIntegerForKey("k", 1);
    EXPECT_FALSE(t.flush());
    EXPECT_FALSE(t.flush());
    std::filesystem::remove(dir / "blocker2");
    EXPECT_TRUE(t.flush());
    // The successful flush made a real folder with the store in it, so the folder must go before a
    // file can block the path again.
    std::filesystem::remove_all(dir / "blocker2");
    writeText(dir / "blocker2", "x");
    t.setIntegerForKey("k", 2);
    EXPECT_FALSE(t.flush());
    // The first set on s logs one line and its failing flush none. The first set on t logs the
    // second, and its two failing flushes stay silent. After the write that works, the next
    // failing set logs the third.
    EXPECT_EQ(log.lines("store").size(), 3u) << "the first failure, then each new streak";
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsReportedByTheLastWrite) {
    // A folder without write permission; root writes anywhere, so there a file in the way of
    // the folder stands in for it.
    const std::string folder = ::geteuid() == 0 ? dir / "file/store" : dir / "locked";
    if (::geteuid() == 0) {
        writeText(dir / "file", "x");
    } else {
        std::filesystem::create_directory(dir / "locked");
        // Mode 0500 lets the owner list and enter the folder but not create files in it.
        ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
    }
    {
        KeyValueStore s(folder + "/store.txt");
        LogCapture log;
        // Each round makes two attempts, one by the set and one by the flush. All six fail, but
        // they form a single streak and so give one log line.
        for (int view = 1; view <= 3; ++view) {
            s.setBoolForKey("IsView_Enable_" + std::to_string(view), true);
            EXPECT_FALSE(s.flush());
            EXPECT_TRUE(s.lastWriteFailed());
            EXPECT_TRUE(s.isDirty());
        }
        EXPECT_TRUE(s.getBoolForKey("IsView_Enable_1"));  // still there for this run
        EXPECT_EQ(log.records().size(), 1u) << "one line for a folder that stays unwritable";
    }
    if (::geteuid() != 0) ::chmod((dir / "locked").c_str(), 0700);
}

TEST_F(StoreTest, TheProcessWideStoreLivesInTheWritableFolder) {
    engine::FileUtils::reset();
    engine::FileUtils::instance().setWritablePath(dir / "data");
    // A process-wide store that is already open would keep its old path, so it is closed first and
    // instance() has to open one from the new writable path.
    KeyValueStore::resetInstance();
    EXPECT_EQ(KeyValueStore::instance().filePath(), dir / "data/store.txt");
    // Drops the path into this test's folder, which is about to be removed, so that later tests
    // don't pick it up.
    engine::FileUtils::reset();
}

/// Another running instance of the game as the store sees it: a lock on the folder taken
/// through a descriptor of its own (flock keeps separate descriptors apart even in one process).
class OtherInstance {
  public:
    // The folder must exist already. LOCK_NB makes a lock held by someone else fail the test
    // instead of hanging it.
    explicit OtherInstance(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherInstance() { quit(); }
    // Closing the only descriptor releases the lock. Setting it to -1 lets a test quit early, as
    // the destructor then finds nothing left to close.
    void quit() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

TEST_F(StoreTest, OnlyTemporaryFilesOfProcessesNoLongerRunningAreCleanedUp) {
    const std::string store = file();
    writeText(store, "florimo-store 1\nMyMultiLanguageID=13\nend 1\n");
    // A pid no system hands out (past the kernel's largest), the test's parent (running),
    // this process, and the single name older versions wrote.
    const std::string dead = engine::temporaryPathFor(store, 2147483647L);
    const std::string live = engine::temporaryPathFor(store, static_cast<long>(::getppid()));
    const std::string own = engine::temporaryPathFor(store);
    const std::string legacy = store + ".tmp";
    for (const auto& p : {dead, live, own, legacy})
        writeText(p, "florimo-store 1\nhalf");
    // A folder under the temporary name of a process that is not running: the name alone would
    // mark it for removal, but only files are cleaned up.
    std::filesystem::create_directory(engine::temporaryPathFor(store, 2147483646L));

    KeyValueStore& s = reopen();
    EXPECT_EQ(s.getIntegerForKey("MyMultiLanguageID"), 13);
    struct Case {
        std::string path;
        bool kept;
    };
    // The file under this process's own pid goes although the process is running: this store has
    // not written yet, so the file can only be a leftover.
    const Case cases[] = {{dead, false},
                          {live, true},
                          {own, false},
                          {legacy, false},
                          {engine::temporaryPathFor(store, 2147483646L), true}};
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(c.path), c.kept) << c.path;
}

TEST_F(StoreTest, AFifoInPlaceOfTheFileIsMovedAsideWithoutWaitingOnIt) {
    // Opening a FIFO for reading normally waits until a writer opens it, and none ever does here,
    // so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    LogCapture log;
    KeyValueStore& s = reopen();  // used to block here until someone wrote into the FIFO
    EXPECT_TRUE(s.entries().empty());
    EXPECT_TRUE(log.has(file() + ": not a regular file; moved aside to " + file() +
                        ".corrupt-1, starting empty"))
        << log.lines()[0];
    s.setIntegerForKey("SpineIndex", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(file()));
}

TEST_F(StoreTest, AFolderNamedLikeTheOldTemporaryFileNoLongerBlocksWrites) {
    // Temporary names now carry a pid, so a folder at the plain .tmp name does not collide with
    // the one a write uses.
    std::filesystem::create_directory(file() + ".tmp");
    LogCapture log;
    KeyValueStore& s = reopen();
    s.setIntegerForKey("IsView_Enable_1", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(reopen().getIntegerForKey("IsView_Enable_1"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(file() + ".tmp"));  // not ours to remove
    for (const auto& r : log.records())
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}

TEST_F(StoreTest, ASecondInstanceOnTheFolderSaysSoOnceAndNeverWrites) {
    const std::string before =
        "florimo-store 1\nIsView_Enable_1=true\nMyMultiLanguageID=13\nend 2\n";
    writeText(file(), before);
    // Named after a pid that cannot be running, so an owner would remove it on opening. That it
    // survives below shows that the second instance cleans nothing up.
    const std::string ownersTemporary = engine::temporaryPathFor(file(), 2147483647L);
    writeText(ownersTemporary, "florimo-store 1\n");
    OtherInstance owner(dir.str());

    LogCapture log;
    {
        KeyValueStore s(file());
        EXPECT_FALSE(s.ownsFolder());
        EXPECT_TRUE(s.getBoolForKey("IsView_Enable_1"));
        EXPECT_EQ(s.getIntegerForKey("MyMultiLanguageID"), 13);
        s.setBoolForKey("IsView_Enable_2", true);
        s.deleteValueForKey("MyMultiLanguageID");
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(s.getBoolForKey("IsView_Enable_2"), true);  // it plays on with its own state
    }
    // Opening, setting, deleting, flushing and closing together give one line, not one for each
    // refused write.
    ASSERT_EQ(log.lines("store").size(), 1u);
    EXPECT_EQ(log.lines("store")[0],
              file() +
                  ": another running instance of the game owns this folder; playing on "
                  "without saving settings");
    EXPECT_EQ(readText(file()), before);
    EXPECT_TRUE(std::filesystem::exists(ownersTemporary));  // only an owner cleans up

    // A corrupt file is the owner's to move aside.
    writeText(file(), "garbage");
    { KeyValueStore s(file()); }
    EXPECT_EQ(readText(file()), "garbage");
    EXPECT_FALSE(std::filesystem::exists(file() + ".corrupt-1"));

    // Once the owner has quit, the next instance owns the folder and writes.
    owner.quit();
    // Puts valid content back in place of the garbage, which the new owner would otherwise move
    // aside as corrupt.
    writeText(file(), before);
    {
        KeyValueStore s(file());
        EXPECT_TRUE(s.ownsFolder());
        s.setBoolForKey("IsView_Enable_2", true);
        EXPECT_TRUE(s.flush());
    }
    // The store that set the value is closed by now, so this one reads it from the file.
    EXPECT_TRUE(KeyValueStore(file()).getBoolForKey("IsView_Enable_2"));
}

TEST_F(StoreTest, AnInstanceStartedBeforeTheFolderExistsClaimsItAtItsFirstWrite) {
    const std::string folder = dir / "fresh";
    KeyValueStore first(folder + "/store.txt");
    // With no context the set writes at once, and this first write is what creates the folder;
    // there was nothing to lock when the store was constructed.
    first.setIntegerForKey("SpineIndex", 1);  // makes the folder and claims it
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(first.ownsFolder());
    // The same process may open the store again (it shares its claim)...
    KeyValueStore again(folder + "/store.txt");
    EXPECT_TRUE(again.ownsFolder());
    // ...another process may not.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

}  // namespace
