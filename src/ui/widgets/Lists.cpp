/*
 * Adapts Qt's combo box and list widget to event members that report the user's selections. In
 * both, the key and focus overrides raise the shared control events first and then hand over to
 * Qt. The combo box relies on Qt's activated signal, while the list box compares ItemIndex()
 * before and after Qt has handled a key or a drag, so OnClick handlers see the new selection.
 */
#include "ui/widgets/Lists.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vesmer {

TComboBox::TComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
  setObjectName(name);
  setEditable(false);
  // activated comes from the user's choices only, never from setCurrentIndex.
  connect(this, &QComboBox::activated, this, [this] { Raise(OnChange); });
}

void TComboBox::SetItemIndex(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

void TComboBox::keyPressEvent(QKeyEvent* event) {
  RaiseKeys(event);
  QComboBox::keyPressEvent(event);
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  RaiseExitIf(event);
  QComboBox::focusOutEvent(event);
}

TListBox::TListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
  setObjectName(name);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

int TListBox::ItemIndex() const {
  // Reads the selection, not the current row, so an entry that is current but not selected gives
  // -1.
  const auto rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SetItemIndex(int index) {
  if (index >= 0 && index < count()) {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else {
    // Both calls are needed: selectionCommand answers NoUpdate for an invalid index, so
    // setCurrentIndex alone would leave the entry selected.
    clearSelection();
    setCurrentIndex(QModelIndex());
  }
}

QString TListBox::Item(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text() : QString();
}

void TListBox::SetItem(int index, const QString& text) {
  if (QListWidgetItem* entry = item(index)) entry->setText(text);
}

// takeItem hands ownership to the caller, hence the delete; out of range it returns null, and
// deleting null does nothing.
void TListBox::DeleteItem(int index) { delete takeItem(index); }

void TListBox::keyPressEvent(QKeyEvent* event) {
  const int before = ItemIndex();
  RaiseKeys(event);
  QListWidget::keyPressEvent(event);
  if (ItemIndex() != before) Raise(OnClick);
}

void TListBox::focusOutEvent(QFocusEvent* event) {
  RaiseExitIf(event);
  QListWidget::focusOutEvent(event);
}

void TListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  // Raised after Qt's handling and without comparing, so pressing the entry already selected
  // raises OnClick again.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) Raise(OnClick);
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
  const int before = ItemIndex();
  QListWidget::mouseMoveEvent(event);
  if (ItemIndex() != before) Raise(OnClick);
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index, const QEvent*) const {
  return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                         : QItemSelectionModel::NoUpdate;
}

}  // namespace vesmer
