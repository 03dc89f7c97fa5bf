#pragma once
// A colour swatch: a rectangle with a black 1-pixel outline, filled with the brush colour.
#include <QWidget>

#include "platform/Colour.h"
#include "ui/widgets/Events.h"

namespace vesmer {

class TColourShape : public QWidget {
  Q_OBJECT
 public:
  explicit TColourShape(QWidget* parent = nullptr, const QString& name = {});

  MouseHandler OnMouseDown;

  // Red + 256 x green + 65536 x blue.
  TColor BrushColour() const { return brush_; }
  void SetBrushColour(TColor colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TColor brush_ = 0xFFFFFF;
};

}  // namespace vesmer
