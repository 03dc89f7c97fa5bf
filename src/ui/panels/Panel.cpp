#include "ui/panels/Panel.h"

#include <QFont>
#include <QPalette>
#include <QStringList>
#include <algorithm>

namespace vesmer::ui {

TLabel* ControlMaker::Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                            bool bold) {
  auto* l = Add(new TLabel(parent, name, QString::fromUtf8(caption)));
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // Labels size themselves to their caption, never below their designed place.
  l->setGeometry(x, y, std::max(w, l->sizeHint().width()), h);
  return l;
}

TSpeedButton* ControlMaker::Speed(QWidget* parent, const char* name, int x, int y, int w, int h, Glyph glyph,
                                  const char* hint, bool toggle) {
  auto* b = Add(new TSpeedButton(parent, name, glyph));
  b->setGeometry(x, y, w, h);
  if (hint) SetHint(b, QString::fromUtf8(hint));
  b->SetToggle(toggle);
  return b;
}

TEdit* ControlMaker::Edit(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text) {
  auto* e = Add(new TEdit(parent, name));
  e->setGeometry(x, y, w, h);
  e->SetText(QString::fromUtf8(text));
  return e;
}

TSpinEdit* ControlMaker::Spin(QWidget* parent, const char* name, int x, int y, int w, int h, int min, int max,
                              int value) {
  auto* s = Add(new TSpinEdit(parent, name));
  s->setGeometry(x, y, w, h);
  s->SetRange(min, max);
  s->SetValue(value);
  return s;
}

TComboBox* ControlMaker::Combo(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* c = Add(new TComboBox(parent, name));
  c->setGeometry(x, y, w, h);
  return c;
}

TCheckBox* ControlMaker::Check(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                               bool checked, bool wrap) {
  auto* c = Add(new TCheckBox(parent, name, QString::fromUtf8(caption)));
  c->setGeometry(x, y, w, h);
  c->SetWordWrap(wrap);
  c->SetChecked(checked);
  return c;
}

TButton* ControlMaker::Button(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption) {
  auto* b = Add(new TButton(parent, name, QString::fromUtf8(caption)));
  b->setGeometry(x, y, w, h);
  return b;
}

TColourShape* ControlMaker::Shape(QWidget* parent, const char* name, int x, int y, int w, int h, TColor colour) {
  auto* s = Add(new TColourShape(parent, name));
  s->setGeometry(x, y, w, h);
  s->SetBrushColour(colour);
  return s;
}

TPanel* ControlMaker::Panel(QWidget* client, const char* name, int x, int y, int w, int h, int tag) {
  auto* p = Add(new TPanel(client, name));
  p->setGeometry(x, y, w, h);
  p->SetTag(tag);
  return p;
}

void ControlMaker::ReadOnlyLook(TEdit* edit) {
  QPalette pal = edit->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  edit->setPalette(pal);
}

Panel::Panel(PanelHost& host) : host_(host) {
  // Connected before the window's own listener: the panels show a change before the preview does.
  connect(&host_.Editor(), &EditorDocument::Changed, this, [this](const DocumentChange& c) {
    if (c.Kind == DocumentChange::What::Whole)
      Refresh();
    else
      Changed(c);
  });
}

std::function<void()> Panel::Guarded(std::function<void()> handler) {
  return [this, handler = std::move(handler)] {
    if (!Preview().UpdatingControls) handler();
  };
}

void Panel::SayPictureNotFound(const std::string& name) {
  QStringList tried;
  for (const std::string& path : host_.Editor().Document().PicturePaths(name))
    if (!tried.contains(ToQt(TTGAFile::FileNameOf(path)))) tried << ToQt(TTGAFile::FileNameOf(path));
  host_.Dialogs().ShowMessage(host_
                                  .Message("PictureNotFound",
                                           "Картинка «%1» не найдена (искали %2): имя осталось в модели, "
                                           "но на просмотре картинки нет.")
                                  .arg(ToQt(name), tried.join(", ")));
}

std::optional<std::string> Panel::TakeFileName(TEdit* edit, const std::string& field) {
  std::optional<std::string> text = host_.FromQt(edit->Text(), true);
  if (!text) edit->SetText(ToQt(field));  // refused: the edit shows what the model still holds
  return text;
}

std::optional<std::string> Panel::TakeEditText(TEdit* edit, const std::string& field) {
  std::optional<std::string> text = host_.FromQt(edit->Text(), false);
  if (!text) edit->SetText(ToQt(field));
  return text;
}

}  // namespace vesmer::ui
