// The test process's Java VM and the game's JNI library, linked in as the built-in
// library "wedding" that the host class loads.
#include "java_vm.h"

#include "common/game_common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

// The host class's System.loadLibrary("wedding") finds the game linked into this
// executable: the VM then looks its native methods up among the executable's symbols.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_wedding(JavaVM*, void*) { return JNI_VERSION_1_8; }

namespace testing_support {
namespace {

// Shared by all the helpers and filled by start() on first use. A JNIEnv belongs to one thread, so
// the helpers have to be called on the thread that started the VM.
JavaVM* vm = nullptr;
JNIEnv* env = nullptr;

// The option strings are locals whose buffers the VM reads during JNI_CreateJavaVM, so they must
// live until it returns. -Xrs reduces the VM's own use of process signals. Unknown options make
// the start fail, and a failed start aborts, since no Java test could go on.
void start() {
    std::string classPath = std::string("-Djava.class.path=") + HOST_CLASS_DIR;
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    std::string noSignals = "-Xrs";
    options[1].optionString = noSignals.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java VM\n");
        std::abort();
    }
}

// Returns a new local reference, which the caller has to delete.
jclass hostClass() {
    jclass cls = javaEnv()->FindClass(AppActivityClassName);
    if (cls == nullptr) {
        javaEnv()->ExceptionDescribe();
        std::abort();
    }
    return cls;
}

// Clears the exception after printing it, because most JNI calls must not be made while one is
// pending. The test is marked as failed but runs on.
void failOnException() {
    if (javaEnv()->ExceptionCheck()) {
        javaEnv()->ExceptionDescribe();
        javaEnv()->ExceptionClear();
        ADD_FAILURE() << "Java exception";
    }
}

} // namespace

JavaVM* javaVm() {
    if (vm == nullptr) start();
    return vm;
}

JNIEnv* javaEnv() {
    // Called for its effect: env is null until the VM has been started.
    javaVm();
    return env;
}

void callHost(const char* method) {
    jclass cls = hostClass();
    jmethodID id = javaEnv()->GetStaticMethodID(cls, method, "()V");
    ASSERT_NE(id, nullptr) << method;
    javaEnv()->CallStaticVoidMethod(cls, id);
    failOnException();
    javaEnv()->DeleteLocalRef(cls);
}

void callHost(const char* method, bool argument) {
    jclass cls = hostClass();
    jmethodID id = javaEnv()->GetStaticMethodID(cls, method, "(Z)V");
    ASSERT_NE(id, nullptr) << method;
    javaEnv()->CallStaticVoidMethod(cls, id, argument ? JNI_TRUE : JNI_FALSE);
    failOnException();
    javaEnv()->DeleteLocalRef(cls);
}

std::string takeHostCalls() {
    jclass cls = hostClass();
    jmethodID id = javaEnv()->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(javaEnv()->CallStaticObjectMethod(cls, id));
    failOnException();
    const char* chars = javaEnv()->GetStringUTFChars(text, nullptr);
    // The characters belong to the VM until they are released, so they are copied first.
    std::string calls = chars;
    javaEnv()->ReleaseStringUTFChars(text, chars);
    javaEnv()->DeleteLocalRef(text);
    javaEnv()->DeleteLocalRef(cls);
    return calls;
}

} // namespace testing_support
