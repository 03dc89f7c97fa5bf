/*
 * Drives an edit, a check box, a combo box, a list box and a speed button in a live window and
 * checks which events they raise and in what order. The fixture makes their callbacks append short
 * strings to one shared log; a test then acts through QTest as the user, or through setters as
 * code, and compares the log. Setup ends with the focus in the first edit and the log empty, so
 * moving the focus to another control puts "ed exit" into it. Tests of captions, the event guard
 * and the colour shape add controls of their own.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "QtApp.h"
#include "ui/widgets/Widgets.h"

namespace vesmer::test {
namespace {

class ControlsTest : public WindowTest {
 protected:
  // The base must run first, as its window is the parent of each control here, and ShowWindow must
  // come after them, since Qt shows children along with their parent only if they exist by then.
  void SetUp() override {
    WindowTest::SetUp();
    ed = new TEdit(window.get(), "edTest");
    ed->setGeometry(10, 10, 100, 21);
    second = new TEdit(window.get(), "edSecond");
    second->setGeometry(10, 40, 100, 21);
    cb = new TCheckBox(window.get(), "cbTest", "Check");
    cb->setGeometry(10, 70, 100, 17);
    combo = new TComboBox(window.get(), "cbList");
    combo->setGeometry(10, 100, 100, 21);
    list = new TListBox(window.get(), "lbTest");
    list->setGeometry(120, 10, 100, 90);
    sb = new TSpeedButton(window.get(), "sbTest", Glyph::Open);
    sb->setGeometry(120, 110, 23, 22);
    for (const char* s : {"one", "two", "three"}) {
      combo->AddItem(s);
      list->AddItem(s);
    }
    ed->OnExit = [this] { log.push_back("ed exit"); };
    ed->OnKeyPress = [this](QChar c) { log.push_back("ed press " + std::to_string(c.unicode())); };
    cb->OnClick = [this] { log.push_back(cb->Checked() ? "cb on" : "cb off"); };
    combo->OnChange = [this] { log.push_back("combo " + std::to_string(combo->ItemIndex())); };
    list->OnClick = [this] { log.push_back("list " + std::to_string(list->ItemIndex())); };
    // Logs the index as it stands when the key arrives, before the list acts on it: Up on row 2
    // gives "list key 2" and then "list 1".
    list->OnKeyDown = [this](int, Qt::KeyboardModifiers) {
      log.push_back("list key " + std::to_string(list->ItemIndex()));
    };
    sb->OnClick = [this] { log.push_back(sb->Down() ? "sb down" : "sb up"); };
    ShowWindow();
    // Needs the active window that ShowWindow waits for; in an inactive one the edit would not
    // really hold the focus, and leaving it would raise nothing.
    ed->setFocus(Qt::TabFocusReason);
    log.clear();
  }

  // The centre is in viewport coordinates, so clicks on it must go to list->viewport(), not to the
  // list itself.
  QPoint RowCentre(int row) { return list->visualItemRect(list->item(row)).center(); }

  // The controls belong to the window through Qt's parent link and are deleted with it in the
  // base's TearDown, so these pointers must not be deleted here.
  TEdit* ed = nullptr;
  TEdit* second = nullptr;
  TCheckBox* cb = nullptr;
  TComboBox* combo = nullptr;
  TListBox* list = nullptr;
  TSpeedButton* sb = nullptr;
  std::vector<std::string> log;
};

TEST_F(ControlsTest, EditExitIsAMoveOfTheFocusToAnotherControl) {
  ed->SetText("by code");
  EXPECT_TRUE(log.empty());

  // Clicking a speed button keeps the focus where it is.
  QTest::mouseClick(sb, Qt::LeftButton);
  EXPECT_TRUE(ed->hasFocus());
  // The button is not a toggle here, so Down() is false by the time its click handler runs.
  EXPECT_EQ(log, (std::vector<std::string>{"sb up"}));

  second->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(log.back(), "ed exit");
  // The window taking the focus away from every control is an exit too.
  ed->setFocus(Qt::TabFocusReason);
  // clearFocus sends Qt::OtherFocusReason, which the table below counts as an exit.
  ed->clearFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"sb up", "ed exit", "ed exit"}));

  // Only real moves count: activating another window or opening a menu is no exit.
  const struct {
    Qt::FocusReason reason;
    bool exit;
  } reasons[] = {{Qt::TabFocusReason, true},     {Qt::BacktabFocusReason, true},       {Qt::MouseFocusReason, true},
                 {Qt::OtherFocusReason, true},   {Qt::ActiveWindowFocusReason, false}, {Qt::PopupFocusReason, false},
                 {Qt::MenuBarFocusReason, false}};
  for (const auto& r : reasons) {
    // A hand-made event tests the reason alone, without having to bring about a real popup or menu
    // bar.
    QFocusEvent out(QEvent::FocusOut, r.reason);
    EXPECT_EQ(TControlEvents::IsExit(&out), r.exit) << r.reason;
  }
  // The focus was cleared above; unless the edit has it again, the window switch would take
  // nothing from it and the empty log would prove nothing.
  ed->setFocus(Qt::TabFocusReason);
  log.clear();
  QWidget otherWindow;
  otherWindow.show();
  QApplication::setActiveWindow(&otherWindow);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, EditPassesEnterAndTypedCharactersToKeyPress) {
  QTest::keyClicks(ed, "ab");
  QTest::keyClick(ed, Qt::Key_Return);
  // Return arrives as character 13 and adds nothing to the text, which stays "ab".
  EXPECT_EQ(log, (std::vector<std::string>{"ed press 97", "ed press 98", "ed press 13"}));
  EXPECT_EQ(ed->Text(), "ab");
}

TEST_F(ControlsTest, CheckBoxClickComesFromTheUserAndFromCodeThatChangesTheState) {
  cb->SetChecked(true);
  // Setting the state it already has must be silent: the two calls log a single "cb on".
  cb->SetChecked(true);
  QTest::mouseClick(cb, Qt::LeftButton);
  cb->setFocus(Qt::TabFocusReason);
  QTest::keyClick(cb, Qt::Key_Space);
  cb->setChecked(false);  // Qt's own setter is covered too
  // The mouse press moves the focus to the check box before the release toggles it, hence "ed
  // exit" ahead of "cb off"; Space then turns it on and setChecked off again.
  EXPECT_EQ(log, (std::vector<std::string>{"cb on", "ed exit", "cb off", "cb on", "cb off"}));
}

TEST_F(ControlsTest, WrappedCheckBoxCaptionAnswersClicksOnEveryLine) {
  cb->SetCaption("A long caption that has to wrap onto a second line");
  cb->SetWordWrap(true);
  cb->resize(120, 33);
  // The point lies near the bottom right of the 120 x 33 box, away from the square and the first
  // line, so it checks the box only if the whole wrapped caption takes clicks.
  QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(100, 28));
  EXPECT_TRUE(cb->Checked());
}

TEST_F(ControlsTest, SelectionByCodeRaisesNothingSelectionByTheUserRaisesTheEvent) {
  combo->SetItemIndex(2);
  list->SetItemIndex(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  // With three entries, index 7 is out of range and clears the selection instead of keeping 1.
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1);
  combo->SetItemIndex(-1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  list->SetItemIndex(0);
  // Leaves the combo on entry 0, so that the Down key below lands on 1.
  combo->SetItemIndex(0);
  sb->SetToggle(true);
  sb->SetDown(true);
  EXPECT_TRUE(sb->Down());
  sb->SetDown(false);
  EXPECT_TRUE(log.empty());

  combo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 1);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(2));  // the same entry again
  // A Ctrl+click on a selected row is the gesture that can deselect it in a Qt list; here the row
  // stays selected and the click is reported like the two before it, making three "list 2"
  // entries.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(2));
  EXPECT_EQ(list->ItemIndex(), 2) << "a click never clears the selection";
  QTest::keyClick(list, Qt::Key_Up);
  // No entry starts with "a", so the key is logged but selects nothing.
  QTest::keyClick(list, Qt::Key_A);
  EXPECT_EQ(log, (std::vector<std::string>{"ed exit", "combo 1", "list 2", "list 2", "list 2", "list key 2", "list 1",
                                           "list key 1"}));
}

TEST_F(ControlsTest, ListBoxEntriesChangeByCodeQuietly) {
  list->SetItemIndex(1);
  list->SetItem(1, "zwei");
  EXPECT_EQ(list->Item(1), "zwei");
  list->DeleteItem(0);
  EXPECT_EQ(list->Count(), 2);
  list->Clear();
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, ToggleSpeedButtonStaysDownUntilClickedAgain) {
  auto* plain = new TSpeedButton(window.get(), "sbPlain", Glyph::Save);
  plain->setGeometry(150, 110, 23, 22);
  // The window is already on screen, and Qt keeps a child added to a visible parent hidden until
  // it is shown itself.
  plain->show();
  sb->SetToggle(true);
  QTest::mouseClick(sb, Qt::LeftButton);
  // Clicking another button must not release the toggle, so the two are not a group; this one has
  // no OnClick and leaves no trace in the log.
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_TRUE(sb->Down());
  EXPECT_FALSE(plain->Down());
  QTest::mouseClick(sb, Qt::LeftButton);
  EXPECT_EQ(log, (std::vector<std::string>{"sb down", "sb up"}));
  EXPECT_EQ(sb->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(ed->hasFocus());
}

TEST_F(ControlsTest, CaptionsAndHintsByKind) {
  auto* label = new TLabel(window.get(), "Label1", "<b>Зум=</b>");
  auto* button = new TButton(window.get(), "btnBg", "Цвет фона");
  auto* shape = new TColourShape(window.get(), "shaBg");
  const struct {
    QWidget* control;
    bool hasCaption;
  } kinds[] = {{label, true},  {button, true}, {cb, true},  {ed, false},
               {combo, false}, {list, false},  {sb, false}, {shape, false}};
  for (const auto& k : kinds) {
    EXPECT_EQ(HasCaption(k.control), k.hasCaption) << k.control->objectName().toStdString();
    SetHint(k.control, "hint of " + k.control->objectName());
    EXPECT_EQ(Hint(k.control), "hint of " + k.control->objectName());
  }
  EXPECT_EQ(Caption(label), "<b>Зум=</b>");
  // Plain text makes the label show the tags in its caption literally instead of turning the text
  // bold.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_TRUE(SetCaption(button, "Фон"));
  EXPECT_EQ(button->Caption(), "Фон");
  // An edit has no caption, so the call reports false and must not put the string into the edit's
  // text instead.
  EXPECT_FALSE(SetCaption(ed, "x"));
  EXPECT_EQ(ed->Text(), "");
}

TEST_F(ControlsTest, GuardCatchesAtTheOutermostHandlerOfAChain) {
  std::vector<std::string> caught;
  // The base's TearDown removes this guard, which refers to the local caught and must not be
  // called once the test body has ended.
  SetEventGuard([&](const std::function<void()>& handler) {
    try {
      handler();
    } catch (const std::exception& e) {
      caught.push_back(e.what());
    }
  });
  auto* se = new TSpinEdit(window.get(), "seChain");
  se->OnChange = [] { throw std::runtime_error("bad value"); };
  // A check box handler that sets the spin edit: the spin edit's failure ends it.
  cb->OnClick = [&] {
    se->SetValue(5);
    log.push_back("after SetValue");
  };
  QTest::mouseClick(cb, Qt::LeftButton);
  EXPECT_EQ(caught, (std::vector<std::string>{"bad value"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "after SetValue"), 0);

  // Typing goes to the guard directly.
  se->show();
  se->setFocus(Qt::TabFocusReason);
  // No other handler is running now, so the spin edit's own OnChange is the outermost one and its
  // failure becomes the second entry in caught.
  QTest::keyClick(se, Qt::Key_7);
  EXPECT_EQ(caught.size(), 2u);
}

TEST_F(ControlsTest, ColourShapeFillsWithTheColourWordAndForwardsMouseDown) {
  auto* shape = new TColourShape(window.get(), "shaPlayer");
  shape->setGeometry(250, 110, 25, 25);
  shape->SetBrushColour(RGBColour(10, 200, 30));
  std::vector<std::string> downs;
  shape->OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    downs.push_back(std::to_string(int(b)) + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  shape->show();
  const QImage image = shape->grab().toImage();
  EXPECT_EQ(image.pixelColor(12, 12), QColor(10, 200, 30));
  // The corner pixel belongs to a black outline, while the middle of the 25 x 25 shape shows the
  // brush.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  QTest::mousePress(shape, Qt::RightButton, {}, QPoint(3, 4));
  EXPECT_EQ(downs, (std::vector<std::string>{std::to_string(int(Qt::RightButton)) + "@3,4"}));
  // Pairs the press above, so that no button is left held down for what follows.
  QTest::mouseRelease(shape, Qt::RightButton, {}, QPoint(3, 4));
}

}  // namespace
}  // namespace vesmer::test
