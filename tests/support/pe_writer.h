// A PE icon library written byte by byte, for shapes no resource compiler
// makes: thousands of sections in front of the resources, and one group
// naming every one of thousands of icons.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

struct CrowdedLibrary {
  std::uint16_t sections = 1;  // the resource section is the last of them
  std::uint16_t icons = 1;     // icon ids 1..icons, all the same picture
  std::uint32_t colour = 0xFFFF0000;  // 0xAARRGGBB of the 32×32 picture
};

// A 64-bit PE file with one icon group (id 1) whose directory names every
// icon, in id order.
std::vector<std::uint8_t> WriteCrowdedLibrary(const CrowdedLibrary& shape);

}  // namespace testsupport
