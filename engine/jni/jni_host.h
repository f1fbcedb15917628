// The Java host reached over JNI: static methods of the host's activity class, looked up
// by name and signature and called on the calling thread (the engine's main thread, which
// the platform has attached to the VM).
//
//     desc.host = kite::createJniHostDriver(vm);
#pragma once

#include "core/services.h"

#include <jni.h>
#include <memory>

namespace kite {

// A failed lookup clears the pending Java exception and reports the method as missing.
// An exception thrown by the host method itself is cleared after the call.
std::unique_ptr<HostDriver> createJniHostDriver(JavaVM* vm);

} // namespace kite
