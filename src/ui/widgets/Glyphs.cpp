/*
 * Draws the toolbar pictures in code and hands them out as pixmaps and icons. DrawNormal picks the
 * drawing routine for a glyph, and Disabled derives the greyed picture from its pixels, so a glyph
 * needs just one drawing. CachedImage keeps both images after the first request, and the public
 * functions convert them to pixmaps.
 */
#include "ui/widgets/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vesmer {

namespace {

const QColor kOutline(40, 40, 40);

// Coordinates ending in .5 lie on pixel centres, so a 1-pixel line at x = 3.5 fills the column
// from 3 to 4 exactly and stays sharp under antialiasing. The other drawings use the same rule for
// their straight edges.
void DrawNew(QPainter& p) {
  QPolygonF page{{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}};
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.setBrush(QColor(200, 200, 200));
  p.drawPolygon(QPolygonF{{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}});
}

void DrawOpen(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(230, 180, 60));
  p.drawPolygon(QPolygonF{{0.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}, {0.5, 13.5}});
  p.setBrush(QColor(250, 215, 110));
  // The front is painted after the back and covers its lower part.
  p.drawPolygon(QPolygonF{{3.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {0.5, 13.5}});
}

void DrawSave(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(50, 80, 170));
  p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 1.5, 8, 5));
  p.setBrush(QColor(190, 190, 190));
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawRect(QRectF(8, 2, 2, 4));
}

void DrawPack(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(180, 130, 70));
  p.drawRect(QRectF(1.5, 5.5, 13, 9));
  p.setBrush(QColor(210, 160, 95));
  p.drawPolygon(QPolygonF{{1.5, 5.5}, {4.5, 1.5}, {11.5, 1.5}, {14.5, 5.5}});
  p.setPen(QPen(QColor(200, 30, 30), 2));
  p.drawLine(QPointF(8, 2), QPointF(8, 14));
  p.drawLine(QPointF(2, 9.5), QPointF(14, 9.5));
}

// x0 is the left edge and x1 the right one for both directions; right decides which of them holds
// the tip. The tip's height of 8 is the middle of 2.5 and 13.5.
void DrawTriangle(QPainter& p, bool right, double x0, double x1) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(40, 160, 60));
  if (right)
    p.drawPolygon(QPolygonF{{x0, 2.5}, {x1, 8}, {x0, 13.5}});
  else
    p.drawPolygon(QPolygonF{{x1, 2.5}, {x0, 8}, {x1, 13.5}});
}

void DrawStop(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(200, 40, 40));
  p.drawRect(QRectF(3.5, 3.5, 9, 9));
}

void DrawBar(QPainter& p, double x) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(40, 160, 60));
  p.drawRect(QRectF(x, 2.5, 2, 11));
}

void DrawZoom(QPainter& p) {
  p.setPen(QPen(kOutline, 2.5, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first: its inner end at (9.5, 9.5) is about 4.2 from the lens centre, within
  // the radius of 5, so the lens covers it.
  p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(190, 225, 250));
  p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
  p.setPen(QPen(Qt::white, 1.2));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This starts
  // at 90 degrees and spans 90 more, a highlight at the upper left.
  p.drawArc(QRectF(3.5, 3.5, 6, 6), 90 * 16, 90 * 16);
}

void DrawColour(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(220, 40, 40));
  p.drawEllipse(QPointF(5.5, 5.5), 4, 4);
  p.setBrush(QColor(40, 170, 60));
  p.drawEllipse(QPointF(10.5, 5.5), 4, 4);
  p.setBrush(QColor(50, 90, 220));
  p.drawEllipse(QPointF(8, 10.5), 4, 4);
}

void DrawPlusMinus(QPainter& p, bool plus) {
  const QColor fill = plus ? QColor(40, 160, 60) : QColor(200, 40, 40);
  QPainterPath path;
  path.addRect(QRectF(2.5, 6.5, 11, 3));
  if (plus) {
    path.addRect(QRectF(6.5, 2.5, 3, 11));
    // Merges the two bars into one cross, so that no outline runs through the middle.
    path = path.simplified();
  }
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawPath(path);
}

void DrawPick(QPainter& p) {
  p.setPen(QPen(QColor(200, 30, 30), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(8, 8), 5, 5);
  p.setPen(QPen(kOutline, 1));
  // The four hairs stop at 5.5 and resume at 10.5, leaving the centre free for the 2 x 2 dot
  // around (8, 8).
  p.drawLine(QPointF(8, 0.5), QPointF(8, 5.5));
  p.drawLine(QPointF(8, 10.5), QPointF(8, 15.5));
  p.drawLine(QPointF(0.5, 8), QPointF(5.5, 8));
  p.drawLine(QPointF(10.5, 8), QPointF(15.5, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 30));
  p.drawRect(QRectF(7, 7, 2, 2));
}

QImage DrawNormal(Glyph glyph) {
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before drawing. Glyph::None stays
  // fully transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (glyph) {
    case Glyph::None: break;
    case Glyph::New: DrawNew(p); break;
    case Glyph::Open: DrawOpen(p); break;
    case Glyph::Save: DrawSave(p); break;
    case Glyph::Pack: DrawPack(p); break;
    case Glyph::Play: DrawTriangle(p, true, 4.5, 12.5); break;
    case Glyph::Stop: DrawStop(p); break;
    // Back and Forth mirror each other within 2.5 to 13.5: bar 2.5–4.5 and triangle 5.5–13.5 here,
    // triangle 2.5–10.5 and bar 11.5–13.5 there.
    case Glyph::Back:
      DrawBar(p, 2.5);
      DrawTriangle(p, false, 5.5, 13.5);
      break;
    case Glyph::Forth:
      DrawTriangle(p, true, 2.5, 10.5);
      DrawBar(p, 11.5);
      break;
    case Glyph::Zoom: DrawZoom(p); break;
    case Glyph::Colour: DrawColour(p); break;
    case Glyph::Add: DrawPlusMinus(p, true); break;
    case Glyph::Remove: DrawPlusMinus(p, false); break;
    case Glyph::Pick: DrawPick(p); break;
  }
  return image;
}

// The classic greyed look: the glyph's dark strokes embossed, grey over a white copy shifted
// down-right; its light fills drop out.
QImage Disabled(const QImage& normal) {
  QImage strokes(normal.size(), QImage::Format_ARGB32);
  strokes.fill(Qt::transparent);
  for (int y = 0; y < normal.height(); ++y)
    for (int x = 0; x < normal.width(); ++x) {
      const QColor c = normal.pixelColor(x, y);
      // Keeps pixels that are at least half opaque and dark. The outline has grey 40 and the green
      // of the play triangle 103, so both stay; the light folder front has 210 and drops out.
      if (c.alpha() >= 128 && qGray(c.rgb()) < 150) strokes.setPixelColor(x, y, Qt::black);
    }
  auto tinted = [&](const QColor& colour) {
    QImage copy = strokes.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&copy);
    // SourceIn keeps the alpha of the strokes and replaces their colour, so the fill tints the
    // strokes and leaves the rest transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(copy.rect(), colour);
    return copy;
  };
  QImage result(normal.size(), QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  QPainter p(&result);
  // White goes first, so the grey copy covers it except along the lower right edges.
  p.drawImage(1, 1, tinted(Qt::white));
  p.drawImage(0, 0, tinted(QColor(128, 128, 128)));
  return result;
}

// Each glyph is drawn once per state: the window has many buttons with the same picture, and the
// play button swaps its glyph on every start and stop. Images, not pixmaps, so that the cache does
// not depend on the application object.
const QImage& CachedImage(Glyph glyph, bool enabled) {
  // The arrays are sized from Pick, so it must remain the highest value of Glyph.
  constexpr int kGlyphs = static_cast<int>(Glyph::Pick) + 1;
  static QImage normal[kGlyphs], disabled[kGlyphs];
  const int i = static_cast<int>(glyph);
  // Both states are filled together, so testing the normal image is enough. The static arrays keep
  // the returned reference valid.
  if (normal[i].isNull()) {
    normal[i] = DrawNormal(glyph);
    disabled[i] = Disabled(normal[i]);
  }
  return enabled ? normal[i] : disabled[i];
}

}  // namespace

QPixmap GlyphPixmap(Glyph glyph, bool enabled) { return QPixmap::fromImage(CachedImage(glyph, enabled)); }

QIcon GlyphIcon(Glyph glyph) {
  // An empty icon reports isNull(), which one made from a transparent pixmap would not.
  if (glyph == Glyph::None) return {};
  QIcon icon;
  icon.addPixmap(GlyphPixmap(glyph, true), QIcon::Normal);
  icon.addPixmap(GlyphPixmap(glyph, false), QIcon::Disabled);
  return icon;
}

}  // namespace vesmer
