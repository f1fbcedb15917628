// The settings reader on any bytes: what it reads, written back, reads as the same values
// with no line skipped.
#include "core/services.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using kite::StoredSettings;
    const StoredSettings stored = kite::parseSettingsText({reinterpret_cast<const char*>(data), size});
    if (stored.state != StoredSettings::State::Read) {
        fuzz::require(stored.values.empty(), "values kept from a file that is not settings");
        return 0;
    }
    const StoredSettings again = kite::parseSettingsText(kite::formatSettingsText(stored.values));
    fuzz::require(again.skippedLines.empty(), "a written line that does not read");
    fuzz::require(again.values == stored.values, "values that do not read back as themselves");
    return 0;
}
