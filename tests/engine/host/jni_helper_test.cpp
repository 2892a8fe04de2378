/*
 * Checks calls from C++ into Java and back by compiling a small Java class with javac, starting a
 * real VM on it and letting JniHelper call its static methods. A test sends a value through one
 * method and reads it back through another, or compares the returned status and value. One VM
 * serves the whole process, while the fixture hands it to JniHelper before each test and takes it
 * away afterwards. The last tests run with no VM set, where calls must come back with a status
 * instead of reaching Java.
 */
#include "engine/host/JniHelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/ProcessFolder.h"

using engine::JavaStatus;
using engine::JniHelper;
using engine::LogCapture;

namespace {

// Must match the package and class name in the Java source below, written with slashes as JNI
// expects.
constexpr const char* kProbe = "florimo/probe/Probe";

// The Java side of the tests: it records what native code sends and answers back.
constexpr const char* kProbeSource = R"(package florimo.probe;
public class Probe {
    static String last = "";
    public static void record(String s) { last = s; }
    public static String last() { return last; }
    public static int add(int a, int b) { return a + b; }
    public static long twice(long v) { return 2 * v; }
    public static boolean negate(boolean b) { return !b; }
    public static float half(float f) { return f / 2; }
    public static double scale(double d, int k) { return d * k; }
    public static String join(String a, int n, boolean b) { return a + n + b; }
    public static String nothing() { return null; }
    public static int threads() { return Thread.activeCount(); }
    public static void fail() { throw new IllegalStateException("broken host"); }
    static native void report(String s);
    public static void callBack(String s) { report(s + "!"); }
}
)";

// The VM is never destroyed (a process cannot start a second one), so what it allocated is
// still held at exit, where the leak checker cannot see its references. Leaks whose stack
// runs through the VM are its own; ours are still reported.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\n";
}
extern "C" __attribute__((used)) const char* __lsan_default_options() {
    // Stops the leak checker from printing a list of the suppressions it matched at exit.
    return "print_suppressions=0";
}

// Compiles the probe and starts a VM on it, once per test process (a process can only ever
// create one VM). Null when either step fails.
JavaVM* probeVm() {
    // The static runs the lambda once, on first use, and keeps a null result too, so after a
    // failed start later tests fail at once instead of compiling again.
    static JavaVM* vm = []() -> JavaVM* {
        const auto dir = testing_support::freshFolder("jni");
        std::filesystem::create_directories(dir / "src" / "florimo" / "probe");
        const auto source = dir / "src" / "florimo" / "probe" / "Probe.java";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before javac reads it.
        std::ofstream(source) << kProbeSource;
        // -XX:-UsePerfData: no statistics file in the system's temporary folder.
        const std::string javac = std::string(FLORIMO_JAVAC) + " -J-XX:-UsePerfData -nowarn -d '" +
                                  (dir / "classes").string() + "' '" + source.string() + "'";
        // Any nonzero result counts as failure, whether javac rejected the source or the shell
        // could not run it.
        if (std::system(javac.c_str()) != 0) return nullptr;

        // These strings are named variables because the options keep raw pointers into them, which
        // must stay valid until JNI_CreateJavaVM returns.
        std::string classPath = "-Djava.class.path=" + (dir / "classes").string();
        std::string reduceSignals = "-Xrs";  // leave the test program's signals alone
        std::string noPerfData = "-XX:-UsePerfData";
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {reduceSignals.data(), nullptr},
                                  {noPerfData.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must equal the number of entries in options, since the VM sees only a pointer and this
        // count.
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        void* env = nullptr;
        // Creating the VM also attaches the calling thread. The env is dropped here because it
        // belongs to that thread alone; the tests get theirs through JniHelper.
        return JNI_CreateJavaVM(&created, &env, &args) == JNI_OK ? created : nullptr;
    }();
    return vm;
}

// Reads back through the same helper that is under test, so a record followed by this call covers
// text going both ways.
std::string lastRecorded() {
    auto r = JniHelper::callStatic<std::string>(kProbe, "last", "()Ljava/lang/String;");
    EXPECT_EQ(r.status, JavaStatus::Done);
    return r.value;
}

class JniHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaVM* vm = probeVm();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // null VM.
        ASSERT_NE(vm, nullptr) << "javac or JNI_CreateJavaVM failed";
        JniHelper::setJavaVM(vm);
    }
    // Only the helper forgets the VM. The VM itself keeps running and the next SetUp hands it over
    // again.
    void TearDown() override { JniHelper::setJavaVM(nullptr); }
};

TEST_F(JniHelperTest, TextReachesJavaAndComesBackUnchanged) {
    // JNI's own modified UTF-8 differs from standard UTF-8 for the zero character and for
    // characters beyond U+FFFF, so the flower and the embedded zero would expose text passed
    // through unconverted. The length 10 is needed because a plain literal would stop after "nul".
    const std::string texts[] = {"", "Florimo :: HelloWorld", "\xC3\xA9t\xC3\xA9",
                                 "\xF0\x9F\x8C\xB8 spring", std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        EXPECT_EQ(JniHelper::callStatic(kProbe, "record", "(Ljava/lang/String;)V", text),
                  JavaStatus::Done);
        EXPECT_EQ(lastRecorded(), text);
    }
    // A dotted class name finds the same class.
    EXPECT_EQ(
        JniHelper::callStatic("florimo.probe.Probe", "record", "(Ljava/lang/String;)V", "dots"),
        JavaStatus::Done);
    EXPECT_EQ(lastRecorded(), "dots");
}

TEST_F(JniHelperTest, ArgumentsAndResultsOfEachType) {
    auto sum = JniHelper::callStatic<int32_t>(kProbe, "add", "(II)I", 2, 40);
    EXPECT_EQ(sum.status, JavaStatus::Done);
    EXPECT_EQ(sum.value, 42);
    // Five billion does not fit in 32 bits, so a value cut to an int on the way in or out would
    // show.
    EXPECT_EQ(JniHelper::callStatic<int64_t>(kProbe, "twice", "(J)J", int64_t{5'000'000'000}).value,
              10'000'000'000);
    EXPECT_FALSE(JniHelper::callStatic<bool>(kProbe, "negate", "(Z)Z", true).value);
    EXPECT_TRUE(JniHelper::callStatic<bool>(kProbe, "negate", "(Z)Z", false).value);
    // 1.5 has an exact binary form, so plain equality is enough here and for the double below.
    EXPECT_EQ(JniHelper::callStatic<float>(kProbe, "half", "(F)F", 3.0f).value, 1.5f);
    EXPECT_EQ(JniHelper::callStatic<double>(kProbe, "scale", "(DI)D", 0.5, 3).value, 1.5);
    // Java joins "a", 7 and true into "a7true", which shows that arguments of three different
    // kinds arrive in their right places.
    EXPECT_EQ(JniHelper::callStatic<std::string>(
                  kProbe, "join", "(Ljava/lang/String;IZ)Ljava/lang/String;", "a", 7, true)
                  .value,
              "a7true");
    auto none = JniHelper::callStatic<std::string>(kProbe, "nothing", "()Ljava/lang/String;");
    EXPECT_EQ(none.status, JavaStatus::Done);  // a null String reads as empty
    EXPECT_EQ(none.value, "");
}

TEST_F(JniHelperTest, CallsThatCannotBeMadeAreSkippedAndLeaveNothingPending) {
    // The calls differ in where they stop: at the class lookup, at the method lookup, or inside
    // the Java method. The (I)V case fits its argument 3, so it passes the signature check and
    // fails only because Probe has no record taking an int.
    const struct {
        const char* what;
        std::function<JavaStatus()> call;
        JavaStatus expected;
    } cases[] = {
        {"missing class",
         [] { return JniHelper::callStatic("org/florimo/AppActivity", "adshow", "()V"); },
         JavaStatus::ClassMissing},
        {"missing method", [] { return JniHelper::callStatic(kProbe, "showMore", "()V"); },
         JavaStatus::MethodMissing},
        {"same name, other signature",
         [] { return JniHelper::callStatic(kProbe, "record", "(I)V", 3); },
         JavaStatus::MethodMissing},
        {"method that throws", [] { return JniHelper::callStatic(kProbe, "fail", "()V"); },
         JavaStatus::Threw},
        {"missing method with a result",
         [] { return JniHelper::callStatic<int32_t>(kProbe, "count", "()I").status; },
         JavaStatus::MethodMissing},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps one case's messages from satisfying the check of
        // another.
        LogCapture log;
        EXPECT_EQ(c.call(), c.expected) << c.what;
        // Most JNI functions must not be called while an exception is pending, so one left behind
        // here would spoil the next call on this thread.
        EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck()) << c.what;
        // A normal call must work straight after the failure. Each case sends its own name, so a
        // value left from the case before cannot pass.
        EXPECT_EQ(JniHelper::callStatic(kProbe, "record", "(Ljava/lang/String;)V", c.what),
                  JavaStatus::Done);
        EXPECT_EQ(lastRecorded(), c.what);
        if (c.expected == JavaStatus::Threw) {
            // The message of the Java exception has to reach the log, because the status alone
            // does not tell what went wrong.
            EXPECT_TRUE(log.contains("broken host")) << c.what;
        }
    }
}

TEST_F(JniHelperTest, ThreadsJavaDidNotStartAreAttachedAndLetGo) {
    const int threadsBefore = JniHelper::callStatic<int32_t>(kProbe, "threads", "()I").value;
    for (const char* text : {"first thread", "second thread"}) {
        // Starts as a value the test does not expect, so a worker that never stored its result is
        // noticed.
        JavaStatus status = JavaStatus::NoJavaVM;
        std::thread worker([&] {
            status = JniHelper::callStatic(kProbe, "record", "(Ljava/lang/String;)V", text);
        });
        // The join makes the worker's write to status visible here and waits until its thread-exit
        // work is done, which the thread count below relies on.
        worker.join();
        EXPECT_EQ(status, JavaStatus::Done);
        EXPECT_EQ(lastRecorded(), text);
    }
    // Each worker was detached when it ended, so Java no longer counts it.
    EXPECT_EQ(JniHelper::callStatic<int32_t>(kProbe, "threads", "()I").value, threadsBefore);
}

// Global because a JNI callback is a plain function with no place for a context pointer.
std::vector<std::string> reported;
// The second parameter is a jclass, not a jobject, because report is a static method in Java.
void reportFromJava(JNIEnv* env, jclass, jstring text) {
    reported.push_back(JniHelper::toUtf8(env, text));
}

TEST_F(JniHelperTest, JavaReachesRegisteredNativeCallbacks) {
    // JNINativeMethod has non-const char pointers, hence the casts. Name and signature must match
    // the native method declared in Probe.
    const JNINativeMethod natives[] = {{const_cast<char*>("report"),
                                        const_cast<char*>("(Ljava/lang/String;)V"),
                                        reinterpret_cast<void*>(&reportFromJava)}};
    // Fatal on failure, since without the binding callBack would throw when it reaches report.
    ASSERT_EQ(JniHelper::registerNatives("florimo.probe.Probe", natives, 1), JavaStatus::Done);
    reported.clear();
    // Java adds the "!" and calls report on this same thread, so the vector is filled before
    // callStatic returns.
    EXPECT_EQ(JniHelper::callStatic(kProbe, "callBack", "(Ljava/lang/String;)V",
                                    "\xF0\x9F\x8C\xB8 more apps"),
              JavaStatus::Done);
    EXPECT_EQ(reported, std::vector<std::string>{"\xF0\x9F\x8C\xB8 more apps!"});

    // Probe declares no native method of this name, so the first attempt finds the class and fails
    // on the method, while the second already fails on the class.
    const JNINativeMethod stray[] = {{const_cast<char*>("PauseView"), const_cast<char*>("()V"),
                                      reinterpret_cast<void*>(&reportFromJava)}};
    EXPECT_EQ(JniHelper::registerNatives(kProbe, stray, 1), JavaStatus::MethodMissing);
    EXPECT_EQ(JniHelper::registerNatives("org/florimo/AndroidJNI", stray, 1),
              JavaStatus::ClassMissing);
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
}

// ---- Without a VM: what the desktop edition sees -----------------------------------------

TEST(JniHelperWithoutVm, EveryCallIsSkipped) {
    // Set here rather than left to an earlier TearDown, so the result does not depend on the order
    // of the tests.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_EQ(JniHelper::callStatic("org/florimo/AppActivity", "adshow", "()V"),
              JavaStatus::NoJavaVM);
    // The signature fits the int argument and the String result, so the missing VM is the only
    // reason to refuse.
    auto text = JniHelper::callStatic<std::string>("h/Host", "name", "(I)Ljava/lang/String;", 1);
    EXPECT_EQ(text.status, JavaStatus::NoJavaVM);
    EXPECT_EQ(text.value, "");
    EXPECT_EQ(JniHelper::registerNatives("org/florimo/AndroidJNI", nullptr, 0),
              JavaStatus::NoJavaVM);
}

TEST(JniHelperWithoutVm, SignaturesThatDoNotFitTheCallAreRefused) {
    JniHelper::setJavaVM(nullptr);  // refused before any VM is asked
    // With no VM a well-formed call gives NoJavaVM, so getting BadSignature shows that the
    // signature was checked first. Types must match exactly: a float is not widened for D, and a
    // String is not accepted where the signature says Object.
    const struct {
        const char* what;
        std::function<JavaStatus()> call;
    } cases[] = {
        {"argument not in the signature", [] { return JniHelper::callStatic("C", "m", "()V", 1); }},
        {"argument missing", [] { return JniHelper::callStatic("C", "m", "(I)V"); }},
        {"text where an int goes", [] { return JniHelper::callStatic("C", "m", "(I)V", "x"); }},
        {"int where text goes",
         [] { return JniHelper::callStatic("C", "m", "(Ljava/lang/String;)V", 1); }},
        {"other object type",
         [] { return JniHelper::callStatic("C", "m", "(Ljava/lang/Object;)V", "x"); }},
        {"float where a double goes", [] { return JniHelper::callStatic("C", "m", "(D)V", 1.f); }},
        {"result type differs",
         [] { return JniHelper::callStatic<int32_t>("C", "m", "()Ljava/lang/String;").status; }},
        {"void call of a method with a result",
         [] { return JniHelper::callStatic("C", "m", "()I"); }},
        {"array", [] { return JniHelper::callStatic("C", "m", "([I)V", 1); }},
        {"no parentheses", [] { return JniHelper::callStatic("C", "m", "V"); }},
        {"unclosed", [] { return JniHelper::callStatic("C", "m", "(I", 1); }},
        {"trailing text", [] { return JniHelper::callStatic("C", "m", "()VV"); }},
        {"empty", [] { return JniHelper::callStatic("C", "m", ""); }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.call(), JavaStatus::BadSignature) << c.what;
        EXPECT_TRUE(log.contains("does not match")) << c.what;
    }
}

}  // namespace
