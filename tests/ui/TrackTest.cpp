// Grip points found by the window (following the hand, a marker picture) and the animation export.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "platform/FileIO.h"
#include "platform/Paths.h"

#include "ui/WalkingHand.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::MakeTGA;
using testing::WindowFixture;

// Walk: 8 frames; every weapon has its own points, all far from the hand.
const char* kModel =
    "[Model]\r\nname=Hand\r\n"
    "[StandAnim]\r\nresource=stand.tga\r\nframes=1\r\nwaitcount=1\r\n"
    "[WalkAnim]\r\nresource=walk.tga\r\nframes=8\r\nwaitcount=3\r\nbackanim=1\r\n"
    "pistol_points=20:30,1:1,1:1,1:1,1:1,1:1,1:1,1:1\r\n"
    "shotgun_points=2:2,2:2,2:2,2:2,2:2,2:2,2:2,2:2\r\n"
    "rifle_points=3:3,3:3,3:3,3:3,3:3,3:3,3:3,3:3\r\n";

using testing::Hand;
using testing::kHidden;
using testing::WalkSheet;

class WindowTrack : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    // A pistol sprite, so that a far grip point grows an unclipped frame.
    std::filesystem::create_directories(Path("Weapons"));
    Write("Weapons/pistol.tga", testing::SolidTGA(8, 4, 90, 90, 90));
    Start();
    Write("walk.tga", WalkSheet());
    Write("hand.txt", kModel);
    Open("hand.txt");
    Form->Menu().acTrackAllWeapons->setChecked(false);
    Form->Strip().cbAnimations->SetItemIndex(1);
    Form->cbAnimationsChange();
  }
  std::vector<TPoint>& Points(int weapon) { return Form->Model().Animations[1].Points[weapon]; }
};

TEST_F(WindowTrack, FollowingTheHandSetsTheFramesUpToWhereItHidesAsOneStep) {
  TForm1& f = *Form;
  const auto before = f.Model().Animations[1].Points;
  Shortcut(Qt::Key_T, Qt::ControlModifier);
  for (int frame = 0; frame < kHidden; ++frame) EXPECT_EQ(Points(0)[frame], Hand(frame)) << "frame " << frame;
  for (int frame = kHidden; frame < 8; ++frame) EXPECT_EQ(Points(0)[frame], (TPoint{1, 1})) << "frame " << frame;
  EXPECT_EQ(Points(1), before[1]);  // the other weapons keep theirs
  // It says where it stopped and shows that frame, for the user to place the point there.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains(QString::fromUtf8("Остановлено на кадре 5")))
      << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(f.Preview().CurrentFrame, kHidden);
  EXPECT_EQ(f.Strip().seFrame->Value(), kHidden);
  EXPECT_TRUE(f.Modified());
  // The frame strip marks where it stopped, and the frames after it, whose points equal the one
  // before (placed by nobody).
  const TFrameStrip& strip = *f.FramesPanel().FrameStrip1;
  ASSERT_EQ(strip.Count(), 8);
  EXPECT_EQ(strip.Current(), kHidden);
  for (int frame = 0; frame < 8; ++frame)
    EXPECT_EQ(strip.MarkOf(frame), frame == kHidden  ? TFrameStrip::Mark::Stopped
                                   : frame > kHidden ? TFrameStrip::Mark::Unplaced
                                                     : TFrameStrip::Mark::None)
        << "frame " << frame;

  f.acUndoClick();
  EXPECT_EQ(f.Model().Animations[1].Points, before);
  f.acRedoClick();
  EXPECT_EQ(Points(0)[4], Hand(4));

  // From a point with nothing around it: said in the interface's words, nothing changed.
  const int steps = f.History().count();
  f.Strip().seFrame->SetValue(6);
  f.seFrameChange();
  f.acFollowHandClick(false);
  EXPECT_EQ(f.History().count(), steps);
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages[1].contains(QString::fromUtf8("Вокруг точки 1:1 кадра 6 нет ничего")))
      << Dialogs.Messages[1].toStdString();
}

TEST_F(WindowTrack, EveryFrameAndEveryWeaponTogetherAreOneStepToo) {
  TForm1& f = *Form;
  const auto before = f.Model().Animations[1].Points;
  // From frame 7, where the hand shows again, back to the frame after the hidden one.
  for (std::vector<TPoint>& list : f.Model().Animations[1].Points) list[7] = Hand(7);
  f.Strip().seFrame->SetValue(7);
  f.seFrameChange();
  f.Menu().acTrackAllWeapons->setChecked(true);
  Shortcut(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  for (int weapon = 0; weapon < 3; ++weapon) {
    EXPECT_EQ(Points(weapon)[6], Hand(6)) << "weapon " << weapon;
    EXPECT_EQ(Points(weapon)[kHidden], before[weapon][kHidden]) << "weapon " << weapon;
    EXPECT_EQ(Points(weapon)[0], before[weapon][0]) << "weapon " << weapon;
  }
  EXPECT_EQ(f.Preview().CurrentFrame, kHidden);
  f.acUndoClick();
  EXPECT_EQ(Points(2)[6], before[2][6]);
}

TEST_F(WindowTrack, TheSettingsDialogChangesTheSearchAndIsRemembered) {
  TForm1& f = *Form;
  TrackSettings narrow;
  narrow.Radius = 1;  // the hand moves 2 pixels a frame: lost at once
  Dialogs.TrackAnswers = {std::nullopt, narrow};
  f.acTrackSettingsClick();  // cancelled: nothing changes
  EXPECT_EQ(f.TrackOptions().Radius, TrackSettings{}.Radius);
  f.acTrackSettingsClick();
  EXPECT_EQ(Dialogs.TrackOffered.back().Radius, TrackSettings{}.Radius);
  Shortcut(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(f.Preview().CurrentFrame, 1);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains(QString::fromUtf8("Остановлено на кадре 1")))
      << Dialogs.Messages[0].toStdString();

  // A window opened later starts with them.
  Form.reset();
  Start();
  EXPECT_EQ(Form->TrackOptions().Radius, 1);
  EXPECT_EQ(Form->TrackOptions().Patch, TrackSettings{}.Patch);
  Dialogs.TrackAnswers = {TrackSettings{}};
  Form->acTrackSettingsClick();  // back to the defaults for the other cases
}

TEST_F(WindowTrack, AMarkerPictureSetsTheMarkedFramesAndListsTheOthers) {
  TForm1& f = *Form;
  // A marker in frames 0, 2 and 3 (a 3 x 3 blob in frame 3); clear elsewhere.
  Write("marker.tga", MakeTGA(8 * 64, 64, [](int x, int y) -> std::array<unsigned char, 4> {
          const int frame = x / 64, fx = x % 64;
          const bool on = (frame == 0 && fx == 5 && y == 6) || (frame == 2 && fx == 40 && y == 41) ||
                          (frame == 3 && fx >= 9 && fx <= 11 && y >= 19 && y <= 21);
          return {255, 255, 255, static_cast<unsigned char>(on ? 255 : 0)};
        }));
  Dialogs.Files.push_back(QPath("marker.tga"));
  Shortcut(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.Offered.back(), QPath("walk_marker.tga"));  // beside the model, named for the sheet
  EXPECT_EQ(Points(0)[0], (TPoint{5, 6}));
  EXPECT_EQ(Points(0)[1], (TPoint{1, 1}));
  EXPECT_EQ(Points(0)[2], (TPoint{40, 41}));
  EXPECT_EQ(Points(0)[3], (TPoint{10, 20}));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains(QString::fromUtf8("1, 4–7"))) << Dialogs.Messages[0].toStdString();
  f.acUndoClick();
  EXPECT_EQ(Points(0)[0], (TPoint{20, 30}));

  // A marker of another size is refused and changes nothing.
  Write("small.tga", testing::SolidTGA(64, 64, 255, 255, 255, 0));
  Dialogs.Files.push_back(QPath("small.tga"));
  const auto before = f.Model().Animations[1].Points;
  const int steps = f.History().count();
  f.acMarkerPointsClick();
  EXPECT_EQ(f.Model().Animations[1].Points, before);
  EXPECT_EQ(f.History().count(), steps);
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages[1].contains("512")) << Dialogs.Messages[1].toStdString();
}

TEST_F(WindowTrack, ExportWritesTheShownAnimationAsGifOrPngAndRefusesOtherNames) {
  TForm1& f = *Form;
  Dialogs.Files.push_back(QPath("walk.gif"));
  Shortcut(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(testing::ReadFile(Path("walk.gif")).substr(0, 6), "GIF89a");
  // Offered: the animation's ID beside the model.
  EXPECT_EQ(Dialogs.Offered.back(), QPath("walk.gif"));

  Dialogs.Files.push_back(QPath("walk.png"));
  f.acExportClick();
  const std::string png = testing::ReadFile(Path("walk.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The strip holds the 8 frames side by side: 512 x 64 (big-endian width and height of IHDR).
  EXPECT_EQ(static_cast<unsigned char>(png[18]), 2);
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 0);
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 64);

  Dialogs.Files.push_back(QPath("walk.jpg"));
  f.acExportClick();
  EXPECT_EQ(Dialogs.Offered.back(), QPath("walk.png"));  // the kind exported last
  EXPECT_FALSE(FileExists(Path("walk.jpg")));
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_TRUE(Dialogs.Messages.back().contains(".gif"));
  // A place that cannot be written: said, nothing left behind.
  Dialogs.Files.push_back(QPath("no-such-folder/walk.gif"));
  Shortcut(Qt::Key_E, Qt::ControlModifier);
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_TRUE(Dialogs.Messages.back().contains("Unable to write to")) << Dialogs.Messages.back().toStdString();
  // Past the bounds (a far point, unclipped, at zoom 16): said in the interface's words.
  Points(0)[1] = {100000, 20};
  f.RenderPanel().cbClip->SetChecked(false);
  f.RenderPanel().seZoom->SetValue(16);
  if (!f.RenderPanel().sbZoom->Down()) QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
  Dialogs.Files.push_back(QPath("huge.gif"));
  f.acExportClick();
  EXPECT_FALSE(FileExists(Path("huge.gif")));
  EXPECT_TRUE(Dialogs.Messages.back().contains(QString::fromUtf8("слишком велика")))
      << Dialogs.Messages.back().toStdString();
  Points(0)[1] = {1, 1};
  EXPECT_FALSE(f.Modified());  // exporting is no edit
}

}  // namespace
}  // namespace vesmer
