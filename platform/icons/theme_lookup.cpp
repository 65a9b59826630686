#include "platform/icons/theme_lookup.h"

#include <QDir>
#include <cstdlib>

namespace icons {
namespace {

bool& Initialised() {
  static bool initialised = false;
  return initialised;
}

QStringList SplitPaths(const char* value) {
  QStringList paths;
  for (const QString& path : QString::fromLocal8Bit(value).split(u':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(path)) paths << QDir::cleanPath(path);
  return paths;
}

}  // namespace

QStringList XdgDataDirs() {
  QStringList dirs;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && QDir::isAbsolutePath(QString::fromLocal8Bit(home)))
    dirs << QDir::cleanPath(QString::fromLocal8Bit(home));
  else
    dirs << QDir::homePath() + QStringLiteral("/.local/share");
  const char* system = std::getenv("XDG_DATA_DIRS");
  QStringList systemDirs = system ? SplitPaths(system) : QStringList{};
  if (systemDirs.isEmpty()) systemDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
  dirs << systemDirs;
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

}  // namespace icons
