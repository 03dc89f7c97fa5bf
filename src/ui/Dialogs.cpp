#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QStringList>


namespace vesmer::ui {

QString QtFilterFromDesign(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // A description that already shows its patterns ("QVPAK (*.wad)") keeps only its words.
    if (description.endsWith(')')) {
      const qsizetype open = description.lastIndexOf('(');
      if (open > 0) description = description.left(open).trimmed();
    }
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == "*.*") p = "*";
    }
    filters << QString("%1 (%2)").arg(description, patterns.join(' '));
  }
  return filters.join(";;");
}

QString ApplyDefaultExtension(const QString& path, const std::string& defaultExt) {
  QString ext = QString::fromStdString(defaultExt);
  if (ext.startsWith('*')) ext.remove(0, 1);
  if (ext.startsWith('.')) ext.remove(0, 1);
  if (ext.isEmpty() || path.isEmpty()) return path;
  const QString name = QFileInfo(path).fileName();
  if (name.contains('.')) return path;
  return path + '.' + ext;
}

QString SuffixOfQtFilter(const QString& filter) {
  const qsizetype open = filter.lastIndexOf('('), close = filter.lastIndexOf(')');
  if (open < 0 || close < open) return {};
  for (const QString& p : filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts))
    if (p.startsWith("*.") && p.size() > 2 && p.indexOf('*', 1) < 0 && !p.contains('?')) return p.mid(2);
  return {};
}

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
    if (const QString s = SuffixOfQtFilter(filter); !s.isEmpty()) box.setDefaultSuffix(s);
  });
  const QString offeredSuffix = QFileInfo(dialog.FileName).suffix();
  for (const QString& filter : box.nameFilters())
    if (!offeredSuffix.isEmpty() && SuffixOfQtFilter(filter).compare(offeredSuffix, Qt::CaseInsensitive) == 0) {
      box.selectNameFilter(filter);
      box.setDefaultSuffix(SuffixOfQtFilter(filter));
      break;
    }
  if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().first();
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogSpec& dialog) { return Run(dialog, false); }
std::optional<QString> QtDialogs::SaveFile(const FileDialogSpec& dialog) { return Run(dialog, true); }
std::optional<QString> QtDialogs::PickPicture(const FileDialogSpec& dialog) { return Run(dialog, false); }

std::optional<QColor> QtDialogs::PickColour(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, parent_);
  if (!c.isValid()) return std::nullopt;
  return c;
}

void QtDialogs::ShowMessage(const QString& text) {
  QMessageBox::information(parent_, QCoreApplication::applicationName(), text);
}

}  // namespace vesmer::ui

namespace vesmer::ui {

IDialogs::SaveChoice QtDialogs::AskSaveChanges() {
  const auto answer = QMessageBox::question(parent_, QCoreApplication::applicationName(),
                                            QString::fromUtf8("Сохранить изменения?"),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                            QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::Save;
  if (answer == QMessageBox::Discard) return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

}  // namespace vesmer::ui

namespace vesmer::ui {

IDialogs::ProblemsAnswer QtDialogs::ShowProblems(const QStringList& lines) {
  QDialog box(parent_);
  box.setObjectName("dlgProblems");
  box.setWindowTitle(QString::fromUtf8("Проверка перед упаковкой"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(QString::fromUtf8("Найдены проблемы (двойной щелчок переходит к месту):"), &box));
  auto* list = new QListWidget(&box);
  list->addItems(lines);
  list->setMinimumWidth(560);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&box);
  QPushButton* back = buttons->addButton(QString::fromUtf8("Вернуться"), QDialogButtonBox::RejectRole);
  buttons->addButton(QString::fromUtf8("Всё равно запаковать"), QDialogButtonBox::AcceptRole);
  back->setDefault(true);
  layout->addWidget(buttons);
  ProblemsAnswer answer;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &box, [&](QListWidgetItem* item) {
    answer.Chosen = list->row(item);
    box.reject();
  });
  answer.PackAnyway = box.exec() == QDialog::Accepted;
  return answer;
}

}  // namespace vesmer::ui

namespace vesmer::ui {

IDialogs::ChangedChoice QtDialogs::AskFileChanged(const ChangedTexts& texts) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), texts.Question, QMessageBox::NoButton,
                  parent_);
  QPushButton* overwrite = box.addButton(texts.Overwrite, QMessageBox::DestructiveRole);
  QPushButton* reopen = box.addButton(texts.Reopen, QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(texts.Cancel, QMessageBox::RejectRole);
  // Nothing is lost by the default: Enter cancels.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == overwrite) return ChangedChoice::Overwrite;
  if (box.clickedButton() == reopen) return ChangedChoice::Reopen;
  return ChangedChoice::Cancel;
}

IDialogs::CarryChoice QtDialogs::AskCarryResources(const QStringList& lines) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                  QString::fromUtf8("Файл описания хранит только имена файлов, поэтому картинки и звуки должны "
                                    "лежать рядом с ним. Из новой папки не найдутся:\n\n") +
                      lines.join("\n") + QString::fromUtf8("\n\nСкопировать их туда?"),
                  QMessageBox::NoButton, parent_);
  QPushButton* copy = box.addButton(QString::fromUtf8("Скопировать"), QMessageBox::AcceptRole);
  QPushButton* anyway = box.addButton(QString::fromUtf8("Сохранить так"), QMessageBox::DestructiveRole);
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
  box.setWindowTitle(title);
  auto* form = new QFormLayout(&box);
  QComboBox* from = nullptr;
  if (!weapons.isEmpty()) {
    from = new QComboBox(&box);
    from->addItems(weapons);
    form->addRow(QString::fromUtf8("Оружие:"), from);
  }
  auto spin = [&](const QString& label) {
    auto* s = new QSpinBox(&box);
    s->setRange(-100000, 100000);
    form->addRow(label, s);
    return s;
  };
  QSpinBox* dx = spin(QString::fromUtf8("Сдвиг по X:"));
  QSpinBox* dy = spin(QString::fromUtf8("Сдвиг по Y:"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  form->addRow(buttons);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return PointOffset{dx->value(), dy->value(), from ? from->currentIndex() : -1};
}

std::optional<TrackSettings> QtDialogs::AskTrackSettings(const TrackSettings& current) {
  QDialog box(parent_);
  box.setObjectName("dlgTrackSettings");
  box.setWindowTitle(QString::fromUtf8("Слежение за рукой"));
  auto* form = new QFormLayout(&box);
  auto* patch = new QSpinBox(&box);
  patch->setRange(1, TrackSettings::kMaxPatch);
  patch->setSingleStep(2);  // a patch has a middle pixel: odd sides
  patch->setSuffix(QString::fromUtf8(" пикс."));
  form->addRow(QString::fromUtf8("Сторона образца:"), patch);
  auto* radius = new QSpinBox(&box);
  radius->setRange(0, TrackSettings::kMaxRadius);
  radius->setSuffix(QString::fromUtf8(" пикс."));
  form->addRow(QString::fromUtf8("Радиус поиска:"), radius);
  auto* threshold = new QDoubleSpinBox(&box);
  threshold->setRange(0, 255);
  threshold->setDecimals(1);
  form->addRow(QString::fromUtf8("Порог различия (больше — терпимее):"), threshold);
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
