// The game in a web page: the page's script (host.js) starts it with the page's options as
// arguments, `--trace` (trace lines on the console), `--seed N` and `--renderer webgl|
// webgl1|software`, and reports the host's banner through callScaleMyView, as the Android
// host's native method does.
#include "app/game_application.h"
#include "common/bridge_class.h"
#include "web/page.h"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <string_view>

int main(int argc, char** argv) {
    kite::PageOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--trace") {
            options.traceToConsole = true;
        } else if (arg == "--renderer" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (value == "webgl") options.renderer = kite::PageRenderer::WebGl;
            if (value == "webgl1") options.renderer = kite::PageRenderer::WebGl1;
            if (value == "software") options.renderer = kite::PageRenderer::Software;
        } else if (arg == "--seed" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            std::uint32_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (error == std::errc() && end == value.data() + value.size()) options.seed = seed;
        }
    }
    kite::startPage(options, []() -> kite::Application& { return appInit(); });
    return 0;
}

// The page's host reports its banner shown (1) or not (0).
extern "C" EMSCRIPTEN_KEEPALIVE void callScaleMyView(int loaded) { reportBanner(loaded != 0); }
