// The settings store's text kept in the browser's local storage, one entry for the game.
#include "web/drivers.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// 0: nothing stored; 1: the text, in a buffer the caller frees; -1: storage refused.
EM_JS(int, jsStorageRead, (const char* key, char** text), {
    var value;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { return -1; }
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    HEAPU32[text >> 2] = buffer;
    return 1;
});
// 1: stored; 0: refused. setItem throws when storage is switched off or its quota is full, and the
// catch turns that into a result the C++ side can test.
EM_JS(int, jsStorageWrite, (const char* key, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); } catch (e) { return 0; }
    return 1;
});

// Keeps no copy of the settings: each read and write goes straight to the browser's entry under
// `key_`.
class BrowserSettingsStorage final : public kite::SettingsStorage {
public:
    explicit BrowserSettingsStorage(std::string key) : key_(std::move(key)) {}

    kite::StoredSettings read() override {
        char* text = nullptr;
        const int found = jsStorageRead(key_.c_str(), &text);
        // Nothing stored (0) and storage refused (-1) both give empty settings; no buffer was
        // allocated in either case, so there is none to free.
        if (found != 1) return {};
        kite::StoredSettings stored = kite::parseSettingsText(text);
        // Allocated by _malloc in jsStorageRead, so it is released here, after the parse has read
        // it.
        std::free(text);
        return stored;
    }

    // Replaces the whole entry; nothing is merged with the text stored before.
    bool write(const std::map<std::string, std::string>& values) override {
        // The formatted temporary lives until the call returns, long enough for the script to copy
        // it.
        return jsStorageWrite(key_.c_str(), kite::formatSettingsText(values).c_str()) == 1;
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
