// Start-up, the catalogue's side in the window, the new model in the controls and the header edits.
#include <gtest/gtest.h>

#include <QTimer>

#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

TEST(StartUp, CountsTenStepsThenShowsTheNewModel) {
  WindowFixture w;
  TForm1& f = w.Start(testing::kCatalogue, false);
  // Created, not yet shown: nothing has been read.
  EXPECT_FALSE(f.Initialised());
  EXPECT_EQ(f.Strip().cbAnimations->Count(), 0);
  EXPECT_TRUE(w.Progress.Starts.empty());

  f.show();
  ASSERT_TRUE(f.Initialised());
  ASSERT_GE(w.Progress.Steps.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(w.Progress.Steps[i].first, QString("%1/10").arg(i + 1));
    EXPECT_EQ(w.Progress.Steps[i].second, i < 9) << "visible after step " << i + 1;
  }
  // ShowWholeModel counts 2 x A + 2 afterwards and the window is hidden at the end.
  EXPECT_EQ(w.Progress.Starts, (std::vector<int>{10, 6}));
  EXPECT_FALSE(w.Progress.Window.isVisible());

  EXPECT_EQ(f.Strip().cbAnimations->Count(), 2);
  EXPECT_EQ(f.Strip().cbWeapons->Count(), 3);
  EXPECT_EQ(f.SoundsPanel().cbPainLevel->Count(), 2);
  EXPECT_EQ(f.SoundsPanel().cbDieLevel->Item(0), "Dead");
  EXPECT_EQ(f.RenderPanel().shaBg->BrushColour(), RGBColour(0, 0, 255));
  EXPECT_EQ(f.RenderPanel().shaPlayer->BrushColour(), RGBColour(255, 0, 0));
  EXPECT_EQ(f.Strip().cbAnimations->ItemIndex(), 0);
  EXPECT_EQ(f.Strip().cbWeapons->ItemIndex(), 0);
  // The first preview: 64 x 64 in the background colour (no sheets in a new model).
  ASSERT_EQ(f.PreviewCanvas().Width(), 64);
  const std::uint8_t* px = f.PreviewCanvas().ScanLine(10) + 10 * 3;
  EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), (std::array<int, 3>{255, 0, 0}));  // B, G, R

  // Hiding and showing again does not initialise again.
  f.Model().Name = "edited";
  f.hide();
  f.show();
  EXPECT_EQ(f.Model().Name, "edited");
  EXPECT_EQ(w.Progress.Starts.size(), 2u);
}

TEST(StartUp, WithoutACatalogueTheEditorStillStarts) {
  WindowFixture w;
  TForm1& f = w.Start(nullptr);
  ASSERT_TRUE(f.Initialised());
  EXPECT_EQ(f.Strip().cbAnimations->Count(), 0);
  EXPECT_EQ(f.Strip().cbWeapons->Count(), 0);
  ASSERT_EQ(f.SoundsPanel().cbPainLevel->Count(), 1);
  EXPECT_EQ(f.SoundsPanel().cbPainLevel->Item(0), "N/A");
  EXPECT_EQ(f.SoundsPanel().cbDieLevel->Item(0), "N/A");
  EXPECT_TRUE(f.Model().Animations.empty());
  // StartProgress(0) had no step; ShowWholeModel' two gibs steps then hide the window.
  EXPECT_EQ(w.Progress.Starts, (std::vector<int>{0, 2}));
  EXPECT_EQ(w.Progress.Steps.back().first, "2/2");
  EXPECT_FALSE(w.Progress.Window.isVisible());
  // The animation edits keep their design texts; the frame controls do nothing.
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), "edAnimFile");
  EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), "edAnimFrames");
  f.Strip().seFrame->SetValue(1);
  f.RenderPanel().TimerTimer();
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  EXPECT_TRUE(w.Dialogs.Messages.empty());
}

TEST(StartUp, ProgressWindowBars) {
  testing::App();
  TForm2 p;
  EXPECT_EQ(p.windowTitle(), "Form2");
  EXPECT_EQ(p.size(), QSize(289, 48));
  EXPECT_EQ(p.ProgressBar1->geometry(), QRect(0, 0, 289, 33));
  EXPECT_EQ(p.ProgressBar2->geometry(), QRect(0, 32, 289, 16));
  p.StartProgress(3);
  EXPECT_TRUE(p.isVisible());
  p.StartSubProgress(4);
  p.StepSubProgress();
  p.StepProgress();
  EXPECT_EQ(p.Caption(), "1/3");
  EXPECT_EQ(p.Position2(), 1);  // a main step leaves the lower bar alone
  p.StartProgress(2);
  EXPECT_EQ(p.Position1(), 0);
  EXPECT_EQ(p.Position2(), 0);
  EXPECT_EQ(p.Caption(), "1/3");  // the caption changes at the next step
  p.StepProgress();
  p.StepProgress();
  EXPECT_EQ(p.windowTitle(), "2/2");
  EXPECT_FALSE(p.isVisible());
}

TEST(Catalogue, InterfaceTextsReplaceCaptionsHintsAndMenus) {
  WindowFixture w;
  std::string ini = testing::kCatalogue;
  ini +=
      "[Interface]\r\nlabel4=Animations:\r\nbtnBg=Background\r\nsbMOpen/hint=Open a model\r\n"
      "sbMOpen=ignored\r\nsbAddPain/hint=no hint to replace\r\nseFrame=ignored\r\nN7=Quit\r\nN1=Model\r\n"
      "cbBackAnim/hint=Order\r\n";
  TForm1& f = w.Start(ini.c_str());
  EXPECT_EQ(f.Strip().Label4->Caption(), "Animations:");
  EXPECT_EQ(f.RenderPanel().btnBg->Caption(), "Background");
  EXPECT_EQ(f.ModelPanel().sbMOpen->toolTip(), "Open a model");
  EXPECT_TRUE(f.ModelPanel().sbMOpen->text().isEmpty() || f.ModelPanel().sbMOpen->text() != "ignored");
  EXPECT_TRUE(f.SoundsPanel().sbAddPain->toolTip().isEmpty());
  EXPECT_EQ(f.Strip().seFrame->text(), "0");
  EXPECT_EQ(f.Menu().N7->text(), "Quit");
  EXPECT_EQ(f.Menu().N1->title(), "Model");
  EXPECT_EQ(f.AnimationPanel().cbBackAnim->toolTip(), "Order");
  EXPECT_EQ(f.Strip().Label5->Caption(), QString::fromUtf8("Список оружия:"));  // no key: design text
}

TEST(NewModel, ControlsShowTheDefaults) {
  WindowFixture w;
  TForm1& f = w.Start();
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Untitled");
  EXPECT_EQ(f.ModelPanel().edMAuthor->Text(), "N/A");
  EXPECT_EQ(f.ModelPanel().edMDescription->Text(), "N/A");
  EXPECT_EQ(f.ModelPanel().edMVersion->Text(), "1");
  EXPECT_EQ(f.ModelPanel().seMFlagX->Value(), 0);
  EXPECT_EQ(f.ModelPanel().seFlagAngle->Value(), 20);
  ASSERT_EQ(f.SoundsPanel().lbPain->Count(), 5);
  ASSERT_EQ(f.SoundsPanel().lbDie->Count(), 4);
  EXPECT_EQ(f.SoundsPanel().lbPain->Item(4), "N/A:1");
  EXPECT_EQ(f.SoundsPanel().lbPain->ItemIndex(), -1);
  EXPECT_EQ(f.Model().GibsCount, 0);
  EXPECT_EQ(f.GibsPanel().seGibsCount->Value(), 1);  // the spin edit's range starts at 1; the record keeps 0
  EXPECT_FALSE(f.GibsPanel().cbGibsOnce->Checked());
  EXPECT_FALSE(f.GibsPanel().edGibsOnce->isEnabled());
  EXPECT_EQ(f.GibsPanel().edGibsOnce->Text(), "-1");
  EXPECT_FALSE(f.PointPanel().sbWeapPick->Down());  // down in the design, released by ShowWholeModel
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), "N/A");
  EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), "1");
  EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), QString::fromUtf8("= 16 мс."));
}

class Header : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override { Start(); }
  void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    testing::TypeText(e, text);
  }
};

TEST_F(Header, EditsReachTheModelOnlyOnLeaving) {
  TForm1& f = *Form;
  Type(f.ModelPanel().edMName, "Hero");
  EXPECT_EQ(f.Model().Name, "Untitled");
  // Saving with the caret still in the edit (a speed button takes no focus) saves the old name.
  Dialogs.Files.push_back(QPath("saved.txt"));
  QTest::mouseClick(f.ModelPanel().sbMSave, Qt::LeftButton);
  EXPECT_NE(testing::ReadFile(Path("saved.txt")).find("name=Untitled"), std::string::npos);
  f.ModelPanel().edMAuthor->setFocus();
  EXPECT_EQ(f.Model().Name, "Hero");
  Type(f.ModelPanel().edMAuthor, QString::fromUtf8("Иван"));
  f.ModelPanel().edMDescription->setFocus();
  EXPECT_EQ(f.Model().Author, "Иван");
  Type(f.ModelPanel().edMDescription, "");
  f.ModelPanel().edMName->setFocus();
  EXPECT_EQ(f.Model().Description, "");
}

TEST_F(Header, TextWindows1251CannotHoldIsRefused) {
  TForm1& f = *Form;
  Type(f.ModelPanel().edMName, QString::fromUtf8("名前"));
  f.ModelPanel().edMAuthor->setFocus();
  EXPECT_EQ(f.Model().Name, "Untitled");
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Untitled");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains("Windows-1251"));
}

TEST_F(Header, FlagAngleWrapsAtTheArrows) {
  TForm1& f = *Form;
  struct Case {
    int from;
    bool up;
    int expected;
  } cases[] = {{0, false, 359}, {359, true, 0}, {-359, false, 0}, {10, true, 11}};
  for (const Case& c : cases) {
    f.ModelPanel().seFlagAngle->SetValue(c.from);
    c.up ? f.ModelPanel().seFlagAngle->StepUp() : f.ModelPanel().seFlagAngle->StepDown();
    EXPECT_EQ(f.ModelPanel().seFlagAngle->Value(), c.expected) << c.from;
    EXPECT_EQ(f.Model().FlagAngle, c.expected) << c.from;
  }
  // A lone minus reads as the minimum, -360, which wraps to 0; another negative angle stays.
  f.ModelPanel().seFlagAngle->setFocus();
  f.ModelPanel().seFlagAngle->selectAll();
  QTest::keyClicks(f.ModelPanel().seFlagAngle, "-");
  EXPECT_EQ(f.ModelPanel().seFlagAngle->text(), "0");
  f.ModelPanel().seFlagAngle->selectAll();
  QTest::keyClicks(f.ModelPanel().seFlagAngle, "5");
  QTest::keyClick(f.ModelPanel().seFlagAngle, Qt::Key_Home);
  QTest::keyClick(f.ModelPanel().seFlagAngle, Qt::Key_Minus);
  EXPECT_EQ(f.ModelPanel().seFlagAngle->text(), "-5");
  EXPECT_EQ(f.Model().FlagAngle, -5);
}

TEST_F(Header, FlagPointEditsAndTheGuard) {
  TForm1& f = *Form;
  Write("flag.txt", "[Model]\r\nflag_point=100:7\r\n");
  Open("flag.txt");
  EXPECT_EQ(f.ModelPanel().seMFlagX->Value(), 63);  // the control clamps, the record keeps its value
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{100, 7}));
  f.ModelPanel().seMFlagY->SetValue(-20);
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{100, -20}));
  // Typing 99 stores 9, then 99; leaving clamps to 63 and stores that.
  f.ModelPanel().seMFlagX->setFocus();
  f.ModelPanel().seMFlagX->selectAll();
  QTest::keyClick(f.ModelPanel().seMFlagX, Qt::Key_Backspace);
  QTest::keyClick(f.ModelPanel().seMFlagX, Qt::Key_9);
  EXPECT_EQ(f.Model().FlagPoint.X, 9);
  QTest::keyClick(f.ModelPanel().seMFlagX, Qt::Key_9);
  EXPECT_EQ(f.Model().FlagPoint.X, 99);
  f.ModelPanel().edMName->setFocus();
  EXPECT_EQ(f.ModelPanel().seMFlagX->text(), "63");
  EXPECT_EQ(f.Model().FlagPoint.X, 63);
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST(WindowText, AnUntouchedByteWithoutALetterRoundTripsWithoutAMessage) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  // 0x98 is the one Windows-1251 byte that has no letter.
  w.Write("m.txt", "[Model]\r\nname=A\x98Z\r\nauthor=\xC8\xE2\xE0\xED\r\n");
  w.Open("m.txt");
  f.ModelPanel().edMName->setFocus();
  f.ModelPanel().edMAuthor->setFocus();
  f.ModelPanel().edMDescription->setFocus();
  EXPECT_TRUE(w.Dialogs.Messages.empty());
  w.Dialogs.Files.push_back(w.QPath("out.txt"));
  f.sbMSaveClick();
  const std::string saved = testing::ReadFile(w.Path("out.txt"));
  EXPECT_NE(saved.find("name=A\x98Z\r\n"), std::string::npos);
  EXPECT_NE(saved.find("author=\xC8\xE2\xE0\xED\r\n"), std::string::npos);
}

TEST(WindowText, TheZoomedPreviewKeepsTheWindowOnTheScreen) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  f.move(0, 300);  // placed low, as the centring on a small screen does
  f.RenderPanel().seZoom->SetValue(8);
  QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  f.RenderPanel().cbClip->SetChecked(false);
  f.RenderPanel().cbBgOnOff->SetChecked(true);  // no picture: the canvas grows to the whole sheet row
  const QRect area = f.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(f.frameGeometry()))
      << f.frameGeometry().y() << "+" << f.frameGeometry().height() << " in " << area.y() << "+" << area.height();
}

}  // namespace
}  // namespace vesmer
