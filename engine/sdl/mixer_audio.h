// Sound on the desktop through SDL_mixer: looped background music with its volume, and
// effects on channels of their own, each with an id that stopEffect takes.
//
// Files are opened by content, whatever their name says, so a WAV clip named ".mp3" plays
// as well as a real MP3. Effects are decoded once and kept. Use:
//
//     std::string why;
//     auto audio = createMixerAudioDriver(&why);    // silent driver when no device opens
//     if (!why.empty()) report(why);
#pragma once

#include "core/services.h"

#include <functional>
#include <memory>
#include <string>

namespace kite {

// Opens the default audio device. When it cannot be opened, returns the silent driver and
// writes the reason into `*whyNot` (left empty on success). `warn` hears about files that
// cannot be played, once per file; by default they go to stderr.
std::unique_ptr<AudioDriver> createMixerAudioDriver(std::string* whyNot,
                                                    std::function<void(const std::string&)> warn = {});

} // namespace kite
