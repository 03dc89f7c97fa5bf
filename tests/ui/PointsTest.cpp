// Picking the grip point with the mouse and walking through the model with the window's keys.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <set>

#include "preview/Pointing.h"

#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

// Stand: 4 frames, back and forth; Walk: 8 frames, its own sheet names and delay.
const char* kModel =
    "[Model]\r\nname=Keys\r\n"
    "[StandAnim]\r\nresource=stand.tga\r\nframes=4\r\nwaitcount=1\r\nbackanim=1\r\n"
    "pistol_points=12:20,3:4,5:6,7:8\r\nshotgun_points=11:12,13:14,15:16,17:18\r\n"
    "[WalkAnim]\r\nresource=walk.tga\r\nmask=walkmask.tga\r\nframes=8\r\nwaitcount=7\r\n"
    "pistol_points=0:0,1:1,2:2,3:3,4:4,5:5,6:6,7:7\r\n";

class WindowPoints : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    Start();
    Write("keys.txt", kModel);
    Open("keys.txt");
  }
  Selection At() const {
    return {Form->Preview().CurrentAnimation, Form->Preview().CurrentWeapon, Form->Preview().CurrentFrame};
  }
  TPoint& Point(int animation, int weapon, int frame) {
    return Form->Model().Animations[animation].Points[weapon][frame];
  }
};

TEST_F(WindowPoints, DraggingAtZoomTwoMovesThePointByTheMouseInCanvasPixels) {
  TForm1& f = *Form;
  f.RenderPanel().seZoom->SetValue(2);
  QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  ASSERT_TRUE(f.PointPanel().sbWeapPick->Down());
  // Point (12, 20), grip offset (10, 12): pressed at (20, 30), moved to (27, 40).
  Drag({20, 30}, {27, 40});
  EXPECT_EQ(Point(0, 0, 0), (TPoint{15, 25}));
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 15);
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 25);
  EXPECT_FALSE(f.Dragging());
  EXPECT_FALSE(f.PointPanel().Image->OnMouseMove);  // moves change nothing outside a drag
  Mouse(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{15, 25}));

  // With the pick button up, a drag changes nothing.
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  Drag({20, 30}, {50, 50});
  EXPECT_EQ(Point(0, 0, 0), (TPoint{15, 25}));
}

TEST_F(WindowPoints, ASecondButtonNeitherRestartsTheDragNorMovesItsAnchor) {
  TForm1& f = *Form;
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, {30, 30}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Mouse(QEvent::MouseMove, {13, 14}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{15, 24}));  // from (12, 20) by (3, 4)
  Mouse(QEvent::MouseButtonRelease, {13, 14}, Qt::RightButton, Qt::LeftButton);
  EXPECT_FALSE(f.Dragging());  // any button's release ends it
}

TEST_F(WindowPoints, ArrowsNudgeOnePixelWithNoLimitWhatTheEditsShow) {
  TForm1& f = *Form;
  Point(0, 0, 0) = {63, 0};
  f.cbWeaponsChange();
  Key(Qt::Key_Right);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{64, 0}));
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 63);  // the edit shows 0..63; the point keeps 64
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  Key(Qt::Key_Left);
  Key(Qt::Key_Down);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{63, -1}));
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), -1);
}

TEST_F(WindowPoints, PageKeysWalkFramesWeaponsAndAnimationsAndSayWhereItEnds) {
  TForm1& f = *Form;
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{QString::fromUtf8("Дальше некуда! Самое начало!")}));
  EXPECT_EQ(At(), (Selection{0, 0, 0}));
  for (int i = 0; i < 3; ++i) Key(Qt::Key_PageDown);
  EXPECT_EQ(At(), (Selection{0, 0, 3}));
  EXPECT_EQ(f.Strip().seFrame->text(), "3");
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 7);
  Key(Qt::Key_PageDown);  // last frame: next weapon, frame 0
  EXPECT_EQ(At(), (Selection{0, 1, 0}));
  EXPECT_EQ(f.Strip().cbWeapons->ItemIndex(), 1);
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 11);
  for (int i = 0; i < 8; ++i) Key(Qt::Key_PageDown);  // through the rifle: on to Walk
  EXPECT_EQ(At(), (Selection{1, 0, 0}));
  EXPECT_EQ(f.Strip().cbAnimations->ItemIndex(), 1);
  Key(Qt::Key_PageUp);  // back: Stand, last weapon, last frame
  EXPECT_EQ(At(), (Selection{0, 2, 3}));
  Key(Qt::Key_End);
  EXPECT_EQ(At(), (Selection{0, 0, 3}));  // the last weapon wraps to the first, same frame
  Key(Qt::Key_Delete);
  Key(Qt::Key_End);
  Key(Qt::Key_End);
  for (int i = 0; i < 4; ++i) Key(Qt::Key_PageDown);
  EXPECT_EQ(At(), (Selection{1, 2, 7}));
  Dialogs.Messages.clear();
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{QString::fromUtf8("Дальше некуда! Конец!")}));
  EXPECT_EQ(At(), (Selection{1, 2, 7}));
}

TEST_F(WindowPoints, AnimationKeysKeepTheFrameWhereItFitsAndShowTheNewAnimationsProperties) {
  TForm1& f = *Form;
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);  // playback goes on across the walk
  f.Strip().cbAnimations->SetItemIndex(1);
  f.Preview().CurrentAnimation = 1;
  f.Preview().CurrentFrame = 5;
  Key(Qt::Key_Delete);  // Walk (last) -> Stand (first): 4 frames do not hold frame 5
  EXPECT_EQ(At(), (Selection{0, 0, 0}));
  EXPECT_TRUE(f.RenderPanel().Timer->isActive());
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), "stand.tga");
  EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), "4");
  EXPECT_TRUE(f.AnimationPanel().cbBackAnim->Checked());
  f.Preview().CurrentFrame = 3;
  Key(Qt::Key_Insert);  // Stand (first) -> Walk (last): 8 frames hold frame 3
  EXPECT_EQ(At(), (Selection{1, 0, 3}));
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), "walk.tga");
  EXPECT_EQ(f.AnimationPanel().edAnimMask->Text(), "walkmask.tga");
  EXPECT_EQ(f.AnimationPanel().seAnimDelay->Value(), 7);
  EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), QString::fromUtf8("= 116 мс."));
  EXPECT_FALSE(f.AnimationPanel().cbBackAnim->Checked());
  // Leaving a property edit now writes Walk's own values back into Walk, not Stand's.
  f.AnimationPanel().edAnimFileExit();
  EXPECT_EQ(f.Model().Animations[1].Resource, "walk.tga");
  EXPECT_EQ(f.Model().Animations[0].BackAnim, 1);
}

TEST_F(WindowPoints, HomeWrapsToTheLastWeaponInEveryAnimation) {
  Key(Qt::Key_Delete);  // Walk
  Key(Qt::Key_Home);
  EXPECT_EQ(At(), (Selection{1, 2, 0}));
  Key(Qt::Key_Home);
  EXPECT_EQ(At(), (Selection{1, 1, 0}));
}

TEST_F(WindowPoints, RGivesTheMaskANewRandomPlayerColourAtOnce) {
  TForm1& f = *Form;
  std::set<TColor> seen;
  for (int i = 0; i < 5; ++i) {
    Key(Qt::Key_R);
    seen.insert(f.RenderPanel().shaPlayer->BrushColour());
  }
  EXPECT_GT(seen.size(), 1u);
  // Random colours are drawn blue first; each component spans the byte.
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(WindowPoints, TypingIntoAnEditNeverReachesTheWindowsKeys) {
  TForm1& f = *Form;
  f.ModelPanel().edMName->setFocus();
  QTest::keyClick(f.ModelPanel().edMName, Qt::Key_PageDown);
  QTest::keyClick(f.ModelPanel().edMName, Qt::Key_Right);
  QTest::keyClick(f.ModelPanel().edMName, Qt::Key_R);
  EXPECT_EQ(At(), (Selection{0, 0, 0}));
  EXPECT_EQ(Point(0, 0, 0), (TPoint{12, 20}));
  // A click on the preview hands the keyboard to the window.
  QTest::mouseClick(f.PointPanel().Image, Qt::LeftButton, {}, {5, 5});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(At(), (Selection{0, 0, 1}));
}

TEST_F(WindowPoints, StartingPlaybackGivesTheFocusToNoOtherControl) {
  TForm1& f = *Form;
  f.AnimationPanel().seAnimDelay->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), f.AnimationPanel().seAnimDelay);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == nullptr || focus == &f) << focus->objectName().toStdString();
  // Typing now reaches no edit: the key goes to the window, which steps the frame.
  QTest::keyClick(&f, Qt::Key_A);
  EXPECT_EQ(f.GibsPanel().edGibsFile->Text(), "N/A");
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// The flag's pick button chooses the flag tool: the flag shows, the mouse drags it and the arrows
// nudge it, each drag one step and a run of nudges one more; the grip pick puts it back up.
TEST_F(WindowPoints, TheFlagPickDragsAndNudgesTheFlagPointShownOnThePreview) {
  TForm1& f = *Form;
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = f.PreviewCanvas().ScanLine(y) + x * 3;
    return std::array<int, 3>{p[2], p[1], p[0]};
  };
  f.Model().FlagPoint = {30, 40};
  f.ModelPanel().Refresh();
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  QTest::mouseClick(f.ModelPanel().sbFlagPick, Qt::LeftButton);
  ASSERT_TRUE(f.ModelPanel().sbFlagPick->Down());
  EXPECT_FALSE(f.PointPanel().sbWeapPick->Down());                // one pick at a time
  EXPECT_EQ(pixel(30, 38), (std::array<int, 3>{255, 255, 255}));  // the pole stands on the point

  Drag({31, 41}, {36, 44});  // grabbed beside the point, moved by (5, 3)
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{35, 43}));
  EXPECT_EQ(f.ModelPanel().seMFlagX->Value(), 35);
  EXPECT_EQ(f.ModelPanel().seMFlagY->Value(), 43);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{12, 20}));  // the grip point stays
  EXPECT_EQ(pixel(35, 41), (std::array<int, 3>{255, 255, 255}));
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Up);
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{37, 42}));
  EXPECT_EQ(f.ModelPanel().seMFlagX->Value(), 37);
  EXPECT_EQ(Point(0, 0, 0), (TPoint{12, 20}));
  EXPECT_EQ(f.History().count(), 2);  // the drag, and the nudges merged
  f.acUndoClick();
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{35, 43}));
  f.acUndoClick();
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{30, 40}));
  EXPECT_EQ(f.ModelPanel().seMFlagX->Value(), 30);

  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  EXPECT_FALSE(f.ModelPanel().sbFlagPick->Down());
  EXPECT_NE(pixel(30, 38), (std::array<int, 3>{255, 255, 255}));  // the flag no longer shows
  Key(Qt::Key_Right);
  EXPECT_EQ(f.Model().FlagPoint, (TPoint{30, 40}));
  EXPECT_EQ(Point(0, 0, 0), (TPoint{13, 20}));
}

TEST_F(WindowPoints, CtrlLShowsTheOnionSkinOnTheScreenOnly) {
  TForm1& f = *Form;
  Key(Qt::Key_PageDown);  // frame 1 of Stand: the path runs through frame 0's point (12, 20)
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = f.PreviewCanvas().ScanLine(y) + x * 3;
    return std::array<int, 3>{p[2], p[1], p[0]};
  };
  const auto before = pixel(12, 20);
  Shortcut(Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(f.Menu().acOnionSkin->isChecked());
  EXPECT_EQ(pixel(12, 20), (std::array<int, 3>{255, 160, 0}));
  Shortcut(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(pixel(12, 20), before);
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST_F(WindowPoints, PointToolsEachMakeOneStepOfTheHistory) {
  TForm1& f = *Form;
  auto points = [&](int weapon) { return f.Model().Animations[0].Points[static_cast<std::size_t>(weapon)]; };
  const auto pistol = points(0);  // 12:20, 3:4, 5:6, 7:8
  const int steps = f.History().count();

  Shortcut(Qt::Key_D, Qt::ControlModifier);  // frame 0's point onto frame 1, and frame 1 is shown
  EXPECT_EQ(points(0), (std::vector<TPoint>{{12, 20}, {12, 20}, {5, 6}, {7, 8}}));
  EXPECT_EQ(f.Preview().CurrentFrame, 1);
  EXPECT_EQ(f.History().count(), steps + 1);

  Shortcut(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);  // on every frame
  EXPECT_EQ(points(0), std::vector<TPoint>(4, TPoint{12, 20}));

  Dialogs.Offsets.push_back(ui::IDialogs::PointOffset{3, -2, -1});
  Shortcut(Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(points(0), std::vector<TPoint>(4, TPoint{15, 18}));

  // The shotgun's points, moved by (1, 1), for the pistol.
  Dialogs.Offsets.push_back(ui::IDialogs::PointOffset{1, 1, 1});
  Shortcut(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(points(0), (std::vector<TPoint>{{12, 13}, {14, 15}, {16, 17}, {18, 19}}));
  EXPECT_EQ(f.History().count(), steps + 4);
  Shortcut(Qt::Key_M, Qt::ControlModifier);  // cancelled: no step
  EXPECT_EQ(f.History().count(), steps + 4);

  for (int i = 0; i < 4; ++i) Shortcut(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(points(0), pistol);
  EXPECT_EQ(points(1), (std::vector<TPoint>{{11, 12}, {13, 14}, {15, 16}, {17, 18}}));
  Shortcut(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(points(0), (std::vector<TPoint>{{12, 20}, {12, 20}, {5, 6}, {7, 8}}));
}

}  // namespace
}  // namespace vesmer
