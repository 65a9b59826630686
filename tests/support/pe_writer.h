// A PE icon library written byte by byte, for shapes no resource compiler
// makes: thousands of sections in front of the resources, groups naming
// thousands of icons, and many groups sharing broken pictures.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

struct CrowdedLibrary {
  std::uint16_t sections = 1;  // the resource section is the last of them
  std::uint16_t icons = 1;     // icon ids 1..icons, all the same picture
  std::uint32_t colour = 0xFFFF0000;  // 0xAARRGGBB of the 32×32 picture
  std::uint16_t groups = 1;    // group ids 1..groups, all the same directory
  std::uint16_t broken = 0;    // icons 1..broken are 40 bytes of garbage instead
};

// A 64-bit PE file whose icon groups each name every icon, in id order.
std::vector<std::uint8_t> WriteCrowdedLibrary(const CrowdedLibrary& shape);

}  // namespace testsupport
