#pragma once
// Selection lists. A user selection raises the event; setting the selection by code raises nothing.
#include <QComboBox>
#include <QListWidget>

#include "ui/widgets/Events.h"

namespace vesmer {

// A drop-down list that accepts only its entries. OnChange is raised when the user chooses an
// entry (in the drop-down, with the arrow keys or the wheel), also when it is the same entry.
class TComboBox : public QComboBox, public TControlEvents {
  Q_OBJECT
 public:
  explicit TComboBox(QWidget* parent = nullptr, const QString& name = {});

  Notify OnChange;

  int ItemIndex() const { return currentIndex(); }  // -1 for none
  void SetItemIndex(int index);                     // out of range selects none
  int Count() const { return count(); }
  QString Item(int index) const { return itemText(index); }
  void AddItem(const QString& text) { addItem(text); }
  void Clear() { clear(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A list box with one selected entry at most. OnClick is raised when the user presses the mouse
// on an entry and when the user's keys or a mouse drag change the selected entry. OnKeyDown is
// raised for every key before the list handles it.
class TListBox : public QListWidget, public TControlEvents {
  Q_OBJECT
 public:
  explicit TListBox(QWidget* parent = nullptr, const QString& name = {});

  Notify OnClick;

  int ItemIndex() const;         // the selected entry, -1 for none
  void SetItemIndex(int index);  // out of range selects none
  int Count() const { return count(); }
  QString Item(int index) const;
  void SetItem(int index, const QString& text);
  void AddItem(const QString& text) { addItem(text); }
  void DeleteItem(int index);
  void Clear() { clear(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A click selects the entry under the mouse, with or without Ctrl: the user cannot clear the
  // selection.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
};

}  // namespace vesmer
