#include "platform/sound/sound.h"

#include <QLibrary>
#include <canberra.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/glib/user_folders.h"

#include "platform/sound/wave_convert.h"

namespace vesk::sound {
namespace {

// Every sound of the process shares one id, so that cancelling it cuts off
// whatever plays.
constexpr std::uint32_t kSoundId = 1;
constexpr const char* kAlertEvent = "dialog-warning";
// Converted copies kept for repeated plays (the alarm plays every second).
constexpr std::size_t kMaxCopies = 4;
// A sound file larger than this is not a chime or an alarm a user picked.
constexpr off_t kMaxSoundFileBytes = off_t{256} << 20;

// Only a regular file of sensible size is read: a pipe or a device named as
// the sound would block the caller (the bar's clock tick) or never end.
bool IsSoundFile(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxSoundFileBytes;
}

SoundHandler& Handler() {
  static SoundHandler handler;
  return handler;
}

// libcanberra and what it links (Vorbis, Ogg, tdb, ltdl) are loaded at the
// first sound: most runs never sound the alarm or the chime.
struct Canberra {
  decltype(&ca_context_create) create;
  decltype(&ca_context_destroy) destroy;
  decltype(&ca_context_set_driver) setDriver;
  decltype(&ca_context_change_props) changeProps;
  decltype(&ca_context_open) open;
  decltype(&ca_context_cancel) cancel;
  decltype(&ca_context_play) play;
};

// Null when libcanberra is not installed: nothing can sound then.
const Canberra* Library() {
  static const std::optional<Canberra> bound = []() -> std::optional<Canberra> {
    // The system's own library, found on the linker's search path; kept
    // loaded for the life of the process.
    QLibrary library(QStringLiteral("canberra"), 0);
    if (!library.load()) return std::nullopt;
    auto resolve = [&library](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
      return call != nullptr;
    };
    Canberra calls{};
    if (!resolve(calls.create, "ca_context_create") || !resolve(calls.destroy, "ca_context_destroy") ||
        !resolve(calls.setDriver, "ca_context_set_driver") || !resolve(calls.changeProps, "ca_context_change_props") ||
        !resolve(calls.open, "ca_context_open") || !resolve(calls.cancel, "ca_context_cancel") ||
        !resolve(calls.play, "ca_context_play"))
      return std::nullopt;
    return calls;
  }();
  return bound ? &*bound : nullptr;
}

// A file as it was when it was converted; a changed file is converted again.
using FileStamp = std::tuple<std::string, std::uintmax_t, std::int64_t, long>;

class Player {
 public:
  ~Player() {
    Close();
    if (!copyFolder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(copyFolder_, ignored);
    }
  }

  bool Play(const std::string& file, unsigned flags) {
    const std::lock_guard lock(mutex_);
    if (context_) ca_->cancel(context_, kSoundId);
    if (file.empty()) return true;

    std::string playable = IsSoundFile(file) ? file : std::string();
    if (!playable.empty() && sound::ClassifyWave(file) == sound::WaveKind::Convert) playable = ConvertedCopy(file);
    if (!playable.empty() && PlayWithRetry(CA_PROP_MEDIA_FILENAME, playable) == CA_SUCCESS) return true;
    if (flags & SND_NODEFAULT) return false;
    return PlayWithRetry(CA_PROP_EVENT_ID, kAlertEvent) == CA_SUCCESS;
  }

 private:
  // The ALSA fallback can neither cut off nor stop, so only the sound
  // server will do.
  bool Open() {
    if (context_) return true;
    ca_ = Library();
    if (!ca_ || ca_->create(&context_) != CA_SUCCESS) {
      context_ = nullptr;
      return false;
    }
    ca_->setDriver(context_, "pulse");
    ca_->changeProps(context_, CA_PROP_APPLICATION_NAME, program_invocation_short_name, nullptr);
    if (ca_->open(context_) != CA_SUCCESS) {
      Close();
      return false;
    }
    return true;
  }

  void Close() {
    if (context_) ca_->destroy(context_);
    context_ = nullptr;
  }

  // A sound server that went away (or restarted) leaves the context unusable:
  // it is made again once and the play retried.
  int PlayWithRetry(const char* property, const std::string& value) {
    int result = CA_ERROR_STATE;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!Open()) return CA_ERROR_NOTAVAILABLE;
      result = ca_->play(context_, kSoundId, property, value.c_str(), nullptr);
      if (result != CA_ERROR_STATE && result != CA_ERROR_DISCONNECTED) return result;
      Close();
    }
    return result;
  }

  // The 16-bit copy of a file the sound server cannot read; empty when
  // the file cannot be decoded either.
  std::string ConvertedCopy(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    const FileStamp stamp{file, static_cast<std::uintmax_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    if (auto found = copies_.find(stamp); found != copies_.end()) return found->second;
    if (!MakeCopyFolder()) return {};
    if (copies_.size() >= kMaxCopies) {
      ::unlink(copies_.begin()->second.c_str());
      copies_.erase(copies_.begin());
    }
    const std::string target = copyFolder_ + "/" + std::to_string(++copyCount_) + ".wav";
    if (!sound::ConvertToPcm16(file, target)) return {};
    copies_.emplace(stamp, target);
    return target;
  }

  // A private folder (mode 0700) for the converted copies.
  bool MakeCopyFolder() {
    if (!copyFolder_.empty()) return true;
    const std::string runtime = glib::UserRuntimeFolder();
    if (runtime.empty()) return false;
    std::string pattern = runtime + "/vesk-sound-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    copyFolder_ = pattern;
    return true;
  }

  std::mutex mutex_;
  const Canberra* ca_ = nullptr;  // set once a context is made
  ca_context* context_ = nullptr;
  std::string copyFolder_;
  std::map<FileStamp, std::string> copies_;
  unsigned copyCount_ = 0;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

bool PlaySound(const std::string& file, unsigned flags) {
  if (const SoundHandler& handler = Handler()) return handler(file, flags);
  return ThePlayer().Play(file, flags);
}

void SetSoundHandler(SoundHandler handler) { Handler() = std::move(handler); }

}  // namespace vesk::sound
