// One Java VM per test process, started through the invocation interface with the test
// host class on its class path, and small helpers to call the host class from C++.
#pragma once

#include <jni.h>
#include <string>

namespace testing_support {

// Starts the VM on first use; the VM stays until the process ends.
JavaVM* javaVm();
JNIEnv* javaEnv();

// Calls a static void method of the host class with no argument or one boolean.
void callHost(const char* method);
void callHost(const char* method, bool argument);
// The calls the host class recorded since the last take, space separated.
std::string takeHostCalls();

} // namespace testing_support
