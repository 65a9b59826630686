// Wave sound playback for the chime, the alarm and the sound tests. One sound
// plays at a time: a new request cuts off the one still playing.
#pragma once

#include <functional>
#include <string>

namespace vesk::sound {

// Play without waiting for the end; every play is asynchronous, the flag
// only says so at the call.
inline constexpr unsigned SND_ASYNC = 0x0001;
// A file that is missing or cannot be played stays silent instead of
// playing the desktop's alert sound.
inline constexpr unsigned SND_NODEFAULT = 0x0002;

// Starts the wave file and returns at once. An empty name stops the sound
// that is playing. True when a sound (the file or the alert) was started, or,
// for an empty name, when nothing plays any more.
bool PlaySound(const std::string& file, unsigned flags);

// Replaces the sound server with the handler (tests record the requests);
// an empty handler brings the server back.
using SoundHandler = std::function<bool(const std::string& file, unsigned flags)>;
void SetSoundHandler(SoundHandler handler);

}  // namespace vesk::sound
