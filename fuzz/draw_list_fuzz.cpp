// The draw-list reader on any text: a list it accepts plays through the software renderer
// without trouble, whatever numbers its quads hold.
#include "fuzz_check.h"
#include "kite_platform.h"
#include "draw/draw_list.h"
#include "draw/texture_cache.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Lists whose surfaces would take more than this many pixels together are read but not
// played: the fuzzer looks for faults, not for the time a big surface takes to fill.
constexpr size_t kMostPixelsPlayed = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    kite::DrawList list;
    std::string error;
    if (!kite::readDrawList(in, list, error)) {
        fuzz::require(error.rfind("line ", 0) == 0, "a refusal that names no line");
        return 0;
    }
    size_t pixels = 0;
    for (const kite::DrawList::Picture& picture : list.pictures)
        pixels += static_cast<size_t>(picture.image.width) * static_cast<size_t>(picture.image.height);
    if (pixels > kMostPixelsPlayed) return 0;
    for (kite::DrawList::Picture& picture : list.pictures)
        picture.file.clear();   // no file of this machine is read on a fuzzed name
    kite::EngineDesc desc;
    desc.windowPixels = {16, 16};
    desc.assetsDir = "/nonexistent";
    desc.log = kite::createSilentLogDriver();
    kite::EngineLoop engine(std::move(desc));
    kite::DrawListPlayer player(list, engine.textures());
    auto renderer = kite::createSoftwareRenderer();
    player.play(*renderer, 0, list.ops.size());
    return 0;
}
