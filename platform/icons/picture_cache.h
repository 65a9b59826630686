// Icon pictures kept once made, so that showing a page of icons again reads
// no file whose version is unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include "platform/icons/icons.h"

namespace vesk::icons {

class PictureCache {
 public:
  using Maker = std::function<PictureResult(const std::string& file, int index, int px)>;

  // Enough for every launcher entry at a few sizes.
  static constexpr std::size_t kDefaultCapacity = 512;

  // Pictures are made by `make`; the least recently used goes first once
  // `capacity` are kept.
  explicit PictureCache(std::size_t capacity = kDefaultCapacity, Maker make = ExtractIconPicture);

  // ExtractIconPicture(file, index, px), made again when the file's
  // modification time or length differs from the kept picture's. Only
  // pictures made from the file's bytes alone are kept: the others depend
  // on files that the file's version says nothing about.
  PictureResult Picture(const std::string& file, int index, int px);

  std::size_t size() const { return kept_.size(); }
  // Lookups answered from what was kept.
  std::uint64_t hits() const { return hits_; }

 private:
  using Key = std::tuple<std::string, int, int>;  // file, index, px
  // The file as it was when its picture was made.
  struct Version {
    std::int64_t modifiedNs = -1;
    std::int64_t length = -1;
    bool operator==(const Version&) const = default;
  };
  struct Kept {
    Key key;
    Version version;
    PictureResult result;
  };

  std::size_t capacity_;
  Maker make_;
  std::list<Kept> kept_;  // most recently used first
  std::map<Key, std::list<Kept>::iterator> index_;
  std::uint64_t hits_ = 0;
};

}  // namespace vesk::icons
