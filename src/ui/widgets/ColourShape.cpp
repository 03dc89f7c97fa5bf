/*
 * Paints a colour swatch and reports mouse presses on it in whole pixels.
 */
#include "ui/widgets/ColourShape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace vesmer {

TColourShape::TColourShape(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

void TColourShape::SetBrushColour(TColor colour) {
  if (colour == brush_) return;
  brush_ = colour;
  update();
}

void TColourShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(RedOf(brush_), GreenOf(brush_), BlueOf(brush_)));
  // A 1-pixel pen makes drawRect cover one pixel more each way, so a 20 x 10 swatch needs a 19 x 9
  // rectangle to keep its outline inside.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColourShape::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Raise(OnMouseDown, event->button(), event->modifiers(), qFloor(at.x()), qFloor(at.y()));
}

}  // namespace vesmer
