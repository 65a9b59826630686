#include "platform/icons/icons.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <string_view>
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
// Largest picture file read; an icon file bigger than this is not one.
constexpr std::uint64_t kLargestPictureFile = 32u << 20;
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
  reader.setAutoDetectImageFormat(false);  // else Qt loads every image plugin to ask it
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

// The picture formats an icon may be in, told by their first bytes as Qt's
// own readers tell them, so that only the one reader is loaded; empty for
// anything else.
QByteArray PictureFormat(Bytes head) {
  const auto startsWith = [head](std::string_view magic) {
    return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin(),
                                                     [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  if (startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (startsWith("\xff\xd8")) return "jpeg";
  if (startsWith("GIF87a") || startsWith("GIF89a")) return "gif";
  if (startsWith("BM")) return "bmp";
  if (startsWith("/* XPM */")) return "xpm";
  if (head.size() < 8) return {};
  if (startsWith("\x1f\x8b")) return "svgz";
  // As the SVG reader looks: the first 16 characters of the first 64 bytes.
  const QByteArray start = QString::fromUtf8(reinterpret_cast<const char*>(head.data()),
                                             static_cast<qsizetype>(std::min<std::size_t>(head.size(), 64)))
                               .left(16)
                               .trimmed()
                               .toLatin1();
  for (const char* opening : {"<?xml", "<svg", "<!--", "<!DOCTYPE svg"})
    if (start.startsWith(opening)) return "svg";
  return {};
}

// The whole of a file of at most `most` bytes, read in bounded pieces.
std::optional<QByteArray> ReadWhole(const ByteSource& file, std::uint64_t most) {
  if (file.size() > most) return std::nullopt;
  QByteArray whole;
  whole.reserve(static_cast<qsizetype>(file.size()));
  for (std::uint64_t at = 0; at < file.size(); at += kLargestRead) {
    const auto piece = file.Read(at, std::min(kLargestRead, file.size() - at));
    if (!piece) return std::nullopt;
    whole.append(reinterpret_cast<const char*>(piece->data()), static_cast<qsizetype>(piece->size()));
  }
  return whole;
}

QImage RenderSvg(QSvgRenderer& renderer, int px) {
  QImage picture(px, px, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(0, 0, px, px));
  return picture;
}

// A picture file by its content: PNG, SVG, XPM, BMP, GIF or JPEG. For a
// square of px pixels (px > 0), a vector picture is rendered at px and a
// larger raster picture decoded at that size; with px 0 the vector is kept
// and a raster picture decoded up to kLargestKeptPicture.
std::optional<Icon> PictureIcon(const ByteSource& file, Bytes head, int px) {
  const QByteArray format = PictureFormat(head);
  if (format.isEmpty()) return std::nullopt;
  auto bytes = ReadWhole(file, kLargestPictureFile);
  if (!bytes) return std::nullopt;
  Icon icon;
  if (format == "svg" || format == "svgz") {
    QSvgRenderer renderer(*bytes);
    if (!renderer.isValid()) return std::nullopt;
    if (px > 0)
      icon.images.push_back({RenderSvg(renderer, px), 32});
    else
      icon.svg = std::move(*bytes);
    return icon;
  }
  QBuffer buffer(&*bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);  // the format is known; asking every plugin loads them all
  const int largest = px > 0 ? px : kLargestKeptPicture;
  const QSize size = reader.size();
  if (size.width() > largest || size.height() > largest)
    reader.setScaledSize(size.scaled(largest, largest, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  icon.images.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.depth()});
  return icon;
}

// An icon file named by a desktop entry: an .ico or a picture.
std::optional<Icon> NamedIconFile(const QString& path, int px) {
  const auto file = ByteSource::OpenFile(path.toStdString());
  const auto head = file ? file->ReadUpTo(0, kHeadSize) : std::nullopt;
  if (!head) return std::nullopt;
  if (HasIcoSignature(*head)) {
    const auto ico = ReadIcoFile(*file);
    return ico ? IcoIcon(*ico) : std::nullopt;
  }
  return PictureIcon(*file, *head, px);
}

std::optional<Icon> FromTheme(const std::vector<std::string>& names) {
  auto themed = ThemeIcon(names);
  if (!themed) return std::nullopt;
  Icon icon;
  icon.themed = std::move(*themed);
  return icon;
}

std::optional<Icon> ReferencedIcon(const IconReference& ref, int px) {
  if (!ref.file.empty()) return NamedIconFile(QString::fromStdString(ref.file), px);
  return FromTheme(ref.themeNames);
}

std::optional<Icon> ProgramIcon(const QFileInfo& info, int px) {
  if (const auto ref = LauncherIconFor(info.absoluteFilePath().toStdString()))
    if (auto icon = ReferencedIcon(*ref, px)) return icon;
  std::vector<std::string> names = {info.fileName().toStdString()};
  if (info.completeBaseName() != info.fileName() && !info.completeBaseName().isEmpty())
    names.push_back(info.completeBaseName().toStdString());
  names.emplace_back("application-x-executable");
  return FromTheme(names);
}

// The icon of something that is neither a PE/NE file, an .ico nor a
// picture: a desktop entry's, a program's, or its MIME type's.
std::optional<Icon> ElsewhereIcon(const QFileInfo& info, int px) {
  const QString path = info.absoluteFilePath();
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(info);
  if (info.isFile()) {
    if (path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive) ||
        type.inherits(QStringLiteral("application/x-desktop")))
      if (const auto ref = DesktopEntryIcon(path.toStdString()))
        if (auto icon = ReferencedIcon(*ref, px)) return icon;
    if (info.isExecutable())
      if (auto icon = ProgramIcon(info, px)) return icon;
  }
  return FromTheme({type.iconName().toStdString(), type.genericIconName().toStdString()});
}

// What a file holds: the icon groups of a PE/NE file, or at most one icon.
struct FileIcons {
  std::optional<ByteSource> executable;   // read further as its groups' pictures are wanted
  std::optional<ExecutableIcons> groups;  // for an executable; nullopt when unreadable
  std::optional<Icon> single;             // for anything else
  bool fromFileAlone = true;              // false when single comes from elsewhere
};

// px as for PictureIcon.
FileIcons Examine(const std::string& name, int px) {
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
    if ((result.single = PictureIcon(*file, *head, px))) return result;
  }
  result.single = ElsewhereIcon(info, px);
  result.fromFileAlone = false;
  return result;
}

ExtractResult ExtractFrom(const FileIcons& found, int index) {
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

}  // namespace

ExtractResult ExtractIcon(const std::string& file, int index) { return ExtractFrom(Examine(file, 0), index); }

PictureResult ExtractIconPicture(const std::string& file, int index, int px) {
  if (px <= 0) return {};
  const FileIcons found = Examine(file, px);
  // A missing file may appear, and a folder is no icon of its own.
  const bool fromFileAlone = found.fromFileAlone && (found.executable || found.single);
  ExtractResult extracted = ExtractFrom(found, index);
  PictureResult result{extracted.outcome, {}, fromFileAlone};
  if (extracted.outcome == Outcome::Found) result.picture = RenderIcon(extracted.icon, px);
  return result;
}

int ConsecutiveIconCount(const std::string& file, int limit) {
  if (limit <= 0) return 0;
  const FileIcons found = Examine(file, 0);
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
    QSvgRenderer renderer(icon.svg);
    return RenderSvg(renderer, px);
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

int IconPixels(qreal ratio) { return std::max(1, qCeil(kIconSize * ratio - 1e-6)); }

void DrawPicture(QPainter& painter, QPoint topLeft, const QImage& picture) {
  if (picture.isNull()) return;
  painter.drawImage(QRect(topLeft, QSize(kIconSize, kIconSize)), picture);
}

void DrawIcon(QPainter& painter, QPoint topLeft, const Icon& icon) {
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  DrawPicture(painter, topLeft, RenderIcon(icon, IconPixels(ratio)));
}

bool DrawIcon(QPaintDevice& target, QPoint topLeft, const Icon& icon) {
  QPainter painter;
  if (!painter.begin(&target)) return false;
  DrawIcon(painter, topLeft, icon);
  return painter.end();
}

}  // namespace vesk::icons
