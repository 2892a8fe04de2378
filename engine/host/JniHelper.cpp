/*
 * Runs static Java methods from native code and binds native functions to Java classes. A call is
 * checked against its signature text first, then gets the thread's JNIEnv, opens a local reference
 * frame, finds the class and method, converts the arguments and calls by the letter of the result
 * type. A stage that fails ends the call with a status, and pending Java exceptions are cleared on
 * the way out. The VM pointer is shared by all threads, while the record of an attachment belongs
 * to one thread.
 */
#include "engine/host/JniHelper.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/Utf16.h"

namespace engine {
namespace {

constexpr const char* kTag = "jni";
constexpr std::string_view kStringType = "Ljava/lang/String;";
// Atomic because one thread sets the VM while others may be reading it in getEnv().
std::atomic<JavaVM*> currentVm{nullptr};

// Detaches, when the thread ends, a thread that getEnv() attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm stays null on threads that getEnv() did not attach, so the destructor leaves Java's own
// threads alone.
thread_local ThreadAttachment attachment;

// Releases every local reference made inside a call, whatever path it leaves by. A thread
// attached from native code has no Java frame to drop them, so they would pile up forever.
class LocalFrame {
  public:
    LocalFrame(JNIEnv* env, size_t references)
        : env_(env), pushed_(env->PushLocalFrame(static_cast<jint>(references)) == 0) {
        // A failed push leaves an OutOfMemoryError pending, and it must go before other JNI calls
        // are made.
        if (!pushed_) env->ExceptionClear();
    }
    ~LocalFrame() {
        // Popping with null lets no reference outlive the frame, so results have to be copied into
        // native memory before it closes.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

std::string slashed(std::string_view className) {
    std::string name(className);
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Reads one type from a signature: a letter we can pass ('T' for String), or 0.
char readType(std::string_view sig, size_t& i) {
    if (i >= sig.size()) return 0;
    char c = sig[i];
    if (c == 'L') {
        // String is the one object type accepted; arrays and other classes give 0, which is no
        // letter that toArg makes.
        if (sig.substr(i, kStringType.size()) != kStringType) return 0;
        i += kStringType.size();
        return 'T';
    }
    ++i;
    return std::string_view("ZIJFDV").find(c) != std::string_view::npos ? c : 0;
}

// True when the signature takes exactly these argument types and returns `returns`.
bool signatureMatches(std::string_view sig, const JavaArg* args, size_t count, char returns) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    for (size_t n = 0; n < count; ++n)
        if (readType(sig, i) != args[n].type) return false;
    if (i >= sig.size() || sig[i] != ')') return false;
    ++i;
    return readType(sig, i) == returns && i == sig.size();
}

// Clears the pending exception and says what it was.
std::string takeException(JNIEnv* env) {
    // The throwable is fetched before clearing, since the clear loses it, and cleared before the
    // calls below, which JNI does not allow with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toStringId = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (!toStringId) {
        env->ExceptionClear();
        return "an exception";
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toStringId));
    // toString is Java code too and may throw; that second exception is cleared so that the helper
    // leaves nothing pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    return JniHelper::toUtf8(env, text);
}

// Finds a class, clearing the ClassNotFound error the VM raises when it is missing.
jclass findClass(JNIEnv* env, const std::string& name) {
    jclass cls = env->FindClass(name.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return cls;
}

// The letter picks the JNI call because each result type has its own function. Exceptions are left
// pending for the caller to check, and out is then not to be used.
void callByLetter(JNIEnv* env, jclass cls, jmethodID id, char returns, const jvalue* args,
                  JavaReturn& out) {
    switch (returns) {
        case 'V':
            env->CallStaticVoidMethodA(cls, id, args);
            break;
        case 'Z':
            out.value.z = env->CallStaticBooleanMethodA(cls, id, args);
            break;
        case 'I':
            out.value.i = env->CallStaticIntMethodA(cls, id, args);
            break;
        case 'J':
            out.value.j = env->CallStaticLongMethodA(cls, id, args);
            break;
        case 'F':
            out.value.f = env->CallStaticFloatMethodA(cls, id, args);
            break;
        case 'D':
            out.value.d = env->CallStaticDoubleMethodA(cls, id, args);
            break;
        case 'T': {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
            // After an exception the returned reference means nothing, and toUtf8 would make JNI
            // calls while it is pending.
            if (!env->ExceptionCheck()) out.text = JniHelper::toUtf8(env, text);
            break;
        }
        default:
            break;
    }
}

}  // namespace

const char* toString(JavaStatus status) {
    switch (status) {
        case JavaStatus::Done:
            return "done";
        case JavaStatus::NoJavaVM:
            return "no Java VM";
        case JavaStatus::ClassMissing:
            return "class missing";
        case JavaStatus::MethodMissing:
            return "method missing";
        case JavaStatus::BadSignature:
            return "bad signature";
        case JavaStatus::Threw:
            return "threw";
    }
    return "?";
}

void JniHelper::setJavaVM(JavaVM* vm) {
    currentVm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return currentVm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = currentVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        logWarning(kTag, "cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Noted only after a successful attach, so that this thread detaches once when it ends; later
    // calls take the JNI_OK path above.
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

JavaStatus JniHelper::invokeStatic(std::string_view className, std::string_view method,
                                   std::string_view signature, char returns, const JavaArg* args,
                                   size_t count, JavaReturn& out) {
    // A mismatch is a programming error that the VM would not catch: it would read the
    // arguments as the signature says. Checked first, so it shows even without a VM.
    if (!signatureMatches(signature, args, count, returns)) {
        logError(kTag, "%.*s.%.*s%.*s does not match the %zu argument(s) and result given",
                 static_cast<int>(className.size()), className.data(),
                 static_cast<int>(method.size()), method.data(), static_cast<int>(signature.size()),
                 signature.data(), count);
        return JavaStatus::BadSignature;
    }
    JNIEnv* env = getEnv();
    if (!env) return JavaStatus::NoJavaVM;
    LocalFrame frame(env, count + 8);  // the class, the strings, a result, an exception
    if (!frame.ok()) return JavaStatus::Threw;

    const std::string cls = slashed(className);
    jclass type = findClass(env, cls);
    if (!type) {
        Log::write(LogLevel::Debug, kTag, formatString("class %s not found", cls.c_str()));
        return JavaStatus::ClassMissing;
    }
    // The views need not end in a zero byte, which the JNI lookup expects, so both are copied.
    const std::string name(method), sig(signature);
    jmethodID id = env->GetStaticMethodID(type, name.c_str(), sig.c_str());
    // The lookup may run the class's static initializer, so an exception here can be more than a
    // missing method.
    if (!id || env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::write(LogLevel::Debug, kTag,
                   formatString("static method %s.%s%s not found", cls.c_str(), name.c_str(),
                                sig.c_str()));
        return JavaStatus::MethodMissing;
    }

    std::vector<jvalue> values(count + 1);  // never empty, so data() is a valid pointer
    for (size_t n = 0; n < count; ++n)
        values[n] = args[n].type == 'T' ? jvalue{.l = newString(env, args[n].text)} : args[n].value;
    if (env->ExceptionCheck()) {  // out of memory while making a String
        logWarning(kTag, "%s.%s skipped: %s", cls.c_str(), name.c_str(),
                   takeException(env).c_str());
        return JavaStatus::Threw;
    }
    callByLetter(env, type, id, returns, values.data(), out);
    // Checked at once, as a Java exception does not unwind native code and the value in out is
    // then meaningless.
    if (env->ExceptionCheck()) {
        std::string what = takeException(env);
        logWarning(kTag, "%s.%s threw %s", cls.c_str(), name.c_str(), what.c_str());
        return JavaStatus::Threw;
    }
    return JavaStatus::Done;
}

JavaStatus JniHelper::registerNatives(std::string_view className, const JNINativeMethod* methods,
                                      size_t count) {
    JNIEnv* env = getEnv();
    if (!env) return JavaStatus::NoJavaVM;
    // Eight references cover the class and what takeException makes: the throwable, its class and
    // its text.
    LocalFrame frame(env, 8);
    if (!frame.ok()) return JavaStatus::Threw;
    const std::string cls = slashed(className);
    jclass type = findClass(env, cls);
    if (!type) {
        Log::write(LogLevel::Debug, kTag, formatString("class %s not found", cls.c_str()));
        return JavaStatus::ClassMissing;
    }
    // A failure usually comes with a NoSuchMethodError pending, which takeException turns into
    // text for the log.
    if (env->RegisterNatives(type, methods, static_cast<jint>(count)) != JNI_OK) {
        std::string what = takeException(env);
        Log::write(LogLevel::Debug, kTag,
                   formatString("cannot bind natives of %s: %s", cls.c_str(), what.c_str()));
        return JavaStatus::MethodMissing;
    }
    return JavaStatus::Done;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8) {
    std::u16string text = utf8ToUtf16(utf8);
    // The cast below treats the units as jchar in place, which needs equal sizes.
    static_assert(sizeof(char16_t) == sizeof(jchar));
    return env->NewString(reinterpret_cast<const jchar*>(text.data()),
                          static_cast<jsize>(text.size()));
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The length counts UTF-16 units, so an emoji outside the basic plane counts as two.
    // GetStringRegion then copies into our buffer, which leaves nothing to release.
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

}  // namespace engine
