// The frame strip: a thumbnail of every frame as the preview shows it, the shown one framed, a click
// showing that frame, and a point change recomposing one thumbnail only.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

// Stand: 4 frames of four colours; frames 1 and 3 keep the point of the frame before.
const char* kModel =
    "[Model]\r\nname=Strip\r\n"
    "[StandAnim]\r\nresource=stand.tga\r\nmask=N/A\r\nframes=4\r\nwaitcount=1\r\n"
    "pistol_points=12:20,12:20,30:30,30:30\r\n";

class WindowFrames : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Path("Weapons"));
    Write("Weapons/pistol.tga", testing::SolidTGA(8, 4, 90, 90, 90));
    Start();
    Write("stand.tga", testing::MakeTGA(4 * 64, 64, [](int x, int y) -> std::array<unsigned char, 4> {
            const int f = x / 64;
            // Each frame a stripe of its own below the clear top rows, where the weapon shows.
            if ((x % 64) / 16 != f || y < 16) return {0, 0, 0, 0};
            return {static_cast<unsigned char>(60 * f), static_cast<unsigned char>(200 - 40 * f), 90, 255};
          }));
    Write("strip.txt", kModel);
    Open("strip.txt");
  }
  // The preview's canvas as the strip holds its thumbnails.
  QImage Shown() const {
    const Canvas& c = Form->PreviewCanvas();
    return QImage(c.ScanLine(0), c.Width(), c.Height(), c.Stride(), QImage::Format_BGR888).copy();
  }
  const TFrameStrip& Strip() const { return *Form->FramesPanel().FrameStrip1; }
  void Type(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    QTest::keyClick(w, Qt::Key_Backspace);
    testing::TypeText(w, text);
  }
};

TEST_F(WindowFrames, EveryThumbnailIsThePreviewOfItsFrameAndTheShownOneIsFramed) {
  TForm1& f = *Form;
  ASSERT_EQ(Strip().Count(), 4);
  for (int frame = 0; frame < 4; ++frame) {
    f.Strip().seFrame->SetValue(frame);  // raises the frame change as typing does
    EXPECT_EQ(Strip().Current(), frame);
    EXPECT_EQ(Strip().Picture(frame), Shown()) << "frame " << frame;
  }
  EXPECT_EQ(Strip().MarkOf(0), TFrameStrip::Mark::None);
  EXPECT_EQ(Strip().MarkOf(1), TFrameStrip::Mark::Unplaced);
  EXPECT_EQ(Strip().MarkOf(2), TFrameStrip::Mark::None);
  EXPECT_EQ(Strip().MarkOf(3), TFrameStrip::Mark::Unplaced);
  // Another player colour shows in every thumbnail, as in the preview.
  f.RenderPanel().shaPlayer->SetBrushColour(RGBColour(0, 0, 255));
  f.RedrawPreview();
  EXPECT_EQ(Strip().Picture(3), Shown());
}

// The onion skin can show the next frame too (Shift+Ctrl+L); the thumbnails stay each frame alone.
TEST_F(WindowFrames, TheOnionSkinShowsTheNextFrameOnTheScreenOnly) {
  TForm1& f = *Form;
  const QImage alone = Shown();
  Shortcut(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(f.Menu().acOnionNext->isChecked());
  const QImage withNext = Shown();
  EXPECT_NE(withNext, alone);
  // Frame 1's stripe shows faintly where frame 0 draws nothing.
  EXPECT_NE(withNext.pixel(20, 40), alone.pixel(20, 40));
  EXPECT_EQ(withNext.pixel(5, 40), alone.pixel(5, 40));  // frame 0's own stripe covers it
  EXPECT_EQ(Strip().Picture(0), alone);
  f.Strip().seFrame->SetValue(3);  // the last frame has no next one
  EXPECT_EQ(Shown(), Strip().Picture(3));
  Shortcut(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  f.Strip().seFrame->SetValue(0);
  EXPECT_EQ(Shown(), alone);
}

// A long animation shows at once: the thumbnails in view are composed, the others while the window
// idles (or when scrolled to).
TEST_F(WindowFrames, ALongAnimationsThumbnailsInViewComeFirstTheRestWhileIdle) {
  TForm1& f = *Form;
  Write("long.tga", testing::SolidTGA(255 * 64, 64, 10, 120, 200));
  const long long before = f.FramesPanel().Composed();
  Type(f.AnimationPanel().edAnimFile, QPath("long.tga"));
  QTest::keyClick(f.AnimationPanel().edAnimFile, Qt::Key_Return);
  ASSERT_EQ(Strip().Count(), 255);
  EXPECT_LT(f.FramesPanel().Composed() - before, 16);  // the few in view
  EXPECT_FALSE(Strip().Picture(0).isNull());
  EXPECT_TRUE(Strip().Picture(254).isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Strip().Picture(254).isNull(); }, 5000));
  f.Strip().seFrame->SetValue(254);
  EXPECT_EQ(Strip().Picture(254), Shown());
}

TEST_F(WindowFrames, AClickShowsItsFrameAndStopsPlayback) {
  TForm1& f = *Form;
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  ASSERT_TRUE(f.RenderPanel().Timer->isActive());
  const QRect third = Strip().ThumbRect(2);
  QTest::mouseClick(f.FramesPanel().FrameStrip1, Qt::LeftButton, Qt::NoModifier, third.center());
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  EXPECT_EQ(f.Preview().CurrentFrame, 2);
  EXPECT_EQ(f.Strip().seFrame->Value(), 2);
  EXPECT_EQ(Strip().Current(), 2);
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 30);
  // The keys and playback move the frame; the strip follows.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Strip().Current(), 3);
}

TEST_F(WindowFrames, APointChangeRecomposesOneThumbnailAndItsMarks) {
  TForm1& f = *Form;
  f.Strip().seFrame->SetValue(1);
  const long long composed = f.FramesPanel().Composed();
  Key(Qt::Key_Right);  // frame 1's point moves off frame 0's
  EXPECT_EQ(f.FramesPanel().Composed(), composed + 1);
  EXPECT_EQ(Strip().Picture(1), Shown());
  EXPECT_EQ(Strip().MarkOf(1), TFrameStrip::Mark::None);
  f.acUndoClick();
  EXPECT_EQ(f.FramesPanel().Composed(), composed + 2);
  EXPECT_EQ(Strip().MarkOf(1), TFrameStrip::Mark::Unplaced);
  EXPECT_EQ(Strip().Picture(1), Shown());
  // A hidden strip composes nothing, and catches up when shown again.
  Shortcut(Qt::Key_7, Qt::ControlModifier);
  ASSERT_TRUE(f.FramesPanel().pFrames->isHidden());
  const long long hidden = f.FramesPanel().Composed();
  Key(Qt::Key_Right);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(f.FramesPanel().Composed(), hidden);
  Shortcut(Qt::Key_7, Qt::ControlModifier);
  f.RedrawPreview();
  EXPECT_EQ(Strip().Picture(2), Shown());
}

}  // namespace
}  // namespace vesmer
