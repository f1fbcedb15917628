// The JNI host driver: FindClass / GetStaticMethodID / CallStaticVoidMethod / DeleteLocalRef.
#include "jni/jni_host.h"

#include "core/log.h"

namespace kite {
namespace {

// Looks up a static Java method once, keeps its class and id in a HostMethod, then calls or
// releases it from that record. The stored class is a JNI local reference, so it belongs to the
// thread that did the lookup, and releaseClass must come after the last call. Each operation
// fetches the calling thread's environment afresh and does nothing without one.
class JniHostDriver final : public HostDriver {
public:
    explicit JniHostDriver(JavaVM* vm) : vm_(vm) {}

    std::optional<HostMethod> findStaticMethod(const std::string& classPath,
                                               const std::string& name,
                                               const std::string& signature) override {
        JNIEnv* env = environment();
        if (env == nullptr) return std::nullopt;
        jclass cls = env->FindClass(classPath.c_str());
        if (cls == nullptr) {
            // JNI forbids most calls while an exception is pending, so it is cleared before
            // control goes back to the engine.
            env->ExceptionClear();
            logTagged("host", "class %s not found", classPath.c_str());
            return std::nullopt;
        }
        jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
        if (method == nullptr) {
            env->ExceptionClear();
            // No HostMethod will carry this reference to releaseClass, so it is dropped here.
            env->DeleteLocalRef(cls);
            logTagged("host", "static method %s.%s%s not found", classPath.c_str(), name.c_str(),
                      signature.c_str());
            return std::nullopt;
        }
        HostMethod found;
        found.classRef = cls;
        found.methodId = method;
        found.name = name;
        return found;
    }

    void callStaticVoid(const HostMethod& method) override {
        JNIEnv* env = environment();
        if (env == nullptr) return;
        env->CallStaticVoidMethod(static_cast<jclass>(method.classRef),
                                  static_cast<jmethodID>(method.methodId));
        // The call returns nothing, so a pending exception is the one sign of failure. Its trace
        // is printed first, as clearing loses it; the caller is not told.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
    }

    void releaseClass(const HostMethod& method) override {
        JNIEnv* env = environment();
        if (env != nullptr && method.classRef != nullptr) {
            env->DeleteLocalRef(static_cast<jclass>(method.classRef));
        }
    }

private:
    // The calling thread's environment; null (with a log line) on a thread the VM
    // does not know.
    JNIEnv* environment() const {
        void* env = nullptr;
        // GetEnv only looks the environment up; it does not attach the thread.
        if (vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
            logTagged("host", "calling thread is not attached to the Java VM");
            return nullptr;
        }
        return static_cast<JNIEnv*>(env);
    }

    JavaVM* vm_;
};

} // namespace

std::unique_ptr<HostDriver> createJniHostDriver(JavaVM* vm) {
    return std::make_unique<JniHostDriver>(vm);
}

} // namespace kite
