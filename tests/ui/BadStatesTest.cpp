// States the window reaches from a hostile file, an odd catalogue or edits at the limits: none may
// crash it, show an exception, grow the preview without bound or stop the editing that follows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <limits>

#include "preview/Playback.h"
#include "raster/Canvas.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::SolidTGA;
using testing::WindowFixture;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Messages that are the right answer to something the tests do; anything else is a fault.
bool Expected(const QString& m) {
  return m.startsWith(QString::fromUtf8("Дальше некуда!")) || m.startsWith("Kelvrane\n\rModel Editor") ||
         m.startsWith(QString::fromUtf8("Выберите анимацию и оружие для экспорта"));
}

class BadStates : public WindowFixture {
 public:
  void Type(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    QTest::keyClick(w, Qt::Key_Backspace);
    testing::TypeText(w, text);
  }
  void Zoom(int factor) {
    Form->RenderPanel().seZoom->SetValue(factor);
    if (!Form->RenderPanel().sbZoom->Down()) QTest::mouseClick(Form->RenderPanel().sbZoom, Qt::LeftButton);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Form->RenderPanel().TimerTimer();
  }
  void Play(bool on) {
    if (Form->RenderPanel().sbAnimOnOff->Down() != on)
      QTest::mouseClick(Form->RenderPanel().sbAnimOnOff, Qt::LeftButton);
  }

  // The preview within the canvas bound and the window within the screen. canvasMayGrow: with clip
  // off the canvas follows a weapon drawn far outside the frame up to its own bound (and grows to
  // that bound even for a sprite lying wholly beyond it), so the zoomed image reaches 8 times the
  // bound. Bounding that growth is the composition's job, not the window's: only the canvas's own
  // bound is checked then.
  void ExpectBounded(const std::string& what, bool canvasMayGrow = false) {
    TForm1& f = *Form;
    EXPECT_LE(f.PreviewCanvas().Width(), Canvas::kMaxSide) << what;
    EXPECT_LE(f.PreviewCanvas().Height(), Canvas::kMaxSide) << what;
    if (!canvasMayGrow) {
      EXPECT_LE(f.PointPanel().Image->width(), Canvas::kMaxSide) << what;
      EXPECT_LE(f.PointPanel().Image->height(), Canvas::kMaxSide) << what;
    }
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect area = s->availableGeometry();
      EXPECT_TRUE(area.contains(f.frameGeometry()))
          << what << ": window " << f.frameGeometry().width() << "x" << f.frameGeometry().height() << " on a screen of "
          << area.width() << "x" << area.height();
    }
  }
  void ExpectNoFaultMessage(const std::string& what) {
    for (const QString& m : Dialogs.Messages) EXPECT_TRUE(Expected(m)) << what << ": " << m.toStdString();
    Dialogs.Messages.clear();
  }
  // Editing goes on: a typed name reaches the model, and a point the frame has takes typed values
  // and brings the preview back to one frame.
  void ExpectEditingGoesOn(const std::string& what) {
    TForm1& f = *Form;
    Play(false);
    Type(f.ModelPanel().edMName, "after");
    f.ModelPanel().edMAuthor->setFocus();
    EXPECT_EQ(f.Model().Name, "after") << what;
    if (const TPoint* p = CurrentPoint(f.Model(), f.Preview())) {
      Type(f.PointPanel().seWeapX, "5");
      Type(f.PointPanel().seWeapY, "6");
      EXPECT_EQ(*p, (TPoint{5, 6})) << what;
      const int zoom = f.RenderPanel().sbZoom->Down() ? f.Preview().ZoomFactor : 1;
      EXPECT_EQ(f.PointPanel().Image->size(), QSize(kFrameSide * zoom, kFrameSide * zoom)) << what;
    }
    ExpectNoFaultMessage(what);
  }
  // Saved and reopened three times: the third file is the second, byte for byte. (Not the first: a
  // name without an extension is written as its upper-case resource name, so it changes once.)
  void ExpectSavedModelComesBack(const std::string& what) {
    for (const char* name : {"saved1.txt", "saved2.txt", "saved3.txt"}) {
      Dialogs.Files.push_back(QPath(name));
      Form->sbMSaveClick();
      Open(name);
    }
    EXPECT_EQ(testing::ReadFile(Path("saved2.txt")), testing::ReadFile(Path("saved3.txt"))) << what;
    ExpectNoFaultMessage(what);
  }
};

// Stand: 4 frames, the pistol's first point at the grip of the frame; Walk: 8 frames.
const char* kModel =
    "[Model]\r\nname=Bad\r\n"
    "[StandAnim]\r\nframes=4\r\nwaitcount=1\r\npistol_points=12:20,3:4,5:6,7:8\r\n"
    "[WalkAnim]\r\nframes=8\r\nwaitcount=2\r\npistol_points=0:0,1:1,2:2,3:3,4:4,5:5,6:6,7:7\r\n";

class WindowBadStates : public ::testing::Test, public BadStates {
 protected:
  void SetUp() override {
    // A 40 x 8 pistol sprite, so that the weapon layer is drawn wherever its point puts it.
    Write("Weapons/pistol.tga", SolidTGA(40, 8, 0, 255, 0));
    Start();
    ASSERT_TRUE(Form->Catalogue().WeaponKinds[0].Sprites[0].Loaded);
    Write("bad.txt", kModel);
    Open("bad.txt");
    ASSERT_TRUE(Form->RenderPanel().cbShowWeapon->Checked());
  }
  TPoint& Point(int frame) { return Form->Model().Animations[0].Points[0][static_cast<std::size_t>(frame)]; }
  void ShowPoint(TPoint p) {
    Point(Form->Preview().CurrentFrame) = p;
    Form->cbWeaponsChange();
  }
};

TEST_F(WindowBadStates, GripPointsTypedAtTheIntegerLimits) {
  TForm1& f = *Form;
  struct Case {
    TSpinEdit* edit;
    const char* text;
    TPoint expected;
  } cases[] = {
      {f.PointPanel().seWeapX, "2147483647", {kMax, 20}},
      {f.PointPanel().seWeapX, "-2147483648", {kMin, 20}},
      {f.PointPanel().seWeapY, "2147483647", {12, kMax}},
      {f.PointPanel().seWeapY, "-2147483648", {12, kMin}},
  };
  for (bool clip : {true, false}) {
    f.RenderPanel().cbClip->SetChecked(clip);
    for (const Case& c : cases) {
      const std::string what =
          std::string(clip ? "clip on, " : "clip off, ") + c.edit->objectName().toStdString() + " typed " + c.text;
      ShowPoint({12, 20});
      Type(c.edit, c.text);
      EXPECT_EQ(Point(0), c.expected) << what;
      if (clip) {
        EXPECT_EQ(f.PreviewCanvas().Width(), kFrameSide) << what;
      }
      ExpectBounded(what, !clip);
      ExpectEditingGoesOn(what);
    }
  }
}

TEST_F(WindowBadStates, ArrowsAtTheIntegerLimitsStopThereInsteadOfWrapping) {
  TForm1& f = *Form;
  struct Case {
    TPoint from;
    Qt::Key key;
    TPoint expected;
  } cases[] = {
      {{kMax, kMax}, Qt::Key_Right, {kMax, kMax}},    {{kMax, kMax}, Qt::Key_Down, {kMax, kMax}},
      {{kMin, kMin}, Qt::Key_Left, {kMin, kMin}},     {{kMin, kMin}, Qt::Key_Up, {kMin, kMin}},
      {{kMax, kMin}, Qt::Key_Left, {kMax - 2, kMin}}, {{kMin, kMax}, Qt::Key_Up, {kMin, kMax - 2}},
  };
  for (bool clip : {true, false}) {
    f.RenderPanel().cbClip->SetChecked(clip);
    for (const Case& c : cases) {
      const std::string what = std::string(clip ? "clip on, " : "clip off, ") + "key " + std::to_string(c.key) +
                               " at " + std::to_string(c.from.X) + ":" + std::to_string(c.from.Y);
      ShowPoint(c.from);
      Key(c.key);
      Key(c.key);
      EXPECT_EQ(Point(0), c.expected) << what;
      ExpectBounded(what, !clip);
      ExpectEditingGoesOn(what);
    }
  }
}

TEST_F(WindowBadStates, DraggingAtZoomEightFarOffTheImage) {
  TForm1& f = *Form;
  Zoom(8);
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  ASSERT_TRUE(f.PointPanel().sbWeapPick->Down());
  // Grip (10, 12): a drag moves the point by the mouse's way in canvas pixels, and saturates at
  // the limits rather than wrapping round to the other end.
  struct Case {
    TPoint from;
    QPoint press, release;
    TPoint expected;
  } cases[] = {
      {{12, 20}, {8, 8}, {-40000, 90000}, {12 - 5001, 20 + 11249}},
      {{12, 20}, {8, 8}, {1000000, -1000000}, {12 + 124999, 20 - 125001}},
      {{kMax, kMin}, {0, 0}, {800, -800}, {kMax, kMin}},
  };
  for (bool clip : {true, false}) {
    f.RenderPanel().cbClip->SetChecked(clip);
    for (const Case& c : cases) {
      const std::string what = std::string(clip ? "clip on, " : "clip off, ") + "drag from " +
                               std::to_string(c.from.X) + ":" + std::to_string(c.from.Y) + " to " +
                               std::to_string(c.release.x()) + "," + std::to_string(c.release.y());
      ShowPoint(c.from);
      Drag(c.press, c.release);
      EXPECT_EQ(Point(0), c.expected) << what;
      EXPECT_FALSE(f.Dragging()) << what;
      if (clip) {
        EXPECT_EQ(f.PointPanel().Image->size(), QSize(8 * kFrameSide, 8 * kFrameSide)) << what;
      }
      ExpectBounded(what, !clip);
      ExpectNoFaultMessage(what);
    }
  }
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  ExpectEditingGoesOn("after the drags");
}

// Pressed on a point at the lower limit, the anchor (mouse + grip - point) does not fit 32 bits:
// kept in 32 it saturated, and the point jumped by the grip offset plus one before it followed the mouse.
TEST_F(WindowBadStates, ADragFromAPointAtTheLimitMovesItOnlyByTheMousesWay) {
  TForm1& f = *Form;
  Zoom(8);
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  ShowPoint({kMax, kMin});
  Drag({800, 0}, {0, 800});
  EXPECT_EQ(Point(0), (TPoint{kMax - 100, kMin + 100}));
}

TEST_F(WindowBadStates, APanelShownAgainAboveTheZoomedPreviewKeepsTheWindowOnTheScreen) {
  TForm1& f = *Form;
  Zoom(8);
  ExpectBounded("zoom 8");
  // With the model panel hidden the preview's box may grow into the room it leaves; showing the
  // panel again must give that room back.
  Shortcut(Qt::Key_1, Qt::ControlModifier);
  ASSERT_TRUE(f.ModelPanel().pModel->isHidden());
  f.RedrawPreview();
  ExpectBounded("model panel hidden");
  Shortcut(Qt::Key_1, Qt::ControlModifier);
  ASSERT_FALSE(f.ModelPanel().pModel->isHidden());
  ExpectBounded("model panel shown again");
  ExpectEditingGoesOn("model panel shown again");
}

TEST_F(WindowBadStates, DelayOfZeroTypedOrReadPlaysOneFramePerTick) {
  struct Case {
    const char* what;
    bool typed;
  } cases[] = {{"typed into the delay", true}, {"read as waitcount=0", false}};
  for (const Case& c : cases) {
    TForm1& f = *Form;
    if (c.typed) {
      Open("bad.txt");
      Type(f.AnimationPanel().seAnimDelay, "0");
    } else {
      Write("zero.txt", "[StandAnim]\r\nframes=4\r\nwaitcount=0\r\nbackanim=1\r\npistol_points=1:1,2:2,3:3,4:4\r\n");
      Open("zero.txt");
      EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), QString::fromUtf8("= 0 мс.")) << c.what;
    }
    ASSERT_EQ(f.Model().Animations[0].WaitCount, 0) << c.what;
    Play(true);
    // Well past the 8-bit tick counter's wrap: every tick steps a frame.
    std::vector<int> shown;
    for (int i = 0; i < 1000; ++i) {
      f.RenderPanel().TimerTimer();
      if (i >= 995) shown.push_back(f.Preview().CurrentFrame);
    }
    // Forward only steps 0..3; back and forth shows each end twice over a period of 8 ticks.
    EXPECT_EQ(shown, c.typed ? std::vector<int>({0, 1, 2, 3, 0}) : std::vector<int>({3, 2, 1, 0, 0})) << c.what;
    QTest::qWait(50);  // the real timer as well
    EXPECT_TRUE(f.RenderPanel().Timer->isActive()) << c.what;
    ExpectBounded(c.what);
    ExpectEditingGoesOn(c.what);
  }
}

TEST_F(WindowBadStates, ZeroFrameAnimationWithANarrowSheet) {
  TForm1& f = *Form;
  Write("narrow.tga", SolidTGA(20, 64, 200, 0, 0));
  Write("zero.txt",
        "[StandAnim]\r\nresource=narrow.tga\r\nmask=narrow.tga\r\nframes=0\r\nwaitcount=1\r\nbackanim=1\r\n"
        "pistol_points=9:9\r\n[WalkAnim]\r\nframes=3\r\n");
  Open("zero.txt");
  ASSERT_EQ(f.Model().Animations[0].Frames, 0);
  ASSERT_TRUE(f.Model().Animations[0].Points[0].empty());
  EXPECT_EQ(f.PreviewCanvas().Width(), kFrameSide);

  Play(true);
  Ticks(300);
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  EXPECT_EQ(f.Strip().seFrame->Value(), 0);
  Play(false);

  // The frame has no point: typing, nudging and dragging write nowhere.
  Type(f.PointPanel().seWeapX, "30");
  Key(Qt::Key_Right);
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  Drag({5, 5}, {40, 40});
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  EXPECT_TRUE(f.Model().Animations[0].Points[0].empty());

  // One frame to walk: each Page Down goes to the next weapon, then on to Walk.
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Dialogs.Messages.size(), 1u);  // already at the start
  for (int i = 0; i < 3; ++i) Key(Qt::Key_PageDown);
  EXPECT_EQ(f.Preview().CurrentAnimation, 1);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(f.Preview().CurrentAnimation, 0);
  EXPECT_EQ(f.Preview().CurrentWeapon, 2);
  EXPECT_EQ(f.Preview().CurrentFrame, 0);
  Key(Qt::Key_Delete);
  Key(Qt::Key_Insert);
  Key(Qt::Key_Insert);
  EXPECT_EQ(f.Preview().CurrentAnimation, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(f.Preview().CurrentAnimation, 0);
  EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), "0");
  ExpectBounded("0 frames");
  ExpectNoFaultMessage("0 frames");

  // Saved as it is: still 0 frames and no points.
  ExpectSavedModelComesBack("0 frames");
  EXPECT_EQ(f.Model().Animations[0].Frames, 0);

  // Taking the narrow sheet again makes it one frame, with a point to edit.
  f.Strip().cbAnimations->SetItemIndex(0);
  f.cbAnimationsChange();
  Type(f.AnimationPanel().edAnimFile, QPath("narrow.tga"));
  QTest::keyClick(f.AnimationPanel().edAnimFile, Qt::Key_Return);
  EXPECT_EQ(f.Model().Animations[0].Frames, 1);
  EXPECT_EQ(f.Model().Animations[0].Points[0].size(), 1u);
  f.cbWeaponsChange();
  ExpectEditingGoesOn("0 frames, sheet taken again");
}

// A model whose lists are shorter than its counts, as the record can hold them: the frames hold
// points only for the first weapon's first two frames, and the sound counts exceed their lists.
TEST_F(WindowBadStates, ListsShorterThanTheirCounts) {
  TForm1& f = *Form;
  TModel& m = f.Model();
  m.Animations[0].Frames = 4;
  m.Animations[0].Points = {{{1, 1}, {2, 2}}};
  m.Animations[1].Points.clear();
  m.PainCount = 9;
  m.PainSounds = {{"a.wav", 1}, {"b.wav", 2}};
  m.DieCount = 200;
  m.DieSounds.clear();
  f.ShowWholeModel();
  f.RedrawPreview();
  Activate();  // the progress window took the activation
  EXPECT_EQ(f.SoundsPanel().lbPain->Count(), 2);
  EXPECT_EQ(f.SoundsPanel().lbDie->Count(), 0);

  // Every frame of every weapon and animation, with a nudge on each: only the two points move.
  f.RenderPanel().cbClip->SetChecked(false);
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  for (int step = 0; step < 40 && Dialogs.Messages.empty(); ++step) {
    Key(Qt::Key_Right);
    Type(f.PointPanel().seWeapY, "7");
    Drag({3, 3}, {4, 4});
    Key(Qt::Key_PageDown);
  }
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{QString::fromUtf8("Дальше некуда! Конец!")}));
  Dialogs.Messages.clear();
  EXPECT_EQ(m.Animations[0].Points, (std::vector<std::vector<TPoint>>{{{3, 8}, {4, 8}}}));
  EXPECT_TRUE(m.Animations[1].Points.empty());
  Play(true);
  Ticks(100);
  ExpectBounded("short lists");

  // The sounds that exist are edited; the missing ones are never reached.
  f.SoundsPanel().lbPain->SetItemIndex(1);
  f.SoundsPanel().lbPainClick();
  Type(f.SoundsPanel().edPainName, "c.wav");
  QTest::keyClick(f.SoundsPanel().edPainName, Qt::Key_Return);
  f.SoundsPanel().lbDie->setFocus();
  QTest::keyClick(f.SoundsPanel().lbDie, Qt::Key_Delete);
  Type(f.SoundsPanel().edDieName, "d.wav");
  f.SoundsPanel().sbAddDieClick();
  EXPECT_EQ(m.PainSounds, (std::vector<TSoundRec>{{"a.wav", 1}, {"c.wav", 2}}));
  EXPECT_EQ(m.DieCount, 1);
  ExpectEditingGoesOn("short lists");

  // The file holds what there is: four frames whose missing points read back as 0:0.
  ExpectSavedModelComesBack("short lists");
  EXPECT_EQ(m.Animations[0].Points[0], (std::vector<TPoint>{{3, 8}, {4, 8}, {0, 0}, {0, 0}}));
  EXPECT_EQ(m.PainCount, 2);
  EXPECT_EQ(m.DieSounds[0].FileName, "D");
}

TEST_F(WindowBadStates, ValuesAtTheIntegerLimitsAreShownAndSavedUnchanged) {
  struct Case {
    const char* file;
    TPoint flag;
    std::int32_t version, gibsCount, gibsOnce;
  } cases[] = {
      {"[Model]\r\nversion=2147483647\r\nflag_point=2147483647:-2147483648\r\nflag_angle=2147483647\r\n"
       "[Gibs]\r\nCount=2147483647\r\nOnce=-2147483648\r\n",
       {kMax, kMin},
       kMax,
       kMax,
       kMin},
      {"[Model]\r\nversion=-2147483648\r\nflag_point=-2147483648:2147483647\r\nflag_angle=-2147483648\r\n"
       "[Gibs]\r\nCount=-2147483648\r\nOnce=2147483647\r\n",
       {kMin, kMax},
       kMin,
       kMin,
       kMax},
  };
  for (const Case& c : cases) {
    TForm1& f = *Form;
    Write("huge.txt", c.file);
    Open("huge.txt");
    const std::string what = "version " + std::to_string(c.version);
    EXPECT_EQ(f.ModelPanel().edMVersion->Text(), QString::number(c.version)) << what;
    EXPECT_EQ(f.GibsPanel().edGibsOnce->Text(), QString::number(c.gibsOnce)) << what;
    EXPECT_TRUE(f.GibsPanel().cbGibsOnce->Checked()) << what;
    Play(true);
    Ticks(10);
    ExpectEditingGoesOn(what);
    ExpectSavedModelComesBack(what);
    EXPECT_EQ(f.Model().FlagPoint, c.flag) << what;
    EXPECT_EQ(f.Model().Version, c.version) << what;
    EXPECT_EQ(f.Model().GibsCount, c.gibsCount) << what;
    EXPECT_EQ(f.Model().GibsOnce, c.gibsOnce) << what;
    ExpectBounded(what);
  }
}

// --- catalogues without animation kinds, weapon kinds or both ---

TEST(WindowBadCatalogues, EveryKeyButtonAndCommandWithoutKinds) {
  struct Case {
    const char* what;
    const char* catalogue;
  } cases[] = {
      {"no animation kinds",
       "[General]\r\nAnimations=0\r\nWeapons=2\r\n[Weapons]\r\nW1ID=pistol\r\nW1Name=Pistol\r\nW2ID=rifle\r\n"
       "W2Name=Rifle\r\n"},
      {"no weapon kinds",
       "[General]\r\nAnimations=2\r\nWeapons=0\r\n[Animations]\r\nA1ID=Stand\r\nA1Name=Stand\r\nA1ShowWeapon=1\r\n"
       "A2ID=Walk\r\nA2Name=Walk\r\nA2ShowWeapon=1\r\n"},
      {"neither", "[General]\r\nAnimations=0\r\nWeapons=0\r\n"},
  };
  const std::vector<Qt::Key> keys{Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Insert,
                                  Qt::Key_Delete, Qt::Key_Left,     Qt::Key_Up,     Qt::Key_Right, Qt::Key_Down,
                                  Qt::Key_R,      Qt::Key_A,        Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape};
  for (const Case& c : cases) {
    BadStates w;
    w.Start(c.catalogue);
    TForm1& f = *w.Form;
    w.Write("m.txt", kModel);
    w.Open("m.txt");

    for (Qt::Key key : keys) w.Key(key);
    // Every button of the window, each dialog it opens cancelled; then the menu's commands but
    // the exit, each panel item twice so the panels come back.
    for (QAbstractButton* button : f.findChildren<QAbstractButton*>())
      if (button->isVisible() && button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
    for (QAction* top : f.menuBar()->actions()) {
      if (!top->menu())
        top->trigger();
      else
        for (QAction* a : top->menu()->actions())
          if (a != f.Menu().N7 && !a->isSeparator()) {
            a->trigger();
            if (a->isCheckable()) a->trigger();
          }
    }
    w.Play(true);
    w.Ticks(100);
    w.Play(false);
    w.Zoom(8);
    QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
    w.Drag({3, 3}, {300, -300});
    w.ExpectBounded(c.what);
    w.ExpectNoFaultMessage(c.what);

    // A model opened, edited and saved comes back as saved.
    w.Open("m.txt");
    w.Type(f.SoundsPanel().edDieName, "gone.wav");
    f.SoundsPanel().sbAddDieClick();
    w.ExpectEditingGoesOn(c.what);
    w.ExpectSavedModelComesBack(c.what);
    EXPECT_EQ(f.Model().Name, "after") << c.what;
    EXPECT_EQ(f.Model().DieSounds[0].FileName, "GONE") << c.what;
    EXPECT_EQ(f.Model().Animations.size(), f.Catalogue().AnimationKinds.size()) << c.what;
  }
}

}  // namespace
}  // namespace vesmer
