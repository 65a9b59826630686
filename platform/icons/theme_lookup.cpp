#include "platform/icons/theme_lookup.h"

#include <QStandardPaths>

namespace vesk::icons {
namespace {

bool& Initialised() {
  static bool initialised = false;
  return initialised;
}

}  // namespace

QStringList XdgDataDirs() {
  QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  // Qt drops repeats within XDG_DATA_DIRS but not of XDG_DATA_HOME in it.
  dirs.removeDuplicates();
  return dirs;
}

void InitThemeLookup() {
  QStringList themePaths;
  QStringList pixmapPaths;
  for (const QString& dir : XdgDataDirs()) {
    themePaths << dir + QStringLiteral("/icons");
    pixmapPaths << dir + QStringLiteral("/pixmaps");
  }
  QIcon::setThemeSearchPaths(themePaths);
  QIcon::setFallbackSearchPaths(pixmapPaths);
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
  QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
  Initialised() = true;
}

std::optional<QIcon> ThemeIcon(const std::vector<std::string>& names) {
  if (!Initialised()) InitThemeLookup();
  for (const std::string& name : names) {
    const QString qname = QString::fromStdString(name);
    // A name is looked up as <folder>/<name>.png and the like: a slash would
    // let it reach outside the theme.
    if (qname.isEmpty() || qname.contains(u'/') || !QIcon::hasThemeIcon(qname)) continue;
    QIcon icon = QIcon::fromTheme(qname);
    if (!icon.isNull()) return icon;
  }
  return std::nullopt;
}

}  // namespace vesk::icons
