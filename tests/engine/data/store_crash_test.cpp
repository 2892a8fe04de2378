// A writer process is killed at random moments while it keeps changing and writing the store;
// whatever moment it dies at, the file must hold one complete state the writer produced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/FileIO.h"
#include "engine/base/Random.h"
#include "engine/context/EngineContext.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/StoreFile.h"
#include "support/TempFolder.h"

namespace {

constexpr int kKeys = 10;

/// Large enough that one write takes several system calls and disk blocks.
std::string blobFor(int generation) {
    return std::string(40000, static_cast<char>('a' + generation % 26)) +
           std::to_string(generation);
}

/// Runs in the child until it is killed: every generation sets all keys, then writes them out,
/// alternately by an explicit flush and by the frame callback.
[[noreturn]] void runWriter(const std::string& path, pid_t parent) {
    engine::EngineContext context;
    engine::Director& director = context.director();
    engine::KeyValueStore store(path);
    int generation = store.getIntegerForKey("generation");
    for (;;) {
        if (::getppid() != parent) ::_exit(0);  // never outlive the test
        ++generation;
        for (int k = 0; k < kKeys; ++k)
            store.setIntegerForKey("key" + std::to_string(k), generation);
        store.setStringForKey("blob", blobFor(generation));
        store.setIntegerForKey("generation", generation);
        if (generation % 2 == 0) {
            store.flush();
        } else {
            director.step(1.0f / 60.0f);
        }
    }
}

void sleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (::nanosleep(&t, &t) != 0) {
    }
}

bool isRunning(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

TEST(StoreCrash, AWriterKilledAtAnyMomentLeavesACompleteState) {
    testing_support::TempFolder dir;
    const std::string path = dir / engine::KeyValueStore::kFileName;
    engine::Random::seed(20240601);
    int lastGeneration = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) runWriter(path, ::getppid());
        // The first writer is let finish one write, however slow the machine is today, so
        // that every later round has a state to keep.
        while (round == 0 && !std::filesystem::exists(path) && isRunning(child))
            sleepMicroseconds(1000);
        // A few milliseconds: the child gets through its start and some writes, then dies.
        sleepMicroseconds(2000 + static_cast<long>(engine::Random::randomModulo(20000)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        if (std::filesystem::exists(engine::temporaryPathFor(path, child))) ++killedMidWrite;

        if (!std::filesystem::exists(path)) {
            ASSERT_EQ(lastGeneration, 0) << "the file vanished in round " << round;
            continue;
        }
        auto bytes = engine::readWholeFile(path);
        ASSERT_TRUE(bytes.has_value());
        engine::StoreFileResult parsed = engine::decodeStoreFile(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(parsed.ok()) << "round " << round << ": " << parsed.error;
        const engine::StoreEntries& e = parsed.entries;
        ASSERT_EQ(e.size(), static_cast<size_t>(kKeys + 2)) << "round " << round;
        int generation = std::stoi(e.at("generation"));
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(e.at("key" + std::to_string(k)), std::to_string(generation));
        ASSERT_EQ(e.at("blob"), blobFor(generation));
        ASSERT_GE(generation, lastGeneration) << "an older state came back in round " << round;
        lastGeneration = generation;
    }
    EXPECT_GT(lastGeneration, 0) << "the writer never completed a write";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
    RecordProperty("KilledMidWrite", killedMidWrite);
    RecordProperty("Generations", lastGeneration);
}

}  // namespace
