// The sound server reads 8- and 16-bit PCM wave files only. Every other
// format that a user may pick (µ-law, A-law, ADPCM, 24/32-bit, float, the
// extensible header) is decoded to a 16-bit PCM copy first.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::sound {

// At most this much of a decoded sound is kept (about three minutes of CD
// stereo); longer files play their beginning.
inline constexpr std::uint64_t kMaxConvertedBytes = 32u << 20;

enum class WaveKind {
  Direct,      // the sound server plays the file as it is
  Convert,     // readable here, but the sound server cannot take it
  Unreadable,  // not a sound file we can read
};

WaveKind ClassifyWave(const std::string& file);

// Writes `file` as 16-bit PCM wave to `target`, cut to `maxBytes` of
// samples. False (and no target left behind) when it cannot be read.
bool ConvertToPcm16(const std::string& file, const std::string& target,
                    std::uint64_t maxBytes = kMaxConvertedBytes);

}  // namespace vesk::sound
