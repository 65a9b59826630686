#include "platform/sound/wave_convert.h"

#include <sndfile.h>
#include <unistd.h>

#include <QLibrary>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace vesk::sound {
namespace {

// libsndfile and the codecs it links (FLAC, Vorbis, Opus, MPEG) are loaded
// only when a file is no plain PCM wave, which few runs ever play.
struct SndFile {
  decltype(&sf_open) open;
  decltype(&sf_close) close;
  decltype(&sf_readf_float) readFloat;
  decltype(&sf_writef_short) writeShort;
};

// Null when libsndfile is not installed: every such file is then unreadable.
const SndFile* Library() {
  static const std::optional<SndFile> bound = []() -> std::optional<SndFile> {
    // The system's own library, found on the linker's search path; kept
    // loaded for the life of the process.
    QLibrary library(QStringLiteral("sndfile"), 1);
    if (!library.load()) return std::nullopt;
    SndFile calls{reinterpret_cast<decltype(&sf_open)>(library.resolve("sf_open")),
                  reinterpret_cast<decltype(&sf_close)>(library.resolve("sf_close")),
                  reinterpret_cast<decltype(&sf_readf_float)>(library.resolve("sf_readf_float")),
                  reinterpret_cast<decltype(&sf_writef_short)>(library.resolve("sf_writef_short"))};
    if (!calls.open || !calls.close || !calls.readFloat || !calls.writeShort) return std::nullopt;
    return calls;
  }();
  return bound ? &*bound : nullptr;
}

struct SndFileCloser {
  void operator()(SNDFILE* file) const { Library()->close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

SndFilePtr Open(const std::string& file, int mode, SF_INFO& info) {
  const SndFile* library = Library();
  return SndFilePtr(library ? library->open(file.c_str(), mode, &info) : nullptr);
}

SndFilePtr OpenForReading(const std::string& file, SF_INFO& info) {
  info = {};
  return Open(file, SFM_READ, info);
}

std::uint32_t Little(const unsigned char* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// A plain RIFF wave of 8- or 16-bit PCM with its data chunk, told from its
// chunk headers alone, without libsndfile. Reads a few dozen chunk headers
// at most.
bool IsPlainPcmWave(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return false;
  bool pcm = false;
  for (int chunk = 0; chunk < 32; ++chunk) {
    std::array<unsigned char, 8> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    const std::uint32_t size = Little(header.data() + 4, 4);
    if (std::memcmp(header.data(), "data", 4) == 0) return pcm;
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> format{};
      if (size < format.size() || !in.read(reinterpret_cast<char*>(format.data()), format.size())) return false;
      const std::uint32_t tag = Little(format.data(), 2), channels = Little(format.data() + 2, 2),
                          rate = Little(format.data() + 4, 4), bits = Little(format.data() + 14, 2);
      pcm = tag == 1 && channels >= 1 && rate >= 1 && (bits == 8 || bits == 16);
      in.seekg(std::streamoff{size} - std::streamoff{format.size()} + (size & 1), std::ios::cur);
    } else {
      in.seekg(std::streamoff{size} + (size & 1), std::ios::cur);  // chunks are padded to even sizes
    }
  }
  return false;
}

constexpr std::size_t kBlockFrames = 4096;

// Every format is read as floats within ±1.0; louder float samples are
// clipped rather than wrapped.
short ToPcm16(float sample) {
  return static_cast<short>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

WaveKind ClassifyWave(const std::string& file) {
  if (IsPlainPcmWave(file)) return WaveKind::Direct;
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
  SndFilePtr copy = Open(target, SFM_WRITE, out);
  if (!copy) return false;

  const auto channels = static_cast<std::uint64_t>(in.channels);
  std::uint64_t framesLeft = maxBytes / (2 * channels);
  std::vector<float> samples(kBlockFrames * channels);
  std::vector<short> block(kBlockFrames * channels);
  sf_count_t written = 0;
  while (framesLeft > 0) {
    const auto want = static_cast<sf_count_t>(std::min<std::uint64_t>(kBlockFrames, framesLeft));
    const sf_count_t got = Library()->readFloat(source.get(), samples.data(), want);
    if (got <= 0) break;
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) * channels; ++i) block[i] = ToPcm16(samples[i]);
    if (Library()->writeShort(copy.get(), block.data(), got) != got) {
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
