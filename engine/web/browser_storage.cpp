// The settings store's text kept in the browser's local storage, one entry for the game.
#include "web/drivers.h"

#include "core/file_io.h"

#include <emscripten.h>

#include <string>

namespace {

// The stored text's UTF-8 length in bytes, -1 when nothing is stored, -2 when the browser
// refuses storage. NUL characters are counted like any other.
EM_JS(double, jsStorageLength, (const char* key), {
    var value;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { return -2; }
    return value === null ? -1 : new TextEncoder().encode(value).length;
});
// Copies the stored text's UTF-8 bytes (as many as jsStorageLength gave) into `into`.
EM_JS(void, jsStorageCopy, (const char* key, char* into, int length), {
    var bytes = new TextEncoder().encode(window.localStorage.getItem(UTF8ToString(key)) || "");
    HEAPU8.set(bytes.subarray(0, length), into);
});
// Stores `length` bytes of UTF-8 text, NULs included; 0 when the browser refuses.
EM_JS(int, jsStorageWrite, (const char* key, const char* text, int length), {
    var value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
    try { window.localStorage.setItem(UTF8ToString(key), value); } catch (e) { return 0; }
    return 1;
});

class BrowserSettingsStorage final : public kite::SettingsStorage {
public:
    explicit BrowserSettingsStorage(std::string key) : key_(std::move(key)) {}

    // Read as the settings file is: at most kLargestSettingsFile bytes, a NUL making the
    // whole text unreadable (kept, never written over) rather than cutting it short.
    kite::StoredSettings read() override {
        const double length = jsStorageLength(key_.c_str());
        if (length < 0) return {};
        if (length > static_cast<double>(kite::kLargestSettingsFile)) {
            kite::StoredSettings stored;
            stored.state = kite::StoredSettings::State::Unreadable;
            stored.problem = kite::describe(kite::FileRead::TooLarge);
            return stored;
        }
        std::string text(static_cast<size_t>(length), '\0');
        jsStorageCopy(key_.c_str(), text.data(), static_cast<int>(text.size()));
        return kite::parseSettingsText(text);
    }

    bool write(const std::map<std::string, std::string>& values) override {
        const std::string text = kite::formatSettingsText(values);
        return jsStorageWrite(key_.c_str(), text.data(), static_cast<int>(text.size())) == 1;
    }

    std::string where() const override { return "browser storage \"" + key_ + "\""; }

private:
    std::string key_;
};

} // namespace

namespace kite {

std::unique_ptr<SettingsStorage> createBrowserSettingsStorage(std::string key) {
    return std::make_unique<BrowserSettingsStorage>(std::move(key));
}

} // namespace kite
