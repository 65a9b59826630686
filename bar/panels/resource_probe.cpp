#include "bar/panels/resource_probe.h"

#include <dlfcn.h>

#include "settings/paths.h"
#include "settings/settings.h"

namespace vesk {
namespace {

using ProbeFunction = std::int16_t (*)(std::int32_t);

ProbeFunction BoundProbe = nullptr;

ProbeFunction Bind() {
  const std::string file = JoinPath(AppFolder, kProbeLibrary);
  // Kept loaded for the life of the process, as the binding is.
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    throw ProbeUnavailable(error ? error : file + ": cannot be loaded");
  }
  void* symbol = ::dlsym(library, "GetFreeSystemResources32");
  if (!symbol) throw ProbeUnavailable(file + ": GetFreeSystemResources32 not found");
  return reinterpret_cast<ProbeFunction>(symbol);
}

}  // namespace

std::int16_t GetFreeSystemResources32(std::int32_t kind) {
  if (!BoundProbe) BoundProbe = Bind();
  return BoundProbe(kind);
}

void ForgetResourceProbeForTesting() { BoundProbe = nullptr; }

}  // namespace vesk
