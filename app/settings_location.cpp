// Picks the settings file's place (see settings_location.h).
#include "app/settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kSettingsRelative = "wedding/settings";

bool usable(const char* value) {
    return value != nullptr && value[0] == '/';
}

} // namespace

std::string desktopSettingsPath(const char* xdgConfigHome, const char* home) {
    if (usable(xdgConfigHome)) return std::string(xdgConfigHome) + "/" + kSettingsRelative;
    if (usable(home)) return std::string(home) + "/.config/" + kSettingsRelative;
    return {};
}

std::string desktopSettingsPath() {
    std::string path = desktopSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return path;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return error ? std::string() : path;
}

TemporarySettingsFile::TemporarySettingsFile() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "wedding-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    path_ = folder_ + "/settings";
}

TemporarySettingsFile::~TemporarySettingsFile() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
