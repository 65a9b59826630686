// Memory figures for the memory panel, read once a second.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::system {

struct MemoryStatus {
  std::uint64_t totalPhys = 0;      // bytes of physical memory
  std::uint64_t availPhys = 0;      // bytes that can be had without swapping
  std::uint64_t totalPageFile = 0;  // bytes of swap; 0 when there is none
  std::uint64_t availPageFile = 0;
  std::uint32_t memoryLoad = 0;     // percent of physical memory in use, 0 to 100
};

// The figures in a text laid out as /proc/meminfo. Lines that are missing or
// cannot be read count as 0; a kernel without MemAvailable gets the free,
// buffer and cache memory instead.
MemoryStatus ParseMeminfo(std::string_view text);

// One read of /proc/meminfo; all zeros when it cannot be read.
MemoryStatus ReadMemoryStatus();
MemoryStatus ReadMemoryStatus(const char* meminfoPath);

}  // namespace vesk::system
