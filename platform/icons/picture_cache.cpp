/*
 * Reuses a finished picture for the same file, index and size while the file's modification time
 * and length stay the same. A list runs from most to least recently used, and an index leads from
 * each key to its list node, so the two must change together.
 */
#include "platform/icons/picture_cache.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace vesk::icons {
namespace {

struct FileVersion {
  std::int64_t modifiedNs;
  std::int64_t length;
};

std::optional<FileVersion> VersionOf(const std::string& file) {
  struct stat info {};
  if (file.empty() || ::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileVersion{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(info.st_size)};
}

}  // namespace

PictureCache::PictureCache(std::size_t capacity, Maker make) : capacity_(capacity), make_(std::move(make)) {}

PictureResult PictureCache::Picture(const std::string& file, int index, int px) {
  // The version is taken before the picture is made: a file written
  // meanwhile is seen as changed at the next lookup.
  const auto version = VersionOf(file);
  if (!version) return make_(file, index, px);
  const Version now{version->modifiedNs, version->length};
  Key key{file, index, px};
  if (const auto found = index_.find(key); found != index_.end()) {
    const auto kept = found->second;
    if (kept->version == now) {
      ++hits_;
      // Splicing moves the node itself, so the iterator held in the index stays valid.
      kept_.splice(kept_.begin(), kept_, kept);
      return kept->result;
    }
    // The stale entry goes even if its replacement turns out not to be kept.
    kept_.erase(kept);
    index_.erase(found);
  }
  PictureResult result = make_(file, index, px);
  if (!result.fromFileAlone || capacity_ == 0) return result;
  if (kept_.size() == capacity_) {
    // Erased first, because the key is read from the node that pop_back destroys.
    index_.erase(kept_.back().key);
    kept_.pop_back();
  }
  kept_.push_front({std::move(key), now, result});
  index_.emplace(kept_.front().key, kept_.begin());
  return result;
}

}  // namespace vesk::icons
