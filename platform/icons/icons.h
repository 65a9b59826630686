// Icons of files: extraction by file and number with the three outcomes the
// launcher relies on, drawing at a pixel position, and counting.
//
// What a file yields, decided by its content where that is possible:
//   .ico/.cur           its best picture; index 0 only
//   PE/NE programs and libraries
//                       icon group n, named groups before numbered ones (PE),
//                       table order (NE); a negative index names group id -n
//   PNG, SVG, XPM, BMP, GIF, JPEG
//                       the picture itself; index 0
//   desktop entries     their Icon; index 0
//   other executables   the icon of the installed desktop entry that starts
//                       them, else the theme icon of the program's name, else
//                       the theme's generic program icon; index 0
//   anything else       the icon of its MIME type; index 0
// Missing files, and files that yield nothing, are not icon containers.
// Everything here runs on the GUI thread of a QGuiApplication.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vesk::icons {

// Logical size at which icons are drawn.
inline constexpr int kIconSize = 32;

// One fixed-size picture of an icon and the colour depth it was stored with.
struct IconImage {
  QImage image;
  int bitDepth = 0;
};

// An icon: pictures of several sizes, a vector picture, or a theme icon.
// It owns everything it holds; dropping it releases the icon.
struct Icon {
  std::vector<IconImage> images;
  QByteArray svg;
  QIcon themed;

  bool IsNull() const { return images.empty() && svg.isEmpty() && themed.isNull(); }
};

// The platform's codes: 0 when the file has no icon of that number, 1 when
// the file is not an icon container at all.
enum class Outcome { NoSuchIcon = 0, NotIconContainer = 1, Found = 2 };

struct ExtractResult {
  Outcome outcome = Outcome::NotIconContainer;
  Icon icon;  // set when outcome is Found
};

ExtractResult ExtractIcon(const std::string& file, int index);

// Icon index of a file as one picture for a square of px device pixels:
// what RenderIcon(ExtractIcon(file, index).icon, px) gives, with the file
// read once and a picture larger than px decoded straight to that size.
struct PictureResult {
  Outcome outcome = Outcome::NotIconContainer;
  QImage picture;  // px × px when outcome is Found
  // The outcome and picture follow from the file's bytes alone; otherwise
  // they come from the theme, a MIME type or the file a desktop entry
  // names, which can change while the file stays the same.
  bool fromFileAlone = false;
};
PictureResult ExtractIconPicture(const std::string& file, int index, int px);

// How many icons from index 0 on can be extracted, at most limit; the same
// as extracting 0, 1, ... until the first failure, without reading the
// file again for each one.
int ConsecutiveIconCount(const std::string& file, int limit);

// The picture of the icon for a square of px device pixels: the stored
// picture of that size with the deepest colour, else the nearest size
// (a larger one on a tie) scaled smoothly.
QImage RenderIcon(const Icon& icon, int px);

// The device pixels of an icon's square at a device pixel ratio.
int IconPixels(qreal ratio);

// Draws a picture made for the painter's device at the icon's natural
// 32×32 logical size with its top-left at the position.
void DrawPicture(QPainter& painter, QPoint topLeft, const QImage& picture);

// Draws the icon at its natural 32×32 logical size with its top-left at the
// position, using the pictures that suit the device's pixel ratio.
void DrawIcon(QPainter& painter, QPoint topLeft, const Icon& icon);

// The same on a device of its own; false when no painter can begin on it.
bool DrawIcon(QPaintDevice& target, QPoint topLeft, const Icon& icon);

}  // namespace vesk::icons
