// libsysmeter32.so: the bar's entry to the resource figures. It is linked
// against libsysmeter16.so and passes each call through unchanged, so it
// fails to load when its companion is missing.
#include <cstdint>

extern "C" std::int16_t GETFREESYSTEMRESOURCESWINDOWS95(std::int16_t kind);

// The kind is the low 16 bits of the argument.
extern "C" __attribute__((visibility("default"))) std::int16_t GetFreeSystemResources32(std::int32_t kind) {
  return GETFREESYSTEMRESOURCESWINDOWS95(static_cast<std::int16_t>(kind & 0xFFFF));
}
