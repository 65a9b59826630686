#include "bar/panels/resource_probe.h"

#include <QLibrary>
#include <QString>

#include "settings/paths.h"

namespace vesk {
namespace {

using ProbeFunction = std::int16_t (*)(std::int32_t);

ProbeFunction BoundProbe = nullptr;

ProbeFunction Bind(std::string_view programFolder) {
  const std::string file = JoinPath(programFolder, kProbeLibrary);
  // A full path: Qt looks in that folder alone (first in its haswell/ on
  // processors that have those instructions), never on a search path.
  QLibrary library(QString::fromStdString(file));
  // Every symbol bound at load: a companion lacking one fails here, not at
  // a reading.
  library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  // Kept loaded for the life of the process, as the binding is: the object
  // going does not unload it.
  if (!library.load()) throw ProbeUnavailable(library.errorString().toStdString());
  const auto probe = reinterpret_cast<ProbeFunction>(library.resolve("GetFreeSystemResources32"));
  if (!probe) throw ProbeUnavailable(file + ": GetFreeSystemResources32 not found");
  return probe;
}

}  // namespace

std::int16_t GetFreeSystemResources32(std::string_view programFolder, std::int32_t kind) {
  if (!BoundProbe) BoundProbe = Bind(programFolder);
  return BoundProbe(kind);
}

void ForgetResourceProbeForTesting() { BoundProbe = nullptr; }

}  // namespace vesk
