#include <cstring>
#include <string>
#include <vector>

#include <QTest>
#include <QToolButton>

#include "QtApp.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/SpinEdit.h"

namespace vesmer::test {
namespace {

class SpinEditTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    se = new TSpinEdit(window.get(), "seTest");
    se->setGeometry(10, 10, 60, 22);
    other = new TEdit(window.get(), "edOther");
    other->setGeometry(10, 50, 100, 21);
    se->OnChange = [this] {
      changes.push_back(se->Value());
      log.push_back("change " + se->text().toStdString());
    };
    se->OnExit = [this] { log.push_back("exit " + se->text().toStdString()); };
    ShowWindow();
  }

  // Focus in the spin edit with its whole text selected, as after a Tab into it.
  void Enter() {
    se->setFocus(Qt::TabFocusReason);
    se->selectAll();
    changes.clear();
    log.clear();
  }
  void Leave() { other->setFocus(Qt::TabFocusReason); }

  QToolButton* Arrow(Qt::ArrowType type) {
    for (auto* b : se->findChildren<QToolButton*>())
      if (b->arrowType() == type) return b;
    return nullptr;
  }

  TSpinEdit* se = nullptr;
  TEdit* other = nullptr;
  std::vector<int> changes;
  std::vector<std::string> log;
};

TEST_F(SpinEditTest, RefusesEveryCharacterButDigitsSignsAndDecimalSeparatorWithABeep) {
  se->SetRange(-100, 100);
  Enter();
  QTest::keyClick(se, Qt::Key_Backspace);  // control keys still edit
  ASSERT_EQ(se->text(), "");
  log.clear();
  beeps = 0;

  const char* refused = "aZ x/*=_$#";
  for (const char* c = refused; *c; ++c) QTest::keyClick(se, *c);
  for (QChar c : QString("фЖ")) QTest::sendKeyEvent(QTest::Click, se, Qt::Key(c.toUpper().unicode()), QString(c), {});
  EXPECT_EQ(se->text(), "");
  EXPECT_EQ(beeps, int(std::strlen(refused)) + 2);
  EXPECT_TRUE(log.empty()) << "a refused key must not change the text";

  QTest::keyClicks(se, "-12+.");
  EXPECT_EQ(se->text(), "-12+.");
  EXPECT_EQ(beeps, int(std::strlen(refused)) + 2);
}

TEST_F(SpinEditTest, ValueIsTheIntegerInTheTextOrTheMinimum) {
  se->SetRange(3, 50);
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"17", 17},  {"  8", 8},   {"+9", 9},   {"-4", -4}, {"99", 99},  // not clamped
      {"$1F", 31}, {"0x10", 16}, {"X20", 32},                          // hex forms
      {"", 3},     {"-", 3},     {"1.5", 3},  {"12a", 3}, {"7 ", 3},  {"9999999999", 3},
  };
  for (const auto& c : cases) {
    se->setText(c.text);
    EXPECT_EQ(se->Value(), c.value) << "text \"" << c.text << "\"";
  }
}

TEST_F(SpinEditTest, ChangeSeesTheTypedValueAndLeavingClampsItBeforeExit) {
  se->SetRange(1, 60);
  se->SetValue(5);
  Enter();
  QTest::keyClicks(se, "75");
  EXPECT_EQ(changes, (std::vector<int>{7, 75}));
  EXPECT_EQ(se->text(), "75");

  Leave();
  EXPECT_EQ(se->text(), "60");
  EXPECT_EQ(log, (std::vector<std::string>{"change 7", "change 75", "change 60", "exit 60"}));

  // Inside the range, or not an integer at all, leaving changes nothing.
  for (const char* typed : {"42", "4-"}) {
    Enter();
    QTest::keyClicks(se, typed);
    Leave();
    EXPECT_EQ(se->text(), typed);
    EXPECT_EQ(log.back(), std::string("exit ") + typed);
    EXPECT_EQ(changes.size(), 2u) << typed;
  }
}

TEST_F(SpinEditTest, EqualBoundsMeanNoLimit) {
  se->SetRange(0, 0);
  se->SetValue(-5000);
  EXPECT_EQ(se->text(), "-5000");
  se->SetValue(123456789);
  EXPECT_EQ(se->Value(), 123456789);
  Enter();
  QTest::keyClicks(se, "-77777");
  Leave();
  EXPECT_EQ(se->text(), "-77777");
  se->SetRange(7, 7);
  se->SetValue(-3);
  EXPECT_EQ(se->Value(), -3);
}

TEST_F(SpinEditTest, CodeChangesClampAndRaiseChangeOnlyWhenTheTextChanges) {
  se->SetRange(0, 63);
  changes.clear();
  se->SetValue(100);
  EXPECT_EQ(se->text(), "63");
  se->SetValue(63);
  se->SetValue(-1);
  EXPECT_EQ(se->text(), "0");
  EXPECT_EQ(changes, (std::vector<int>{63, 0}));

  // A new range leaves the text alone until the next value.
  se->SetMaxValue(10);
  se->SetMinValue(5);
  EXPECT_EQ(se->text(), "0");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SpinEditTest, ArrowsAndUpDownKeysStepByOneWithinTheRange) {
  se->SetRange(1, 3);
  se->SetValue(2);
  Enter();
  QTest::keyClick(se, Qt::Key_Up);
  QTest::keyClick(se, Qt::Key_Up);  // at the maximum: no change
  EXPECT_EQ(se->text(), "3");
  QTest::keyClick(se, Qt::Key_Down);
  EXPECT_EQ(changes, (std::vector<int>{3, 2}));

  // The arrows take the focus into the edit, so the edit that had it is left.
  int otherExits = 0;
  other->OnExit = [&] { ++otherExits; };
  other->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(Arrow(Qt::DownArrow), Qt::LeftButton);
  EXPECT_EQ(se->text(), "1");
  EXPECT_TRUE(se->hasFocus());
  EXPECT_EQ(otherExits, 1);
  QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);
  EXPECT_EQ(se->text(), "2");

  // From a text that is not an integer the step starts at the minimum.
  se->setText("abc");
  QTest::keyClick(se, Qt::Key_Up);
  EXPECT_EQ(se->text(), "2");
  // Without limits a step past the 32-bit maximum stays at it.
  se->SetRange(0, 0);
  se->SetValue(2147483647);
  QTest::keyClick(se, Qt::Key_Up);
  EXPECT_EQ(se->text(), "2147483647");
}

}  // namespace
}  // namespace vesmer::test
