// The host bridge in both directions, for real: a Java test host (tests/game/app/java) loads
// the game's native library in a child `java` process, the game calls the host's static
// methods, and the host calls the game's callbacks. Each host prints what it saw on stdout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs a program without a shell, its output into two files; returns its exit status.
int run(const Lines& argv, const Lines& extraEnv, const fs::path& out, const fs::path& err) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
        const std::string_view inherited(*e);
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const auto& x) {
            return inherited.substr(0, inherited.find('=')) == x.substr(0, x.find('='));
        });
        if (!replaced) env.emplace_back(inherited);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The compiled test host, once per test process; empty when javac failed.
const fs::path& hostClasses() {
    static const fs::path classes = []() -> fs::path {
        const fs::path dir = testing_support::freshFolder("java-host");
        fs::create_directories(dir / "classes");
        // -XX:-UsePerfData: no statistics file in the system's temporary folder.
        Lines argv = {FLORIMO_JAVAC, "-J-XX:-UsePerfData", "-nowarn", "-d",
                      (dir / "classes").string()};
        for (const auto& f : fs::recursive_directory_iterator(FLORIMO_JAVA_TEST_SOURCES))
            if (f.path().extension() == ".java") argv.push_back(f.path().string());
        if (run(argv, {}, dir / "javac.out", dir / "javac.err") != 0) {
            ADD_FAILURE() << "javac failed:\n" << readFile(dir / "javac.err");
            return {};
        }
        return dir / "classes";
    }();
    return classes;
}

// The settings that point the game at the test host's classes.
std::string settings(const std::string& analyticsClass, const std::string& bridgeClass) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>AnalyticsTrackingId</key><string>UA-TEST</string>"
           "<key>PrivacyPolicyURL</key><string>https://studio.example/privacy</string>"
           "<key>MainActivityClass</key><string>florimo.testhost.AppActivity</string>"
           "<key>AdActivityClass</key><string>florimo/testhost/ZUVActivity</string>"
           "<key>AnalyticsClass</key><string>" +
           analyticsClass +
           "</string>"
           "<key>NativeBridgeClass</key><string>" +
           bridgeClass + "</string></dict></plist>";
}

class JavaHostTest : public ::testing::Test {
  protected:
    // Runs the host with these settings and commands; returns its stdout lines.
    Lines runHost(const std::string& settingsFile, const Lines& commands) {
        const fs::path& classes = hostClasses();
        if (classes.empty()) return {};
        fs::create_directories(folder.path() / "assets");
        std::ofstream(folder.path() / "assets" / "florimo-settings.plist") << settingsFile;

        Lines argv = {FLORIMO_JAVA,
                      "-XX:-UsePerfData",
                      "-Djava.library.path=" + std::string(FLORIMO_NATIVE_LIBRARY_DIR),
                      "-cp",
                      classes.string(),
                      "florimo.testhost.Host",
                      folder / "assets",
                      folder / "writable"};
        argv.insert(argv.end(), commands.begin(), commands.end());
        Lines env;
        if (*FLORIMO_ASAN_RUNTIME) {
            // The sanitizer runtime must come first in the java process. The leak checker
            // stops every thread with ptrace at exit, which the VM's threads do not survive;
            // the game's own code is leak-checked by the in-process tests.
            env = {std::string("LD_PRELOAD=") + FLORIMO_ASAN_RUNTIME,
                   "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"};
        }
        const int status = run(argv, env, folder / "host.out", folder / "host.err");
        const Lines out = splitLines(readFile(folder.path() / "host.out"));
        EXPECT_EQ(status, 0) << readFile(folder.path() / "host.err");
        EXPECT_FALSE(out.empty() || out.back() != "done") << readFile(folder.path() / "host.err");
        return out;
    }

    static Lines starting(const Lines& lines, const std::string& prefix) {
        Lines picked;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) picked.push_back(l.substr(prefix.size()));
        return picked;
    }
    // True when `wanted` appear in `lines` in this order (other lines may come between).
    static bool inOrder(const Lines& lines, const Lines& wanted) {
        auto at = lines.begin();
        for (const std::string& w : wanted) {
            at = std::find(at, lines.end(), w);
            if (at == lines.end()) return false;
            ++at;
        }
        return true;
    }

    testing_support::TempFolder folder;
};

TEST_F(JavaHostTest, TheGameCallsEachStaticMethodOfItsHost) {
    const Lines out =
        runHost(settings("florimo.testhost.Tracker", "florimo.testhost.AndroidJNI"),
                {"game ShowFullScreenAd", "game Hide_Small_Ad", "game Show_Banner",
                 "game Hide_Banner", "game ZUVPromotion_ShowMoreButton",
                 "game ZUVPromotion_HideMoreButton", "game ShowHomeScreenPopup_true",
                 "game ShowHomeScreenPopup_false", "game getInstance", "game My_LanguageCodeIs",
                 "game Open_Share_Sheet", "game sendScreen", "game Open_Privacy_Policy"});
    // hideRectAd is missing from the host (only an (I)V one exists): skipped. The two hooks
    // reach nothing on this host.
    // (The first hideMore is the splash screen's, at launch.)
    EXPECT_EQ(
        out,
        (Lines{"java Tracker.setTrackerWithTrackingId UA-TEST", "java AppActivity.hideMore",
               "java ZUVActivity.showInterstitialAd", "java AppActivity.adshow",
               "java AppActivity.adhide", "java AppActivity.showMore", "java AppActivity.hideMore",
               "java AppActivity.mainScreenTrue", "java AppActivity.mainScreenFalse",
               "java AppActivity.getInstance", "java Tracker.sendScreen Florimo :: HelloWorld",
               "java AppActivity.openUrl https://studio.example/privacy", "done"}));
}

TEST_F(JavaHostTest, TheHostsCallbacksReachTheGame) {
    const Lines out = runHost(settings("florimo.testhost.Tracker", "florimo.testhost.AndroidJNI"),
                              {"state",
                               "log",
                               "AndroidJNI.PauseView",
                               "state",
                               "step",
                               "AndroidJNI.ResumeView",
                               "state",
                               "AndroidJNI.getMorePath /more/btn %s%n.png",
                               "AndroidJNI.ScaleMyView 7",
                               "state",
                               "AndroidJNI.ScaleMyView abc",
                               "state",
                               "AndroidJNI.isMoreAppShowFromService true",
                               "AndroidJNI.isshowFullAdAtLevelScreenFromService true",
                               "AndroidJNI.InternetFalseCallback",
                               "AndroidJNI.InternetTrueCallback",
                               "AndroidJNI.SignOutSuccessfully",
                               "AndroidJNI.SignInSuccessfully",
                               "state",
                               "background",
                               "state",
                               "foreground",
                               "state",
                               "log"});
    EXPECT_EQ(starting(out, "threw "), Lines{});
    const std::string start = "scale=100 animated=0 more=0 fullAd=0 language=13 path=";
    const std::string path = " language=13 path=/more/btn %s%n.png";
    EXPECT_EQ(starting(out, "state "),
              (Lines{"paused=0 " + start, "paused=1 " + start, "paused=0 " + start,
                     "paused=0 scale=8 animated=1 more=0 fullAd=0" + path,
                     "paused=0 scale=1 animated=1 more=0 fullAd=0" + path,
                     "paused=0 scale=1 animated=1 more=1 fullAd=1" + path,
                     "paused=1 scale=1 animated=1 more=1 fullAd=1" + path,
                     "paused=0 scale=1 animated=1 more=1 fullAd=1" + path}));
    EXPECT_TRUE(inOrder(starting(out, "log "), {"MoreAppBTNImgPath : /more/btn %s%n.png",
                                                "img Path 1", "7 View Scale", "0 View Scale"}))
        << ::testing::PrintToString(starting(out, "log "));
}

TEST_F(JavaHostTest, WhatTheHostLacksIsSkipped) {
    // No analytics class at all, and a bridge class declaring only two of the callbacks.
    const Lines out =
        runHost(settings("florimo.testhost.NoSuchTracker", "florimo.testhost.PartialJNI"),
                {"log", "game sendScreen", "log", "PartialJNI.PauseView", "state",
                 "PartialJNI.ScaleMyView 7", "state", "PartialJNI.Unknown", "AndroidJNI.PauseView",
                 "game Show_Banner"});
    const Lines log = starting(out, "log ");
    EXPECT_TRUE(inOrder(log, {"Failed to find static method of setTrackerWithTrackingId", "called",
                              "Failed to find static method of sendScreen"}))
        << ::testing::PrintToString(log);
    const Lines states = starting(out, "state ");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].rfind("paused=1 scale=100 ", 0), 0u) << states[0];
    EXPECT_EQ(states[1].rfind("paused=1 scale=8 ", 0), 0u) << states[1];
    // Unknown is not a callback, and AndroidJNI is not this host's bridge class: neither is
    // bound. The game carries on.
    EXPECT_EQ(starting(out, "threw "), (Lines{"UnsatisfiedLinkError", "UnsatisfiedLinkError"}));
    // The splash screen, the first scene, hides the more-apps button.
    EXPECT_EQ(starting(out, "java "), (Lines{"AppActivity.hideMore", "AppActivity.adshow"}));
}

}  // namespace
