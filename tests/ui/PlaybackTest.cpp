// Frame stepping on its own, then playback, frames and points through the window's controls.
#include <gtest/gtest.h>

#include <QTimer>

#include "preview/Playback.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

// Runs PlaybackTick on a fresh PreviewState and records CurrentFrame after the ticks that return
// true. Ticks that merely wait add no entry, so the result can be shorter than ticks: 9 ticks with
// waitCount 3 give three frames. The casts narrow the arguments to the widths of the animation's
// fields, so frames and backAnim must fit 8 bits and waitCount 16.
std::vector<int> FramesShown(int frames, int backAnim, int waitCount, int ticks) {
  TModelAnimation a;
  a.Frames = static_cast<std::uint8_t>(frames);
  a.BackAnim = static_cast<std::uint8_t>(backAnim);
  a.WaitCount = static_cast<std::uint16_t>(waitCount);
  PreviewState s;
  std::vector<int> shown;
  for (int i = 0; i < ticks; ++i)
    if (PlaybackTick(s, a)) shown.push_back(s.CurrentFrame);
  return shown;
}

// The expected lists start with the frame after the first step, not with the starting frame 0.
// With 4 frames back and forth, the third tick reaches 3, the fourth turns round and shows 3
// again, and the eighth does the same at 0.
TEST(Playback, StepsInTheAnimationsOrder) {
  struct Case {
    const char* what;
    int frames, backAnim, waitCount, ticks;
    std::vector<int> expected;
  } cases[] = {
      {"forward and back, each end shown twice", 4, 1, 1, 9, {1, 2, 3, 3, 2, 1, 0, 0, 1}},
      {"forward only", 4, 0, 1, 5, {1, 2, 3, 0, 1}},
      {"BackAnim 2 plays forward only", 4, 2, 1, 5, {1, 2, 3, 0, 1}},
      {"one frame stays 0 forward", 1, 0, 1, 3, {0, 0, 0}},
      {"one frame stays 0 back and forth", 1, 1, 1, 4, {0, 0, 0, 0}},
      {"every third tick", 4, 0, 3, 9, {1, 2, 3}},
      {"a delay of 0 counts as 1", 3, 0, 0, 4, {1, 2, 0, 1}},
      {"0 frames count as one frame", 0, 0, 1, 3, {0, 0, 0}},
      {"0 frames back and forth", 0, 1, 1, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(FramesShown(c.frames, c.backAnim, c.waitCount, c.ticks), c.expected) << c.what;
}

TEST(Playback, DelayAbove255StepsWhenTheTickCountWraps) {
  const auto shown = FramesShown(4, 0, 300, 600);
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));  // at ticks 256 and 512
}

// A frame index can outlive the sheet it belonged to. Frame 9 of a 4-frame animation counts as
// past the end: playing forward it wraps to 0, and back and forth it lands on the last frame, 3,
// with the direction turned. WaitCount 1 makes a single tick enough for a step.
TEST(Playback, FrameLeftBeyondAShorterSheetEndsThePass) {
  TModelAnimation a;
  a.Frames = 4;
  a.WaitCount = 1;
  PreviewState s;
  s.CurrentFrame = 9;
  ASSERT_TRUE(PlaybackTick(s, a));
  EXPECT_EQ(s.CurrentFrame, 0);
  a.BackAnim = 1;
  s.CurrentFrame = 9;
  PlaybackTick(s, a);
  EXPECT_EQ(s.CurrentFrame, 3);
  EXPECT_TRUE(s.PlayingBackward);
}

// The label beside the delay shows what is typed before the edit clamps it: any 32-bit number.
TEST(Playback, DelayInMillisecondsOfAnyTypedValue) {
  // Sixty ticks make 1000 ms and the fraction is dropped towards zero: 7 ticks are 116.67 ms,
  // shown as 116, and the negative extreme ends in 133.33, shown as 133. Both extremes give
  // results beyond 32 bits, hence the 64-bit pairs.
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 0}, {1, 16}, {7, 116}, {60, 1000}, {INT32_MAX, 35791394116}, {INT32_MIN, -35791394133}};
  for (auto [ticks, ms] : cases) EXPECT_EQ(DelayMilliseconds(ticks), ms) << ticks;
}

TEST(Playback, ClampFrameAndCurrentPointStayInside) {
  TModelAnimation a;
  a.Frames = 8;
  EXPECT_EQ(ClampFrame(99, a), 7);
  EXPECT_EQ(ClampFrame(-3, a), 0);
  a.Frames = 0;
  EXPECT_EQ(ClampFrame(5, a), 0);

  // Points is indexed by weapon, then by frame: here one weapon with two frames. Frame 1 yields
  // 3:4, while frame 2 or weapon 1 is one past the end and must yield null instead of reading
  // outside the vectors.
  TModel m;
  m.Animations.resize(1);
  m.Animations[0].Points = {{{1, 2}, {3, 4}}};
  PreviewState s;
  EXPECT_EQ(CurrentPoint(m, s), nullptr);  // nothing selected
  s.CurrentAnimation = 0;
  s.CurrentWeapon = 0;
  s.CurrentFrame = 1;
  ASSERT_NE(CurrentPoint(m, s), nullptr);
  EXPECT_EQ(*CurrentPoint(m, s), (TPoint{3, 4}));
  s.CurrentFrame = 2;
  EXPECT_EQ(CurrentPoint(m, s), nullptr);
  s.CurrentFrame = 0;
  s.CurrentWeapon = 1;
  EXPECT_EQ(CurrentPoint(m, s), nullptr);
}

// --- through the window ---

using testing::WindowFixture;

// A model with a 4-frame Stand animation (back and forth) whose pistol points differ per frame.
const char* kFourFrames =
    "[Model]\r\nname=Four\r\n[StandAnim]\r\nframes=4\r\nwaitcount=1\r\nbackanim=1\r\n"
    "pistol_points=1:2,3:4,5:6,7:8\r\nshotgun_points=11:12,13:14,15:16,17:18\r\n"
    "[WalkAnim]\r\nframes=8\r\nwaitcount=2\r\npistol_points=0:0,1:1,2:2,3:3,4:4,5:5,6:6,7:7\r\n";

class WindowPlayback : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    Start();
    Write("four.txt", kFourFrames);
    Open("four.txt");
  }
  // Replaces the box's text through real key events, so the change handlers also run on what
  // stands there in between: an empty box after the Backspace, then 7 on the way to 70.
  void Type(TSpinEdit* spin, const QString& text) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, text);
  }
};

TEST_F(WindowPlayback, PlaysStopsAndResumesWhereItStopped) {
  TForm1& f = *Form;
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  EXPECT_TRUE(f.RenderPanel().Timer->isActive());
  EXPECT_EQ(f.RenderPanel().Timer->interval(), 16);
  EXPECT_EQ(f.RenderPanel().Timer->timerType(), Qt::PreciseTimer);
  for (QWidget* w : std::initializer_list<QWidget*>{f.Strip().seFrame, f.PointPanel().seWeapX, f.PointPanel().seWeapY,
                                                    f.AnimationPanel().seAnimDelay, f.AnimationPanel().cbBackAnim,
                                                    f.PointPanel().sbWeapPick, f.AnimationPanel().edAnimFile,
                                                    f.AnimationPanel().edAnimMask})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The animation list stays usable during playback, because choosing another animation is itself
  // a way to stop it.
  EXPECT_TRUE(f.Strip().cbAnimations->isEnabled());

  // The timer's handler is called directly, so the steps do not depend on elapsed time. With
  // waitcount=1 each call moves one step, and the fifth is already on the way back.
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    f.RenderPanel().TimerTimer();
    shown.push_back(f.Strip().seFrame->Value());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 2}));
  EXPECT_TRUE(f.Preview().PlayingBackward);

  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  EXPECT_TRUE(f.Strip().seFrame->isEnabled());
  // The point edits show the frame now shown (frame 2: 5:6), so editing them edits what is seen.
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 5);
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 6);

  // Stopping must keep both the frame and the direction: from frame 2 going backward the next is
  // 1, whereas a direction reset to forward would give 3.
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  f.RenderPanel().TimerTimer();
  EXPECT_EQ(f.Preview().CurrentFrame, 1);  // same direction, from where it stopped
}

TEST_F(WindowPlayback, SelectingAnotherAnimationStopsAndGoesToFrameZero) {
  TForm1& f = *Form;
  Type(f.Strip().seFrame, "3");
  EXPECT_EQ(f.Preview().CurrentFrame, 3);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  f.Strip().cbAnimations->SetItemIndex(1);
  f.cbAnimationsChange();
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  EXPECT_EQ(f.Strip().seFrame->text(), "0");  // the box shows the frame shown
  // Walk has waitcount=2, which is 33.3 ms and reads as 33. Its section has no backanim key, so
  // the box must lose the tick that Stand gave it.
  EXPECT_EQ(f.AnimationPanel().seAnimDelay->Value(), 2);
  EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), QString::fromUtf8("= 33 мс."));
  EXPECT_FALSE(f.AnimationPanel().cbBackAnim->Checked());
  EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), "8");
}

TEST_F(WindowPlayback, TypedFramesAreClampedIntoTheAnimation) {
  TForm1& f = *Form;
  f.Strip().cbAnimations->SetItemIndex(1);  // Walk, 8 frames
  f.cbAnimationsChange();
  Type(f.Strip().seFrame, "99");
  EXPECT_EQ(f.Preview().CurrentFrame, 7);
  EXPECT_EQ(f.Strip().seFrame->text(), "7");
  // Walk's pistol points equal their frame numbers, so X 7 shows that the point edits followed the
  // clamped frame and not the typed 99.
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 7);
  Type(f.Strip().seFrame, "-3");
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  EXPECT_EQ(f.Strip().seFrame->text(), "0");
}

TEST_F(WindowPlayback, PointEditsFollowTheWeaponAndWriteTheShownPoint) {
  TForm1& f = *Form;
  Type(f.Strip().seFrame, "2");
  f.Strip().cbWeapons->SetItemIndex(1);
  f.cbWeaponsChange();
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 15);
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 16);
  Type(f.PointPanel().seWeapY, "-40");
  // Points[1][2] is the shotgun's frame 2, loaded as 15:16. Typing Y must leave X at 15.
  EXPECT_EQ(f.Model().Animations[0].Points[1][2], (TPoint{15, -40}));
  Type(f.PointPanel().seWeapX, "70");  // unclamped while typing
  EXPECT_EQ(f.Model().Animations[0].Points[1][2].X, 70);
  EXPECT_EQ(f.Model().Animations[0].Points[0][2], (TPoint{5, 6}));  // other weapon untouched
}

TEST_F(WindowPlayback, ZoomSizesTheImageAndItsBox) {
  TForm1& f = *Form;
  EXPECT_EQ(f.PointPanel().Image->size(), QSize(64, 64));
  // The box is 4 pixels larger than the image in each direction: 64 gives 68, and 128 at factor 2
  // gives 132.
  EXPECT_EQ(f.PointPanel().ScrollBox2->size(), QSize(68, 68));
  Type(f.RenderPanel().seZoom, "2");
  EXPECT_EQ(f.Preview().ZoomFactor, 1);  // zoom is off: nothing changes yet
  EXPECT_EQ(f.PointPanel().Image->size(), QSize(64, 64));
  QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  EXPECT_EQ(f.Preview().ZoomFactor, 2);
  EXPECT_EQ(f.PointPanel().Image->size(), QSize(128, 128));
  EXPECT_EQ(f.PointPanel().ScrollBox2->size(), QSize(132, 132));  // within the test screen's height
  EXPECT_GE(f.PointPanel().pSprite->height(), 45 + 132);
  // A typed 0 would make the factor a divisor of 0: it stays within the spin edit's range.
  Type(f.RenderPanel().seZoom, "0");
  EXPECT_EQ(f.Preview().ZoomFactor, 1);
  QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  EXPECT_EQ(f.Preview().ZoomFactor, 1);
  EXPECT_EQ(f.PointPanel().ScrollBox2->size(), QSize(68, 68));
}

// The zoom, switched on and at another factor, is what the next run starts with; the first run
// keeps the design's (off, factor 2).
TEST_F(WindowPlayback, TheZoomIsKeptForTheNextRun) {
  TForm1& f = *Form;
  EXPECT_FALSE(f.RenderPanel().sbZoom->Down());
  EXPECT_EQ(f.RenderPanel().seZoom->Value(), 2);
  Type(f.RenderPanel().seZoom, "3");
  QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  ASSERT_EQ(f.Preview().ZoomFactor, 3);
  // A second window on the same ini file plays the next run. The first one still exists, so the
  // zoom must already be stored by now and not wait for the window to close. Dialogs and Progress
  // belong to the fixture and outlive this local window.
  TForm1 next(QPath("vesmer.ini"), &Dialogs);
  next.SetProgressWindow(&Progress);
  next.FormCreate();
  EXPECT_TRUE(next.RenderPanel().sbZoom->Down());
  EXPECT_EQ(next.RenderPanel().seZoom->Value(), 3);
  EXPECT_EQ(next.Preview().ZoomFactor, 3);
}

TEST_F(WindowPlayback, UnclippedWeaponGrowsThePreviewAndClipCutsItBack) {
  TForm1& f = *Form;
  // A 40-column sprite for pistol in the Stand suffix; grip (10, 12); point X 60 draws it at X 50.
  Write("Weapons/pistol.tga", testing::SolidTGA(40, 8, 0, 255, 0));
  // SetUp has already started the window by the time the file is written, so the sprite is loaded
  // into the catalogue by hand.
  ASSERT_TRUE(f.Catalogue().WeaponKinds[0].Sprites[0].LoadFromFile(Path("Weapons/pistol.tga")));
  Type(f.PointPanel().seWeapX, "60");
  f.RenderPanel().cbClip->SetChecked(false);
  f.RedrawPreview();
  // Drawn at 60 - 10 = 50 and 40 columns wide, the sprite ends at column 90, past the 64 of the
  // plain frame. The scroll box adds its 4 pixels and is 94.
  EXPECT_EQ(f.PreviewCanvas().Width(), 90);
  EXPECT_EQ(f.PointPanel().Image->width(), 90);
  EXPECT_EQ(f.PointPanel().ScrollBox2->width(), 94);
  f.RenderPanel().cbClip->SetChecked(true);
  f.RedrawPreview();
  EXPECT_EQ(f.PointPanel().Image->size(), QSize(64, 64));
}

// The catalogue lists an animation but no weapons, so CurrentWeapon stays -1 and must never be
// used as an index into Points. Ticks and edits then have no point to show or write, and the frame
// stays 0 even when 1 is set.
TEST(WindowPlaybackEdge, TicksAndEditsWithoutAWeaponDoNothing) {
  WindowFixture w;
  TForm1& f = w.Start("[General]\r\nAnimations=1\r\n[Animations]\r\nA1ID=Stand\r\nA1Name=Stand\r\n");
  ASSERT_EQ(f.Preview().CurrentAnimation, 0);
  ASSERT_EQ(f.Preview().CurrentWeapon, -1);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) f.RenderPanel().TimerTimer();
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  f.RenderPanel().sbAnimOnOff->SetDown(false);
  f.StopPlayback();
  f.PointPanel().seWeapX->SetValue(5);
  f.Strip().seFrame->SetValue(1);
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  EXPECT_TRUE(w.Dialogs.Messages.empty());
}

}  // namespace
}  // namespace vesmer
