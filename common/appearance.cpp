/*
 * Turns stored settings into fonts, style codes and pictures, and answers unusable input with a
 * fallback or an empty optional instead of an error. The Japanese fallback list is shared by the
 * application-wide substitutions and by the family lists built for panel fonts.
 */
#include "common/appearance.h"

#include <QFontDatabase>
#include <QImage>
#include <QImageReader>

#include "platform/icons/formats/byte_source.h"

namespace vesk {
namespace {

const QStringList& JapaneseFallbacks() {
  static const QStringList fallbacks = {"IPAPGothic", "Noto Sans CJK JP"};
  return fallbacks;
}

}  // namespace

std::optional<int> RibbonStyleCode(std::int16_t setting) {
  switch (setting) {
    case 0:
      return 4;
    case 1:
      return 1;
    case 2:
      return 3;
    default:
      return std::nullopt;
  }
}

void RegisterFontSubstitutions() {
  // The substitution table belongs to the whole application, so one call serves every QFont later
  // made with either name.
  for (const char* formFont : {kFormFont, "ＭＳ ゴシック"})
    QFont::insertSubstitutions(QString::fromUtf8(formFont), JapaneseFallbacks());
}

QStringList FontFamiliesFor(const QString& family) {
  QStringList families = {family};
  if (!QFontDatabase::hasFamily(family)) families += JapaneseFallbacks();
  return families;
}

QFont FormFont(double points) {
  QFont font(QString::fromUtf8(kFormFont));
  font.setPointSizeF(points);
  return font;
}

QFont PanelFont(const GeneralSettings& general, const QFont& current) {
  // Starting from the current font keeps the traits that General does not set, such as
  // underlining.
  QFont font = current;
  font.setFamilies(FontFamiliesFor(QString::fromStdString(general.FontName)));
  const auto points = UsableFontSize(general.FontSize);
  // The default size is dereferenced unchecked, so its text must itself pass UsableFontSize.
  font.setPointSizeF(points ? *points : *UsableFontSize(DefaultGeneralSettings().FontSize));
  font.setBold(general.FontBold == 1);
  font.setItalic(general.FontItalic == 1);
  return font;
}

std::optional<double> UsableFontSize(const std::string& text) {
  bool isNumber = false;
  const double points = QString::fromStdString(text).trimmed().toDouble(&isNumber);
  // The comparisons fail for a NaN too.
  if (!isNumber || !(points >= kSmallestFontSize && points <= kLargestFontSize)) return std::nullopt;
  return points;
}

QPixmap OwnPicture(const QString& resource) {
  QImageReader reader(resource, "xpm");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

std::optional<QPixmap> LoadPictureFile(const std::string& path) {
  // Opened without blocking and only when regular, so that a FIFO or a
  // device named here cannot hang the program.
  const auto file = icons::ByteSource::OpenFile(path);
  // The size is checked before reading, so an oversized file never fills memory, and the limit of
  // 16777216 bytes keeps the later cast to int in range.
  if (!file || file->size() > kLargestPictureFile) return std::nullopt;
  const auto bytes = file->Read(0, file->size());
  if (!bytes) return std::nullopt;
  const QImage image = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
  if (image.isNull()) return std::nullopt;
  return QPixmap::fromImage(image);
}

}  // namespace vesk
