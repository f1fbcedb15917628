// The browser's service drivers; the page's script (web/host.js) does the work in
// JavaScript. Made by startPage (page.h); declared here for it alone.
#pragma once

#include "core/content.h"
#include "core/services.h"

#include <memory>
#include <string>

namespace kite {

// Web Audio: the music loop and the effects, each file decoded once by the browser.
std::unique_ptr<AudioDriver> createWebAudioDriver();
// The settings text in the browser's local storage under `key`; where the browser refuses
// storage (private windows, storage switched off) writes fail and reads find nothing.
std::unique_ptr<SettingsStorage> createBrowserSettingsStorage(std::string key);
// The page's script stands in for the Java host: a static method exists when the script
// has a function of that name and the signature takes nothing and gives nothing ("()V").
std::unique_ptr<HostDriver> createPageHostDriver();
// The page's packages of files, fetched by its script while the game runs.
std::unique_ptr<ContentDriver> createPageContentDriver();
// Log lines on the browser's console, "[tag] line".
std::unique_ptr<LogDriver> createConsoleLogDriver();
// Writes one line to the console.
void consoleLine(const std::string& line);

} // namespace kite
