#pragma once
// Thin controls: label, push button, group panel, scroll box.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "ui/widgets/Events.h"

namespace vesmer {

// A label with a plain-text caption (no rich text, no mnemonics).
class TLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
};

// A push button; it takes the focus when clicked, as push buttons do. OnClick on the user's click
// (mouse, Space).
class TButton : public QPushButton, public TControlEvents {
  Q_OBJECT
 public:
  explicit TButton(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

  Notify OnClick;

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

enum class TBevel { None, Raised, Lowered };

// A group panel with a 1-pixel bevel (raised by default) and an integer tag.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent = nullptr, const QString& name = {});

  TBevel Bevel() const { return bevel_; }
  void SetBevel(TBevel bevel);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Resizes the panel so that all its visible children fit, with `margin` pixels right and below.
  void FitToChildren(int margin = 0);

 private:
  TBevel bevel_ = TBevel::Raised;
  int tag_ = 0;
};

// A scroll box: a sunken 2-pixel frame around one content widget placed at its top-left corner,
// with scroll bars as needed. It never takes the focus. OnClick on a left click on its own area
// (not on the content, which has its own events).
class TScrollBox : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollBox(QWidget* parent = nullptr, const QString& name = {});

  Notify OnClick;

  // The content keeps its own size; the box takes ownership.
  void SetContent(QWidget* content);
  // Resizes the box to the content's size plus the frame.
  void FitToContents();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool leftPressed_ = false;
};

}  // namespace vesmer
