/*
 * Qt's modal dialogs wrapped as calls that block until the window closes and hand the user's
 * choice back as a plain value, where an empty optional or a Cancel value stands for a dismissed
 * question. File dialogs share one runner, which turns the design's filter string into Qt's form
 * and then reads suffixes back out of that form to complete typed names. Button texts come from a
 * lookup with Russian fallbacks, fetched when a dialog is built. The dialog boxes live on the
 * stack and own their child widgets, so handlers may capture locals by reference: they run inside
 * exec().
 */
#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>


namespace vesmer::ui {

// Takes alternating descriptions and patterns split by '|'. For example "Pictures
// (*.png)|*.png;*.tga|All|*.*" becomes "Pictures (*.png *.tga);;All (*)".
QString QtFilterFromDesign(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // Steps by pairs; a last part without patterns after it is dropped, and an empty string gives an
  // empty filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // A description that already shows its patterns ("QVPAK (*.wad)") keeps only its words.
    if (description.endsWith(')')) {
      const qsizetype open = description.lastIndexOf('(');
      // A description that is nothing but brackets has open == 0 and stays whole, since cutting it
      // would leave no words.
      if (open > 0) description = description.left(open).trimmed();
    }
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // As a Qt wildcard, "*.*" asks for a dot in the name, while "*" also takes names without an
      // extension.
      if (p == "*.*") p = "*";
    }
    filters << QString("%1 (%2)").arg(description, patterns.join(' '));
  }
  return filters.join(";;");
}

// The extension may be given as "*.wad", ".wad" or "wad"; each adds ".wad" to a bare name. An
// empty path stays empty, so a cancelled choice does not turn into a file called ".wad".
QString ApplyDefaultExtension(const QString& path, const std::string& defaultExt) {
  QString ext = QString::fromStdString(defaultExt);
  if (ext.startsWith('*')) ext.remove(0, 1);
  if (ext.startsWith('.')) ext.remove(0, 1);
  if (ext.isEmpty() || path.isEmpty()) return path;
  // Only the file name is searched for a dot: "a.b/walk" still gets the extension, while "walk.v2"
  // counts as having one.
  const QString name = QFileInfo(path).fileName();
  if (name.contains('.')) return path;
  return path + '.' + ext;
}

// Gives the first pattern that names one plain extension: "Pictures (*.png *.tga)" gives "png",
// "All (*)" gives nothing. The last bracket pair is read because the description before it may
// hold brackets too.
QString SuffixOfQtFilter(const QString& filter) {
  const qsizetype open = filter.lastIndexOf('('), close = filter.lastIndexOf(')');
  // The second test also covers a missing closing bracket, where close is -1.
  if (open < 0 || close < open) return {};
  for (const QString& p : filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts))
    if (p.startsWith("*.") && p.size() > 2 && p.indexOf('*', 1) < 0 && !p.contains('?')) return p.mid(2);
  return {};
}

DialogTexts DialogTexts::From(const TextLookup& lookup) {
  auto text = [&](const char* key, const char* russian) {
    // An empty lookup tests false, and the Russian text is then used directly; otherwise the
    // lookup receives it along with the key.
    return lookup ? lookup(key, russian) : QString::fromUtf8(russian);
  };
  DialogTexts t;
  t.SaveChanges = text("SaveChanges", "Сохранить изменения?");
  t.ProblemsTitle = text("ProblemsTitle", "Проверка перед упаковкой");
  t.ProblemsHeader = text("ProblemsHeader", "Найдены проблемы (двойной щелчок переходит к месту):");
  t.ProblemsBack = text("ProblemsBack", "Вернуться");
  t.ProblemsPackAnyway = text("ProblemsPackAnyway", "Всё равно запаковать");
  t.ProblemsFill = text("ProblemsFill", "Заполнить пустые анимации...");
  t.CarryIntro = text("CarryIntro",
                      "Файл описания хранит только имена файлов, поэтому картинки и звуки должны "
                      "лежать рядом с ним. Из новой папки не найдутся:");
  t.CarryQuestion = text("CarryQuestion", "Скопировать их туда?");
  t.CarryCopy = text("CarryCopy", "Скопировать");
  t.CarrySaveAnyway = text("CarrySaveAnyway", "Сохранить так");
  t.OffsetWeapon = text("OffsetWeapon", "Оружие:");
  t.OffsetX = text("OffsetX", "Сдвиг по X:");
  t.OffsetY = text("OffsetY", "Сдвиг по Y:");
  // The lookup keys from here on contain "Settings", which the field names leave out; the lookup
  // sees only the key.
  t.TrackTitle = text("TrackSettingsTitle", "Слежение за рукой");
  t.TrackPatch = text("TrackSettingsPatch", "Сторона образца:");
  t.TrackRadius = text("TrackSettingsRadius", "Радиус поиска:");
  t.TrackThreshold = text("TrackSettingsThreshold", "Порог различия (больше — терпимее):");
  // The leading space matters: a spin box puts its suffix directly after the number.
  t.TrackPixels = text("TrackSettingsPixels", " пикс.");
  return t;
}

// Lists the same texts in the same order as From fills them. A text added there has to be added
// here as well to be part of this list.
QStringList DialogTexts::All() const {
  return {SaveChanges, ProblemsTitle, ProblemsHeader, ProblemsBack,    ProblemsPackAnyway, ProblemsFill,
          CarryIntro,  CarryQuestion, CarryCopy,      CarrySaveAnyway, OffsetWeapon,       OffsetX,
          OffsetY,     TrackTitle,    TrackPatch,     TrackRadius,     TrackThreshold,     TrackPixels};
}

// The default suffix is settled in layers: first the spec's extension, then that of the filter
// matching the offered name, then that of a filter the user picks. The filters must be set before
// they are searched or selected.
std::optional<QString> QtDialogs::Run(const FileDialogSpec& dialog, bool save) {
  QFileDialog box(parent_);
  box.setObjectName(dialog.Name);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog takes names of files that do not exist yet; saving replaces without a question.
  box.setFileMode(QFileDialog::AnyFile);
  if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilter(QtFilterFromDesign(dialog.Filter));
  QString suffix = QString::fromStdString(dialog.DefaultExt);
  while (suffix.startsWith('*') || suffix.startsWith('.')) suffix.remove(0, 1);
  box.setDefaultSuffix(suffix);
  // A name typed without an extension takes the chosen filter's: "walk" under "PNG (*.png)" is
  // walk.png. The filter shown first is the one of the name offered, where one matches.
  QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box](const QString& filter) {
    // A filter without a plain extension, such as "All (*)", leaves the previous suffix in force.
    if (const QString s = SuffixOfQtFilter(filter); !s.isEmpty()) box.setDefaultSuffix(s);
  });
  // For "walk.PNG" this is "PNG"; the comparison below ignores case, so it finds "PNG (*.png)". A
  // name without an extension matches no filter.
  const QString offeredSuffix = QFileInfo(dialog.FileName).suffix();
  for (const QString& filter : box.nameFilters())
    if (!offeredSuffix.isEmpty() && SuffixOfQtFilter(filter).compare(offeredSuffix, Qt::CaseInsensitive) == 0) {
      box.selectNameFilter(filter);
      // Set directly, because filterSelected reports the user's choice and is not relied on for a
      // selection made in code.
      box.setDefaultSuffix(SuffixOfQtFilter(filter));
      break;
    }
  if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
  // The emptiness test protects first(), which needs at least one entry.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().first();
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogSpec& dialog) { return Run(dialog, false); }
std::optional<QString> QtDialogs::SaveFile(const FileDialogSpec& dialog) { return Run(dialog, true); }
std::optional<QString> QtDialogs::PickPicture(const FileDialogSpec& dialog) { return Run(dialog, false); }

std::optional<QColor> QtDialogs::PickColour(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, parent_);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return c;
}

void QtDialogs::ShowMessage(const QString& text) {
  QMessageBox::information(parent_, QCoreApplication::applicationName(), text);
}

}  // namespace vesmer::ui

namespace vesmer::ui {

IDialogs::SaveChoice QtDialogs::AskSaveChanges() {
  const auto answer =
      QMessageBox::question(parent_, QCoreApplication::applicationName(), Texts().SaveChanges,
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::Save;
  if (answer == QMessageBox::Discard) return SaveChoice::Discard;
  // Dismissing the box with Escape ends here too, so only an explicit Discard gives up the
  // changes.
  return SaveChoice::Cancel;
}

}  // namespace vesmer::ui

namespace vesmer::ui {

// There are four ways out: back, fill, a double-clicked line and pack. The first three close by
// reject() and differ only in what their handlers stored in the answer beforehand; only pack
// accepts.
IDialogs::ProblemsAnswer QtDialogs::ShowProblems(const ProblemsOffer& offer) {
  QDialog box(parent_);
  box.setObjectName("dlgProblems");
  const DialogTexts texts = Texts();
  box.setWindowTitle(texts.ProblemsTitle);
  auto* layout = new QVBoxLayout(&box);
  if (!offer.Note.isEmpty()) {
    auto* note = new QLabel(offer.Note, &box);
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    layout->addWidget(note);
  }
  layout->addWidget(new QLabel(texts.ProblemsHeader, &box));
  auto* list = new QListWidget(&box);
  list->addItems(offer.Lines);
  list->setMinimumWidth(560);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&box);
  QPushButton* back = buttons->addButton(texts.ProblemsBack, QDialogButtonBox::RejectRole);
  ProblemsAnswer answer;
  answer.PackAnyway = false;
  if (offer.CanFill) {
    QPushButton* fill = buttons->addButton(texts.ProblemsFill, QDialogButtonBox::ActionRole);
    // An ActionRole button triggers neither accepted nor rejected, so this one has to record its
    // choice and close the box itself.
    QObject::connect(fill, &QPushButton::clicked, &box, [&] {
      answer.Fill = true;
      box.reject();
    });
  }
  // Packing that cannot succeed is not offered: it would only fail on the first missing file.
  if (offer.CanPack) buttons->addButton(texts.ProblemsPackAnyway, QDialogButtonBox::AcceptRole);
  // Enter goes back by default, so packing despite problems takes a deliberate choice.
  back->setDefault(true);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &box, [&](QListWidgetItem* item) {
    // Items were added in the order of offer.Lines, so the row is also the index of the problem
    // there.
    answer.Chosen = list->row(item);
    box.reject();
  });
  // Writes only this member, which leaves a Fill or Chosen stored during exec() intact.
  answer.PackAnyway = box.exec() == QDialog::Accepted;
  return answer;
}

bool QtDialogs::OfferConversion(const QString& text, const QString& convert) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent_);
  QPushButton* yes = box.addButton(convert, QMessageBox::AcceptRole);
  box.setDefaultButton(yes);
  box.exec();
  // Compares the button itself, since exec() has no standard code for a custom button. OK and
  // Escape both give false.
  return box.clickedButton() == yes;
}

bool QtDialogs::AskYesNo(const QString& question) {
  return QMessageBox::question(parent_, QCoreApplication::applicationName(), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<int> QtDialogs::AskAnimation(const QString& question, const QStringList& names, int preselected) {
  bool ok = false;
  // The clamp brings the preselection into the list: with 5 names, -1 becomes 0 and 9 becomes 4.
  // The list is not editable, so the text returned is one of the names, and indexOf turns it into
  // the position of the first equal one.
  const QString chosen =
      QInputDialog::getItem(parent_, Texts().ProblemsTitle, question, names,
                            std::clamp(preselected, 0, static_cast<int>(names.size()) - 1), false, &ok);
  if (!ok) return std::nullopt;
  return static_cast<int>(names.indexOf(chosen));
}

}  // namespace vesmer::ui

namespace vesmer::ui {

IDialogs::ChangedChoice QtDialogs::AskFileChanged(const ChangedTexts& texts) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), texts.Question, QMessageBox::NoButton,
                  parent_);
  // A question without the overwrite (another program changed the file while the window shows it).
  QPushButton* overwrite =
      texts.Overwrite.isEmpty() ? nullptr : box.addButton(texts.Overwrite, QMessageBox::DestructiveRole);
  QPushButton* reopen = box.addButton(texts.Reopen, QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(texts.Cancel, QMessageBox::RejectRole);
  // Nothing is lost by the default: Enter cancels.
  box.setDefaultButton(cancel);
  // Named explicitly, so that Escape and the window's close button also count as Cancel.
  box.setEscapeButton(cancel);
  box.exec();
  // The null test is needed: without an overwrite button, a null clickedButton() would compare
  // equal to it and read as consent to overwrite.
  if (overwrite && box.clickedButton() == overwrite) return ChangedChoice::Overwrite;
  if (box.clickedButton() == reopen) return ChangedChoice::Reopen;
  return ChangedChoice::Cancel;
}

IDialogs::CarryChoice QtDialogs::AskCarryResources(const QStringList& lines) {
  const DialogTexts texts = Texts();
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                  texts.CarryIntro + "\n\n" + lines.join("\n") + "\n\n" + texts.CarryQuestion, QMessageBox::NoButton,
                  parent_);
  QPushButton* copy = box.addButton(texts.CarryCopy, QMessageBox::AcceptRole);
  QPushButton* anyway = box.addButton(texts.CarrySaveAnyway, QMessageBox::DestructiveRole);
  // Its pointer is not kept, because whatever is neither of the other two buttons is returned as
  // Cancel.
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(copy);
  box.exec();
  if (box.clickedButton() == copy) return CarryChoice::Copy;
  if (box.clickedButton() == anyway) return CarryChoice::SaveAnyway;
  return CarryChoice::Cancel;
}

}  // namespace vesmer::ui

namespace vesmer::ui {

std::optional<IDialogs::PointOffset> QtDialogs::AskPointOffset(const QString& title, const QStringList& weapons) {
  QDialog box(parent_);
  box.setObjectName("dlgPointOffset");
  const DialogTexts texts = Texts();
  box.setWindowTitle(title);
  auto* form = new QFormLayout(&box);
  QComboBox* from = nullptr;
  // Without weapons there is no row to choose from, and the result carries -1 as its weapon index.
  if (!weapons.isEmpty()) {
    from = new QComboBox(&box);
    from->addItems(weapons);
    form->addRow(texts.OffsetWeapon, from);
  }
  auto spin = [&](const QString& label) {
    auto* s = new QSpinBox(&box);
    // A spin box starts out with the range 0 to 99, which would rule out negative offsets.
    s->setRange(-100000, 100000);
    form->addRow(label, s);
    return s;
  };
  QSpinBox* dx = spin(texts.OffsetX);
  QSpinBox* dy = spin(texts.OffsetY);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  form->addRow(buttons);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return PointOffset{dx->value(), dy->value(), from ? from->currentIndex() : -1};
}

// The ranges are the bounds FollowHand checks, so settings accepted here do not fail there as
// BadSettings. A current value outside them is shown as the nearest bound.
std::optional<TrackSettings> QtDialogs::AskTrackSettings(const TrackSettings& current) {
  QDialog box(parent_);
  box.setObjectName("dlgTrackSettings");
  const DialogTexts texts = Texts();
  box.setWindowTitle(texts.TrackTitle);
  auto* form = new QFormLayout(&box);
  auto* patch = new QSpinBox(&box);
  patch->setRange(1, TrackSettings::kMaxPatch);
  // The arrows go from 9 to 11, but a typed 10 is still accepted; FollowHand then takes it as 11.
  patch->setSingleStep(2);  // a patch has a middle pixel: odd sides
  patch->setSuffix(texts.TrackPixels);
  form->addRow(texts.TrackPatch, patch);
  auto* radius = new QSpinBox(&box);
  radius->setRange(0, TrackSettings::kMaxRadius);
  radius->setSuffix(texts.TrackPixels);
  form->addRow(texts.TrackRadius, radius);
  auto* threshold = new QDoubleSpinBox(&box);
  threshold->setRange(0, 255);
  // The threshold is rounded to this one decimal when shown, and the rounded value is what OK
  // returns, even if nobody touched it.
  threshold->setDecimals(1);
  form->addRow(texts.TrackThreshold, threshold);
  // Fills the fields both at the start and for the defaults button, so both go through the same
  // range limits.
  auto show = [&](const TrackSettings& s) {
    patch->setValue(s.Patch);
    radius->setValue(s.Radius);
    threshold->setValue(s.Threshold);
  };
  show(current);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  // This button neither accepts nor rejects: it puts back 9, 8 and 26.0 and leaves the dialog
  // open, and Cancel afterwards still returns nothing.
  QObject::connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, &box,
                   [&] { show(TrackSettings{}); });
  form->addRow(buttons);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  TrackSettings chosen;
  chosen.Patch = patch->value();
  chosen.Radius = radius->value();
  chosen.Threshold = threshold->value();
  return chosen;
}

}  // namespace vesmer::ui
