// Calls from native code into static Java methods, and Java's calls back into native code.
//
// The Java host loads the game's native library; the library's JNI_OnLoad hands the VM over:
//
//   JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
//       engine::JniHelper::setJavaVM(vm);
//       return JNI_VERSION_1_6;
//   }
//
// Then, on any thread (but see the note on Android below):
//
//   JniHelper::callStatic("org/florimo/AppActivity", "adshow", "()V");
//   auto r = JniHelper::callStatic<std::string>(
//       "org/florimo/Host", "name", "(I)Ljava/lang/String;", 3);
//   if (r.ok()) use(r.value);
//
// Each call finds the class (dots or slashes both work), looks the method up by name and JNI
// signature, converts the arguments, calls, converts the result and releases every local
// reference it made. Arguments may be bool, int32_t, int64_t, float, double and text
// (std::string, std::string_view, const char*); results void, bool, int32_t, int64_t, float,
// double and std::string. The signature must name exactly those types (text is
// "Ljava/lang/String;"): a call whose arguments do not match is refused with BadSignature
// and logged, since the VM would otherwise read garbage.
//
// Nothing throws and nothing is left pending: a missing class or method skips the call
// (logged at debug level, tag "jni"), and a Java exception is cleared and logged as a
// warning. Without a VM (the desktop edition) every call is skipped with NoJavaVM, silently.
// A thread that Java did not start is attached on its first call and detached when it ends.
// On Android, FindClass from such a thread sees only the system classes: call host classes
// from the game's main thread, which Java started.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// What became of a call into Java.
enum class JavaStatus {
    Done,           ///< the method ran and returned normally
    NoJavaVM,       ///< no VM was set, or this thread could not be attached
    ClassMissing,   ///< the class was not found
    MethodMissing,  ///< the class has no static method of that name and signature
    BadSignature,   ///< the signature does not match the arguments or the result type
    Threw,          ///< the method threw; the exception was cleared
};
const char* toString(JavaStatus status);

/// A call's status and, when it is Done, its result.
template <class T>
struct JavaResult {
    JavaStatus status = JavaStatus::NoJavaVM;
    T value{};
    bool ok() const { return status == JavaStatus::Done; }
};

/// One argument on its way to Java: its JNI type letter ('T' stands for a String) and value.
struct JavaArg {
    char type = 0;
    jvalue value{};
    std::string_view text{};  ///< for 'T'; must outlive the call
};

/// What a call returned: a primitive in value, a String in text.
struct JavaReturn {
    jvalue value{};
    std::string text;
};

namespace jni_detail {
inline JavaArg toArg(bool v) {
    JavaArg a{.type = 'Z'};
    a.value.z = v ? JNI_TRUE : JNI_FALSE;
    return a;
}
inline JavaArg toArg(int32_t v) {
    JavaArg a{.type = 'I'};
    a.value.i = v;
    return a;
}
inline JavaArg toArg(int64_t v) {
    JavaArg a{.type = 'J'};
    a.value.j = v;
    return a;
}
inline JavaArg toArg(float v) {
    JavaArg a{.type = 'F'};
    a.value.f = v;
    return a;
}
inline JavaArg toArg(double v) {
    JavaArg a{.type = 'D'};
    a.value.d = v;
    return a;
}
inline JavaArg toArg(std::string_view v) {
    return {.type = 'T', .text = v};
}
inline JavaArg toArg(const std::string& v) {
    return toArg(std::string_view(v));
}
inline JavaArg toArg(const char* v) {
    return toArg(std::string_view(v ? v : ""));
}

template <class R>
constexpr char returnLetter() {
    if constexpr (std::is_void_v<R>) return 'V';
    if constexpr (std::is_same_v<R, bool>) return 'Z';
    if constexpr (std::is_same_v<R, int32_t>) return 'I';
    if constexpr (std::is_same_v<R, int64_t>) return 'J';
    if constexpr (std::is_same_v<R, float>) return 'F';
    if constexpr (std::is_same_v<R, double>) return 'D';
    if constexpr (std::is_same_v<R, std::string>) return 'T';
    return 0;
}

template <class R>
R fromReturn(JavaReturn& r) {
    if constexpr (std::is_same_v<R, bool>) return r.value.z == JNI_TRUE;
    if constexpr (std::is_same_v<R, int32_t>) return r.value.i;
    if constexpr (std::is_same_v<R, int64_t>) return r.value.j;
    if constexpr (std::is_same_v<R, float>) return r.value.f;
    if constexpr (std::is_same_v<R, double>) return r.value.d;
    if constexpr (std::is_same_v<R, std::string>) return std::move(r.text);
}
}  // namespace jni_detail

class JniHelper {
  public:
    /// Sets the process's VM (null forgets it). The VM is not owned.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's JNIEnv, attaching the thread when Java did not start it; null
    /// without a VM. The pointer is valid on this thread only.
    static JNIEnv* getEnv();

    /// Calls a static method. For R = void the result is the JavaStatus alone, otherwise a
    /// JavaResult<R>; a result is meaningful only when the status is Done.
    template <class R = void, class... Args>
    static auto callStatic(std::string_view className, std::string_view method,
                           std::string_view signature, const Args&... args) {
        constexpr char letter = jni_detail::returnLetter<R>();
        static_assert(letter != 0, "unsupported result type");
        const JavaArg list[] = {jni_detail::toArg(args)..., JavaArg{}};
        JavaReturn ret;
        JavaStatus status =
            invokeStatic(className, method, signature, letter, list, sizeof...(Args), ret);
        if constexpr (std::is_void_v<R>) {
            return status;
        } else {
            return JavaResult<R>{status,
                                 status == JavaStatus::Done ? jni_detail::fromReturn<R>(ret) : R{}};
        }
    }

    /// The untyped form of callStatic: `returns` is the result's letter ('V', 'Z', 'I', 'J',
    /// 'F', 'D', or 'T' for a String), args[0..count) the arguments.
    static JavaStatus invokeStatic(std::string_view className, std::string_view method,
                                   std::string_view signature, char returns, const JavaArg* args,
                                   size_t count, JavaReturn& out);

    /// Binds native functions to a class's `native` methods (the host's callbacks).
    /// MethodMissing when the class lacks one of them; nothing is bound then.
    static JavaStatus registerNatives(std::string_view className, const JNINativeMethod* methods,
                                      size_t count);

    /// A new local String holding the UTF-8 text (the caller's frame releases it).
    static jstring newString(JNIEnv* env, std::string_view utf8);
    /// A Java String as UTF-8; null reads as empty.
    static std::string toUtf8(JNIEnv* env, jstring text);
};

}  // namespace engine
