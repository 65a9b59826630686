// The bar's binding of GetFreeSystemResources32 in libsysmeter32.so. The
// library is loaded by its full name in the program's folder only, never
// searched for, at the first reading; a failed binding is tried again at the
// next reading.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk {

inline constexpr const char* kProbeLibrary = "libsysmeter32.so";

// The library cannot be loaded or lacks the function; the text names the file.
class ProbeUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The free percentage of a resource: 0 system, 1 file handles ("GDI"),
// 2 tasks ("USER"). The library is bound from `programFolder` at the first
// reading. Throws ProbeUnavailable when the probe cannot be bound.
std::int16_t GetFreeSystemResources32(std::string_view programFolder, std::int32_t kind);

// Forgets the binding (the library stays loaded), so that the next reading
// binds again.
void ForgetResourceProbeForTesting();

}  // namespace vesk
