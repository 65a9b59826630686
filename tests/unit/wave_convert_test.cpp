// Which wave files go to the sound server as they are, and the 16-bit copy of
// the others: every format a user may pick, a cut-off long file, and files
// that are not sound at all.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/sound/wave_convert.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::sound::ClassifyWave;
using vesk::sound::ConvertToPcm16;
using vesk::sound::WaveKind;

// A 440 Hz tone at half scale, written by libsndfile in the given format.
std::string Tone(const testsupport::TempDir& dir, const std::string& name, int format, int rate = 8000,
                 int channels = 1, double seconds = 0.25) {
  const std::string path = (dir / name).string();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // ASSERT_NE needs a function returning void, so the failure is recorded here and the check below
  // returns before a null file is used.
  EXPECT_NE(file, nullptr) << name << ": " << sf_strerror(nullptr);
  if (!file) return path;
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  // The integer division gives the frame number, so the samples of one frame are equal: with two
  // channels, items 6 and 7 both belong to frame 3.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * static_cast<double>(i / channels) / rate));
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

struct Pcm16 {
  SF_INFO info{};
  std::vector<short> samples;
};

// libsndfile hands out shorts whatever the file holds, so the caller has to check info.format to
// know that the file itself is 16-bit. A file that cannot be opened gives no samples.
Pcm16 ReadPcm16(const std::string& path) {
  Pcm16 result;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
  if (!file) return result;
  result.samples.resize(static_cast<std::size_t>(result.info.frames * result.info.channels));
  sf_readf_short(file, result.samples.data(), result.info.frames);
  sf_close(file);
  return result;
}

// Direct formats are converted too, as the two functions are checked independently. The extensible
// case holds the same 16-bit samples as the first one under another header, and is still expected
// to need a copy.
TEST(WaveConvert, EveryFormatBecomesTheSameSixteenBitTone) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    int format;
    WaveKind kind;
  };
  const Case cases[] = {
      {"pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, WaveKind::Direct},
      {"pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, WaveKind::Direct},
      {"pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, WaveKind::Convert},
      {"pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, WaveKind::Convert},
      {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, WaveKind::Convert},
      {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, WaveKind::Convert},
      {"ulaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, WaveKind::Convert},
      {"alaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, WaveKind::Convert},
      {"ima-adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, WaveKind::Convert},
      {"ms-adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, WaveKind::Convert},
      {"gsm", SF_FORMAT_WAV | SF_FORMAT_GSM610, WaveKind::Convert},
      {"extensible pcm16", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, WaveKind::Convert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Tone(dir, std::string(c.name) + ".wav", c.format);
    EXPECT_EQ(ClassifyWave(file), c.kind);
    const std::string copy = (dir / (std::string(c.name) + ".copy.wav")).string();
    ASSERT_TRUE(ConvertToPcm16(file, copy));
    const Pcm16 pcm = ReadPcm16(copy);
    EXPECT_EQ(pcm.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(pcm.info.samplerate, 8000);
    // A quarter second at 8000 Hz is 2000 frames, so up to 200 may be missing. ASSERT also keeps
    // an empty result from reaching the division below.
    ASSERT_GE(pcm.samples.size(), 1800u);  // ADPCM and GSM pad or trim a block
    // The tone keeps its level: a half-scale sine has an RMS of 11585.
    double sum = 0;
    for (const short sample : pcm.samples) sum += double(sample) * sample;
    // 0.5 × 32768 / √2 is 11585. The tone has 110 whole periods, so no partial one shifts the
    // mean; the margin is about 5 percent.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(pcm.samples.size())), 11585, 600);
  }
}

TEST(WaveConvert, FloatSamplesBeyondFullScaleAreClipped) {
  testsupport::TempDir dir;
  const std::string path = (dir / "loud.wav").string();
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const float samples[] = {2.5f, -3.0f, 0.25f};
  sf_write_float(file, samples, 3);
  sf_close(file);

  const std::string copy = (dir / "copy.wav").string();
  ASSERT_TRUE(ConvertToPcm16(path, copy));
  // Clipped values end at 32767 on either side, so -3 gives -32767 and not -32768, the lowest
  // short. 0.25 gives 8192, a quarter of full scale.
  EXPECT_EQ(ReadPcm16(copy).samples, (std::vector<short>{32767, -32767, 8192}));
}

TEST(WaveConvert, ALongFileIsCutToTheLimit) {
  testsupport::TempDir dir;
  const std::string file = Tone(dir, "long.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 2, 2.0);
  const std::string copy = (dir / "copy.wav").string();
  // Two seconds make 16000 frames, which would be 64000 bytes as 16-bit stereo. The limit counts
  // bytes of sample data in the copy, not frames.
  ASSERT_TRUE(ConvertToPcm16(file, copy, 4000));
  const Pcm16 pcm = ReadPcm16(copy);
  EXPECT_EQ(pcm.info.channels, 2);
  EXPECT_EQ(pcm.info.frames, 1000);  // 4000 bytes of 2 channels × 2 bytes
}

TEST(WaveConvert, FilesThatAreNoSoundAreUnreadableAndLeaveNoCopy) {
  testsupport::TempDir dir;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  // The explicit length is needed because the bytes hold NULs, at which a plain C string would
  // end. The format chunk announces 16 bytes and 4 follow; no-data.wav adds the other 12, which
  // completes the format chunk but has no data chunk after it.
  const std::string header("RIFF\xff\xff\xff\x7fWAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00", 24);
  const std::vector<std::string> files = {
      (dir / "missing.wav").string(),
      write("empty.wav", ""),
      write("text.wav", "just some text, not a sound\n"),
      write("cut-header.wav", header),
      write("no-data.wav", header + std::string("\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00", 12)),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string copy = file + ".copy";
    EXPECT_NE(ClassifyWave(file), WaveKind::Direct);
    EXPECT_FALSE(ConvertToPcm16(file, copy));
    EXPECT_FALSE(std::filesystem::exists(copy));
  }
}

}  // namespace
