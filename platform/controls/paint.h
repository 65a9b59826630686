// The classic 3D look shared by the three controls: face colours, bevels,
// captions with raised text, and colour-keyed pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace vesk::controls {

inline const QColor kFaceColor{192, 192, 192};
inline const QColor kHighlightColor{255, 255, 255};
inline const QColor kShadowColor{128, 128, 128};
inline const QColor kOuterShadowColor{0, 0, 0};

enum class Bevel { None, Inset, Raised };

// Text styles of the captions.
inline constexpr int kFont3DPlain = 0;
inline constexpr int kFont3DRaised = 1;

// `width` rings inside `outer`: white top-left and grey bottom-right when
// raised, the other way round when inset. Bevel::None draws nothing.
void DrawPanelBevel(QPainter& painter, const QRect& outer, int width, Bevel bevel);

// A button's 2-px frame. Raised: white top-left, black outer and grey inner
// shadow bottom-right. Sunken: grey and black top-left, white and face
// bottom-right.
void DrawButtonFrame(QPainter& painter, const QRect& outer, bool sunken);
inline constexpr int kButtonFrameWidth = 2;

// Draws `text` into `area` with Qt alignment/text `flags` in `color`; with
// kFont3DRaised a white copy one pixel down and right lies beneath it.
void DrawCaption(QPainter& painter, const QRect& area, const QString& text, int flags,
                 const QColor& color, int font3D);

// A copy of `image` in which every opaque pixel of exactly `key`'s RGB is
// fully transparent; every other pixel is kept as it is.
QImage MaskColor(const QImage& image, const QColor& key);

}  // namespace vesk::controls
