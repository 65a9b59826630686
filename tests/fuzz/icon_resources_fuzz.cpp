// Feeds arbitrary bytes to the PE/NE icon-group reader and the .ico
// readers, the way icon extraction uses them: every group's directory and
// pictures are read, built into an .ico and read back.
#include <cstddef>
#include <cstdint>

#include "platform/icons/formats/ico_format.h"
#include "platform/icons/formats/resource_reader.h"

namespace {

volatile std::uint8_t sink;

void Touch(vesk::icons::Bytes bytes) {
  if (bytes.empty()) return;
  sink = static_cast<std::uint8_t>(bytes.front() ^ bytes.back());
}

void ReadIco(vesk::icons::Bytes file) {
  const auto entries = vesk::icons::ParseIcoDirectory(file);
  if (!entries) return;
  for (const vesk::icons::IcoEntry& entry : *entries) {
    Touch(entry.data);
    if (const auto mask = vesk::icons::ReadAndMask(entry.data))
      sink = static_cast<std::uint8_t>(mask->transparent.size());
    if (const auto colours = vesk::icons::OpaqueColours32(entry.data)) sink = static_cast<std::uint8_t>(colours->size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vesk::icons::Bytes input(data, size);
  ReadIco(input);
  const vesk::icons::ByteSource file = vesk::icons::ByteSource::OfBytes(input);
  const auto executable = vesk::icons::ReadIconGroups(file);
  if (!executable) return 0;
  // Counting looks at no more than 1001 groups; do the same.
  std::size_t seen = 0;
  for (const vesk::icons::IconGroup& group : executable->groups) {
    if (++seen > 1001) break;
    const std::vector<vesk::icons::GroupEntry> entries = vesk::icons::ReadGroupEntries(file, *executable, group);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const vesk::icons::GroupEntry& entry : entries) {
      auto picture = vesk::icons::ReadIconPicture(file, *executable, entry.id, vesk::icons::kLargestRead);
      pictures.push_back(picture ? std::move(*picture) : std::vector<std::uint8_t>{});
    }
    std::vector<vesk::icons::GroupImage> images;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (!pictures[i].empty()) images.push_back({entries[i], pictures[i]});
    ReadIco(vesk::icons::BuildIcoFile(images));
  }
  vesk::icons::GroupIndexOfId(*executable, 1);
  return 0;
}
