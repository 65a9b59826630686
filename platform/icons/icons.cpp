#include "platform/icons/icons.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <tuple>

#include "platform/icons/desktop_entries.h"
#include "platform/icons/formats/ico_format.h"
#include "platform/icons/formats/resource_reader.h"
#include "platform/icons/theme_lookup.h"

namespace vesk::icons {
namespace {

constexpr std::uint64_t kHeadSize = 512;
// Pictures are kept no larger than this; no icon is drawn bigger.
constexpr int kLargestKeptPicture = 512;
constexpr qint64 kLargestVectorFile = 32 << 20;
// Real icons hold a handful of sizes; a directory naming one picture
// thousands of times must not decode it thousands of times.
constexpr std::size_t kMostPicturesPerIcon = 64;
constexpr std::size_t kMostPicturesTried = kMostPicturesPerGroup;
// Pictures of a group read for one icon; a group naming one huge resource
// many times stops here.
constexpr std::uint64_t kMostBytesPerIcon = 16u << 20;
// Pictures decoded for one count: a library's groups find their first
// picture at once, crafted ones may name hundreds of broken ones each.
constexpr std::size_t kMostPicturesPerCount = 4096;

bool HasNoAlpha(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) return false;
  }
  return true;
}

// Qt's reader ignores the AND mask of 24-bit pictures, and of 32-bit ones
// whose alpha is all zero (drawn through their mask, as older icons are).
void ApplyMaskWhereQtDoesNot(QImage& image, const IcoEntry& entry) {
  if (entry.png || (entry.bitDepth != 24 && entry.bitDepth != 32)) return;
  const bool noAlpha = entry.bitDepth == 32 && HasNoAlpha(image);
  if (entry.bitDepth == 32 && !noAlpha) return;
  const auto mask = ReadAndMask(entry.data);
  if (!mask || QSize(mask->width, mask->height) != image.size()) return;
  std::optional<std::vector<std::uint32_t>> opaque;
  if (noAlpha) {
    // Qt took the colours as fully transparent; read them again as opaque.
    opaque = OpaqueColours32(entry.data);
    if (!opaque) return;
  }
  const auto width = static_cast<std::size_t>(image.width());
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (mask->transparent[at])
        line[x] = 0;
      else if (opaque)
        line[x] = (*opaque)[at];
    }
  }
}

// The pictures of an .ico/.cur that Qt's reader can decode.
std::vector<IconImage> DecodeIco(Bytes file) {
  const auto entries = ParseIcoDirectory(file);
  if (!entries) return {};
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                            static_cast<qsizetype>(file.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "ico");
  std::vector<IconImage> images;
  const std::size_t tried = std::min(entries->size(), kMostPicturesTried);
  for (std::size_t i = 0; i < tried; ++i) {
    if ((*entries)[i].data.empty() || !reader.jumpToImage(static_cast<int>(i))) continue;
    QImage image = reader.read();
    if (image.isNull()) continue;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ApplyMaskWhereQtDoesNot(image, (*entries)[i]);
    images.push_back({image, (*entries)[i].bitDepth});
    if (images.size() == kMostPicturesPerIcon) break;
  }
  return images;
}

// What one call may still spend on reading and decoding group pictures.
struct PictureBudget {
  std::uint64_t bytes = 0;
  std::size_t pictures = 0;
};

// One picture of a group, decoded from an .ico of its own so that every
// caller agrees on which pictures decode; nullopt when it does not decode
// or does not fit in the budget.
std::optional<IconImage> DecodeGroupPicture(const ByteSource& file, const ExecutableIcons& executable,
                                            const GroupEntry& entry, PictureBudget& budget) {
  if (budget.pictures == 0) return std::nullopt;
  --budget.pictures;
  const auto picture = ReadIconPicture(file, executable, entry.id, budget.bytes);
  if (!picture) return std::nullopt;
  budget.bytes -= picture->size();
  std::vector<IconImage> decoded = DecodeIco(BuildIcoFile({{entry, *picture}}));
  if (decoded.empty()) return std::nullopt;
  return std::move(decoded.front());
}

// The icon of a group: its pictures that decode.
std::optional<Icon> GroupIcon(const ByteSource& file, const ExecutableIcons& executable, std::size_t group) {
  PictureBudget budget{std::min(file.size(), kMostBytesPerIcon), kMostPicturesTried};
  Icon icon;
  for (const GroupEntry& entry : ReadGroupEntries(file, executable, executable.groups[group])) {
    if (auto image = DecodeGroupPicture(file, executable, entry, budget)) icon.images.push_back(std::move(*image));
    if (icon.images.size() == kMostPicturesPerIcon) break;
  }
  if (icon.images.empty()) return std::nullopt;
  return icon;
}

// How many groups from the first on have a picture that decodes. Groups may
// share pictures, so each is decoded once; a library's groups each have
// their own, so no more bytes are read than the file holds.
int ConsecutiveGroupCount(const ByteSource& file, const ExecutableIcons& executable, std::size_t limit) {
  enum class Verdict : std::uint8_t { Unknown, Decodes, Fails };
  std::vector<Verdict> verdicts(0x10000, Verdict::Unknown);
  PictureBudget budget{file.size(), kMostPicturesPerCount};
  const std::size_t groups = std::min(executable.groups.size(), limit);
  for (std::size_t i = 0; i < groups; ++i) {
    bool found = false;
    for (const GroupEntry& entry : ReadGroupEntries(file, executable, executable.groups[i])) {
      Verdict& verdict = verdicts[entry.id];
      if (verdict == Verdict::Unknown)
        verdict = DecodeGroupPicture(file, executable, entry, budget) ? Verdict::Decodes : Verdict::Fails;
      found = verdict == Verdict::Decodes;
      if (found) break;
    }
    if (!found) return static_cast<int>(i);
  }
  return static_cast<int>(groups);
}

// The bytes of an .ico/.cur file whose directory fits them; nullopt past
// kLargestRead.
std::optional<std::vector<std::uint8_t>> ReadIcoFile(const ByteSource& file) {
  auto bytes = file.Read(0, file.size());
  if (!bytes || !ParseIcoDirectory(*bytes)) return std::nullopt;
  return bytes;
}

std::optional<Icon> IcoIcon(Bytes file) {
  Icon icon;
  icon.images = DecodeIco(file);
  if (icon.images.empty()) return std::nullopt;
  return icon;
}

// A picture file by its content: PNG, SVG, XPM, BMP, GIF or JPEG.
std::optional<Icon> PictureIcon(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  if (format == "svg" || format == "svgz") {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    Icon icon;
    icon.svg = file.read(kLargestVectorFile + 1);
    if (icon.svg.size() > kLargestVectorFile) return std::nullopt;
    if (!QSvgRenderer(icon.svg).isValid()) return std::nullopt;
    return icon;
  }
  static const QList<QByteArray> kRaster = {"png", "jpeg", "jpg", "gif", "bmp", "xpm"};
  if (!kRaster.contains(format)) return std::nullopt;
  const QSize size = reader.size();
  if (size.width() > kLargestKeptPicture || size.height() > kLargestKeptPicture)
    reader.setScaledSize(size.scaled(kLargestKeptPicture, kLargestKeptPicture, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  Icon icon;
  icon.images.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.depth()});
  return icon;
}

// An icon file named by a desktop entry: an .ico or a picture.
std::optional<Icon> NamedIconFile(const QString& path) {
  const auto file = ByteSource::OpenFile(path.toStdString());
  const auto head = file ? file->ReadUpTo(0, kHeadSize) : std::nullopt;
  if (!head) return std::nullopt;
  if (HasIcoSignature(*head)) {
    const auto ico = ReadIcoFile(*file);
    return ico ? IcoIcon(*ico) : std::nullopt;
  }
  return PictureIcon(path);
}

std::optional<Icon> FromTheme(const std::vector<std::string>& names) {
  auto themed = ThemeIcon(names);
  if (!themed) return std::nullopt;
  Icon icon;
  icon.themed = std::move(*themed);
  return icon;
}

std::optional<Icon> ReferencedIcon(const IconReference& ref) {
  if (!ref.file.empty()) return NamedIconFile(QString::fromStdString(ref.file));
  return FromTheme(ref.themeNames);
}

std::optional<Icon> ProgramIcon(const QFileInfo& info) {
  if (const auto ref = LauncherIconFor(info.absoluteFilePath().toStdString()))
    if (auto icon = ReferencedIcon(*ref)) return icon;
  std::vector<std::string> names = {info.fileName().toStdString()};
  if (info.completeBaseName() != info.fileName() && !info.completeBaseName().isEmpty())
    names.push_back(info.completeBaseName().toStdString());
  names.emplace_back("application-x-executable");
  return FromTheme(names);
}

// The one icon of a file that is neither a PE/NE file nor an .ico.
std::optional<Icon> SingleIcon(const QFileInfo& info) {
  const QString path = info.absoluteFilePath();
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(info);
  if (info.isFile()) {
    if (auto icon = PictureIcon(path)) return icon;
    if (path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive) ||
        type.inherits(QStringLiteral("application/x-desktop")))
      if (const auto ref = DesktopEntryIcon(path.toStdString()))
        if (auto icon = ReferencedIcon(*ref)) return icon;
    if (info.isExecutable())
      if (auto icon = ProgramIcon(info)) return icon;
  }
  return FromTheme({type.iconName().toStdString(), type.genericIconName().toStdString()});
}

// What a file holds: the icon groups of a PE/NE file, or at most one icon.
struct FileIcons {
  std::optional<ByteSource> executable;   // read further as its groups' pictures are wanted
  std::optional<ExecutableIcons> groups;  // for an executable; nullopt when unreadable
  std::optional<Icon> single;             // for anything else
};

FileIcons Examine(const std::string& name) {
  FileIcons result;
  if (name.empty()) return result;
  const QString path = QString::fromStdString(name);
  const QFileInfo info(path);
  if (!info.exists()) return result;

  if (info.isFile()) {
    auto file = ByteSource::OpenFile(name);
    const auto head = file ? file->ReadUpTo(0, kHeadSize) : std::nullopt;
    if (!head) return result;
    if (HasExecutableSignature(*head)) {
      result.groups = ReadIconGroups(*file);
      result.executable = std::move(file);
      return result;
    }
    // Four bytes are a weak sign: only a directory that fits the file makes
    // it an icon file, whose pictures must then decode.
    if (HasIcoSignature(*head)) {
      if (const auto ico = ReadIcoFile(*file)) {
        result.single = IcoIcon(*ico);
        return result;
      }
    }
  }
  result.single = SingleIcon(info);
  return result;
}

}  // namespace

ExtractResult ExtractIcon(const std::string& file, int index) {
  const FileIcons found = Examine(file);
  if (found.executable) {
    if (!found.groups) return {Outcome::NotIconContainer, {}};
    std::optional<std::size_t> group;
    if (index >= 0 && static_cast<std::size_t>(index) < found.groups->groups.size())
      group = static_cast<std::size_t>(index);
    else if (index < 0 && index >= -0xFFFF)
      group = GroupIndexOfId(*found.groups, static_cast<std::uint16_t>(-index));
    if (!group) return {Outcome::NoSuchIcon, {}};
    auto icon = GroupIcon(*found.executable, *found.groups, *group);
    if (!icon) return {Outcome::NoSuchIcon, {}};
    return {Outcome::Found, std::move(*icon)};
  }
  if (!found.single) return {Outcome::NotIconContainer, {}};
  if (index != 0) return {Outcome::NoSuchIcon, {}};
  return {Outcome::Found, *found.single};
}

int ConsecutiveIconCount(const std::string& file, int limit) {
  if (limit <= 0) return 0;
  const FileIcons found = Examine(file);
  if (found.executable) {
    if (!found.groups) return 0;
    return ConsecutiveGroupCount(*found.executable, *found.groups, static_cast<std::size_t>(limit));
  }
  return found.single ? 1 : 0;
}

QImage RenderIcon(const Icon& icon, int px) {
  if (px <= 0 || icon.IsNull()) return {};
  QImage picture;
  if (!icon.images.empty()) {
    // Exact size first (deepest colour), else the nearest, larger on a tie.
    const auto key = [px](const IconImage& candidate) {
      const int size = std::max(candidate.image.width(), candidate.image.height());
      return std::make_tuple(std::abs(size - px), -size, -candidate.bitDepth);
    };
    picture = std::min_element(icon.images.begin(), icon.images.end(),
                               [&](const IconImage& a, const IconImage& b) { return key(a) < key(b); })
                  ->image;
  } else if (!icon.svg.isEmpty()) {
    picture = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(icon.svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, px, px));
    return picture;
  } else {
    // Asked at a ratio of 1 so that the desktop's scaling is not applied twice.
    picture = icon.themed.pixmap(QSize(px, px), 1.0).toImage();
  }
  if (picture.isNull()) return {};
  picture.setDevicePixelRatio(1.0);
  if (picture.size() == QSize(px, px)) return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);

  const QImage scaled = picture.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage square(px, px, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  painter.drawImage((px - scaled.width()) / 2, (px - scaled.height()) / 2, scaled);
  return square;
}

void DrawIcon(QPainter& painter, QPoint topLeft, const Icon& icon) {
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const int px = std::max(1, qCeil(kIconSize * ratio - 1e-6));
  const QImage picture = RenderIcon(icon, px);
  if (picture.isNull()) return;
  painter.drawImage(QRect(topLeft, QSize(kIconSize, kIconSize)), picture);
}

bool DrawIcon(QPaintDevice& target, QPoint topLeft, const Icon& icon) {
  QPainter painter;
  if (!painter.begin(&target)) return false;
  DrawIcon(painter, topLeft, icon);
  return painter.end();
}

}  // namespace vesk::icons
