#include "platform/sound/wave_convert.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vesk::sound {
namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

SndFilePtr OpenForReading(const std::string& file, SF_INFO& info) {
  info = {};
  return SndFilePtr(sf_open(file.c_str(), SFM_READ, &info));
}

constexpr std::size_t kBlockFrames = 4096;

// Every format is read as floats within ±1.0; louder float samples are
// clipped rather than wrapped.
short ToPcm16(float sample) {
  return static_cast<short>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

WaveKind ClassifyWave(const std::string& file) {
  SF_INFO info;
  const SndFilePtr sound = OpenForReading(file, info);
  if (!sound || info.channels < 1 || info.samplerate < 1) return WaveKind::Unreadable;
  const int major = info.format & SF_FORMAT_TYPEMASK;
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  // The plain header (not the extensible one) with 8- or 16-bit samples.
  if (major == SF_FORMAT_WAV && (subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_U8))
    return WaveKind::Direct;
  return WaveKind::Convert;
}

bool ConvertToPcm16(const std::string& file, const std::string& target, std::uint64_t maxBytes) {
  SF_INFO in;
  const SndFilePtr source = OpenForReading(file, in);
  if (!source || in.channels < 1 || in.channels > 32 || in.samplerate < 1) return false;

  SF_INFO out{};
  out.samplerate = in.samplerate;
  out.channels = in.channels;
  out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndFilePtr copy(sf_open(target.c_str(), SFM_WRITE, &out));
  if (!copy) return false;

  const auto channels = static_cast<std::uint64_t>(in.channels);
  std::uint64_t framesLeft = maxBytes / (2 * channels);
  std::vector<float> samples(kBlockFrames * channels);
  std::vector<short> block(kBlockFrames * channels);
  sf_count_t written = 0;
  while (framesLeft > 0) {
    const auto want = static_cast<sf_count_t>(std::min<std::uint64_t>(kBlockFrames, framesLeft));
    const sf_count_t got = sf_readf_float(source.get(), samples.data(), want);
    if (got <= 0) break;
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) * channels; ++i) block[i] = ToPcm16(samples[i]);
    if (sf_writef_short(copy.get(), block.data(), got) != got) {
      written = 0;
      break;
    }
    written += got;
    framesLeft -= static_cast<std::uint64_t>(got);
  }
  copy.reset();
  if (written == 0) {
    ::unlink(target.c_str());
    return false;
  }
  return true;
}

}  // namespace vesk::sound
