// libsysmeter16.so: reads the resource figures of this machine.
#include <cstdint>

#include "probe/resource_figures.h"

extern "C" __attribute__((visibility("default"))) std::int16_t GETFREESYSTEMRESOURCESWINDOWS95(std::int16_t kind) {
  return static_cast<std::int16_t>(vesk::probe::FreeResourcePercent(kind));
}
