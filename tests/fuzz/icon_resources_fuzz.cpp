// Feeds arbitrary bytes to the PE/NE icon-group reader and the .ico
// readers, the way icon extraction uses them: every group's directory and
// pictures are read, built into an .ico and read back.
#include <cstddef>
#include <cstdint>

#include "platform/icons/formats/ico_format.h"
#include "platform/icons/formats/resource_reader.h"

namespace {

volatile std::uint8_t sink;

void Touch(icons::Bytes bytes) {
  if (bytes.empty()) return;
  sink = static_cast<std::uint8_t>(bytes.front() ^ bytes.back());
}

void ReadIco(icons::Bytes file) {
  const auto entries = icons::ParseIcoDirectory(file);
  if (!entries) return;
  for (const icons::IcoEntry& entry : *entries) {
    Touch(entry.data);
    if (const auto mask = icons::ReadAndMask(entry.data))
      sink = static_cast<std::uint8_t>(mask->transparent.size());
    if (const auto colours = icons::OpaqueColours32(entry.data)) sink = static_cast<std::uint8_t>(colours->size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const icons::Bytes input(data, size);
  ReadIco(input);
  const icons::ByteSource file = icons::ByteSource::OfBytes(input);
  const auto executable = icons::ReadIconGroups(file);
  if (!executable) return 0;
  // Counting looks at no more than 1001 groups; do the same.
  std::size_t seen = 0;
  for (const icons::IconGroup& group : executable->groups) {
    if (++seen > 1001) break;
    const std::vector<icons::GroupEntry> entries = icons::ReadGroupEntries(file, *executable, group);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const icons::GroupEntry& entry : entries) {
      auto picture = icons::ReadIconPicture(file, *executable, entry.id, icons::kLargestRead);
      pictures.push_back(picture ? std::move(*picture) : std::vector<std::uint8_t>{});
    }
    std::vector<icons::GroupImage> images;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (!pictures[i].empty()) images.push_back({entries[i], pictures[i]});
    ReadIco(icons::BuildIcoFile(images));
  }
  icons::GroupIndexOfId(*executable, 1);
  return 0;
}
