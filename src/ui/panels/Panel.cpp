/*
 * Holds what the group panels build on: making controls, listening to the document, and taking
 * texts and picture names from edits. The ControlMaker methods pass each control through Add,
 * which records it, and then place and fill it. A Panel subscribes to its document on construction
 * and routes each change to Refresh or Changed. The picture helpers try a file with the game's
 * reader first, and offer a conversion only when that reader refuses it.
 */
#include "ui/panels/Panel.h"

#include <QFont>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <exception>

#include "background/Convert.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "raster/GameTga.h"

namespace vesmer::ui {

TLabel* ControlMaker::Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                            bool bold) {
  auto* l = Add(new TLabel(parent, name, QString::fromUtf8(caption)));
  // Bold is set before the width is measured, because it changes the size hint. A designed width
  // of 65 with a hint of 72 gives a label 72 wide.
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
  // The range goes in before the value, so the value meets its final limits. ModelPanel and
  // GibsPanel attach their handlers after making the controls, so this starting value reaches none
  // of them.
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

// Changes only the look; the caller still has to call setReadOnly. The button colour is read once,
// at this call.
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
  // The flag is read when the event comes, not when the handler is wrapped. The result holds this,
  // so it must not outlive the panel.
  return [this, handler = std::move(handler)] {
    if (!Preview().UpdatingControls) handler();
  };
}

bool ReadPictureQuietly(TTGAFile& picture, const std::string& file, std::string* said) {
  // Several messages are joined, "a" and "b" giving "a; b". They are added to whatever said
  // already holds, so callers pass an empty string.
  ScopedMessageSink quiet([&](const std::string& text) {
    if (said) *said += (said->empty() ? "" : "; ") + text;
  });
  try {
    return picture.LoadFromFile(file);
  } catch (const std::exception& e) {
    // An exception's text replaces the messages gathered before it.
    if (said) *said = e.what();
    return false;
  }
}

// Returns name unchanged on every path that converts nothing, so a caller can tell a conversion by
// comparing the result with name.
std::string Panel::OfferConversion(const std::string& name, const PictureSlot& slot) {
  const ModelDocument& document = host_.Editor().Document();
  const std::vector<std::string> files = document.PictureFiles(name);
  const auto found = std::find_if(files.begin(), files.end(), [](const std::string& f) { return FileExists(f); });
  // With no file there is nothing to convert; telling the user is left to the caller, as
  // PictureEdited does with SayPictureNotFound.
  if (found == files.end()) return name;
  const std::string path = *found;
  // Read as the game reads it, quietly: a picture it takes needs nothing.
  std::string said;
  TTGAFile probe;
  if (ReadPictureQuietly(probe, path, &said)) return name;
  // Without a RefusalText function the reader's own words are shown.
  const std::string text = document.RefusalText ? document.RefusalText({said, path, slot}) : said;
  if (!host_.Dialogs().OfferConversion(ToQt(text), host_.Message("ConvertOffer", "Преобразовать"))) {
    host_.AlreadySaid(text);  // the load to come says the same: once is enough
    return name;
  }
  // Where the command line's hint in the text would write it.
  const std::string out = ConversionHintFor(path, slot.IsMask()).Output;
  if (FileExists(out) &&
      !host_.Dialogs().AskYesNo(host_.Message("ConvertReplace", "Файл «%1» уже есть. Заменить его?").arg(ToQt(out)))) {
    host_.AlreadySaid(text);
    return name;
  }
  ConvertOptions options;
  options.Role = slot.IsMask() ? PictureRole::Mask : PictureRole::Picture;
  // Replacing is allowed by now: either no file had that name or the user has just agreed.
  options.Replace = true;
  if (const std::optional<std::string> error = ConvertPictureFile(path, out, options)) {
    host_.Dialogs().ShowMessage(
        host_.Message("ConvertFailed", "Картинку «%1» не преобразовать: %2").arg(ToQt(path), ToQt(*error)));
    // The refused picture stays in use, so its load would repeat the refusal; the conversion error
    // shown above is a different message.
    host_.AlreadySaid(text);
    return name;
  }
  return out;
}

void Panel::SayPictureNotFound(const std::string& name) {
  QStringList tried;
  // The same file can be looked for under more than one rule, so repeats are dropped while the
  // search order is kept.
  for (const std::string& file : host_.Editor().Document().PictureFiles(name))
    if (!tried.contains(ToQt(file))) tried << ToQt(file);
  // Both texts go into one arg call, so a "%2" inside the picture's name is not taken for a place
  // to fill.
  host_.Dialogs().ShowMessage(host_
                                  .Message("PictureNotFound",
                                           "Картинка «%1» не найдена (искали %2): имя осталось в модели, "
                                           "но на просмотре картинки нет.")
                                  .arg(ToQt(name), tried.join(", ")));
}

std::optional<std::string> Panel::TakeFileName(TEdit* edit, const std::string& field) {
  // With true only the bare file name has to fit the model's encoding, so a folder with other
  // letters is accepted.
  std::optional<std::string> text = host_.FromQt(edit->Text(), true);
  if (!text) edit->SetText(ToQt(field));  // refused: the edit shows what the model still holds
  return text;
}

// With false the whole text has to fit. On nullopt the edit has already been put back, and the
// caller should just return without storing anything.
std::optional<std::string> Panel::TakeEditText(TEdit* edit, const std::string& field) {
  std::optional<std::string> text = host_.FromQt(edit->Text(), false);
  if (!text) edit->SetText(ToQt(field));
  return text;
}

}  // namespace vesmer::ui
