// The game's JNI exports: the native entry point the Android glue calls with the JNI
// environment, and the host activity's native method callScaleMyView.
#include "common/bridge_class.h"
#include "app/game_application.h"
#include "common/game_common.h"

#include <jni.h>
#include <string_view>

namespace {
// Whether `exported` is the JNI name of `method` in `classPath`: "Java_", the path with
// '/' as '_', '_', the method (paths holding '_' would need escapes; ours has none).
constexpr bool isJniName(std::string_view exported, std::string_view classPath,
                         std::string_view method) {
    constexpr std::string_view prefix = "Java_";
    if (exported.size() != prefix.size() + classPath.size() + 1 + method.size()) return false;
    if (exported.substr(0, prefix.size()) != prefix) return false;
    for (size_t i = 0; i < classPath.size(); ++i) {
        if (classPath[i] == '_') return false;
        const char mangled = classPath[i] == '/' ? '_' : classPath[i];
        if (exported[prefix.size() + i] != mangled) return false;
    }
    return exported[prefix.size() + classPath.size()] == '_' &&
           exported.substr(prefix.size() + classPath.size() + 1) == method;
}
static_assert(isJniName("Java_com_kitestudio_wedding_AppActivity_callScaleMyView",
                        AppActivityClassName, "callScaleMyView"),
              "the export below must follow AppActivityClassName");
}

extern "C" {

// The host's banner report; it may come on any Java thread.
JNIEXPORT void JNICALL Java_com_kitestudio_wedding_AppActivity_callScaleMyView(JNIEnv*, jobject,
                                                                              jboolean loaded) {
    reportBanner(loaded == JNI_TRUE);
}

// Called by the Android glue with the JNI environment when it loads the game.
JNIEXPORT void JNICALL kite_android_app_init(JNIEnv*) { appInit(); }

}
