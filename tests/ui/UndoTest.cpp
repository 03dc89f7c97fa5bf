// Undo and redo of the window's edits: what one step is, that each kind of change comes back with
// the controls showing the model, and when the history is dropped.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QUndoStack>
#include <functional>

#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::SolidTGA;

// Drives the window with simulated mouse, key and control input and checks three things together:
// the model, the controls that show it, and the number of steps in the history. Cases start from
// OpenModel, which writes the pictures and this description and opens it, so the history begins
// empty and counts can be compared with fixed numbers. Text edits hand their text over on Return,
// on losing the focus, or when undo is asked for, so the helpers control the focus as well as the
// keys. UndoWindow has no gtest base: WindowUndo uses it as a fixture, while the table test builds
// one window per row.
const char* kModel =
    "[Model]\r\nname=Undo\r\nauthor=Me\r\ndescription=Plain\r\n"
    "[Sound]\r\npain1=a.wav\r\npainlevel1=1\r\npain2=b.wav\r\npainlevel2=2\r\ndie1=c.wav\r\n"
    "[Gibs]\r\nResource=gibs\r\nMask=gibsmask\r\nCount=3\r\nOnce=-1\r\n"
    "[StandAnim]\r\nresource=stand\r\nmask=standmask\r\nframes=2\r\nwaitcount=5\r\nbackanim=0\r\n"
    "pistol_points=1:2,3:4\r\n";

// A window with kModel open: its pictures (named bare, as every saved model names them, and found in
// the model's folder) and the ones the cases change to.
struct UndoWindow : testing::WindowFixture {
  // The pictures are on disk before Open, because the description names them without a path and
  // they are looked up beside it.
  void OpenModel() {
    Start();
    // 128 pixels are two frames of 64, which agrees with frames=2 in kModel.
    Write("stand.tga", SolidTGA(128, 64, 200, 0, 0));
    Write("standmask.tga", SolidTGA(128, 64, 0, 0, 0));
    Write("gibs.tga", SolidTGA(32, 32, 0, 200, 0));
    Write("gibsmask.tga", SolidTGA(32, 32, 0, 0, 0));
    // The replacements differ in width from what they replace (192 for 128, 64 for 128, 16 for
    // 32), so a case can tell from the width alone which picture is loaded.
    Write("wide.tga", SolidTGA(192, 64, 0, 0, 200));
    Write("newmask.tga", SolidTGA(64, 64, 0, 0, 0));
    Write("newgibs.tga", SolidTGA(16, 16, 0, 0, 200));
    Write("undo.txt", kModel);
    Open("undo.txt");
  }
  // Replaces the whole text of a line edit. Taking the focus comes first and has an effect of its
  // own: the edit that had it is left, which can put that edit's text into the model and end its
  // run of merged changes.
  void Type(QWidget* w, const QString& text) {
    w->setFocus();
    // Without the selection, Backspace would remove a single character and the new text would join
    // the rest of the old.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    QTest::keyClick(w, Qt::Key_Backspace);
    testing::TypeText(w, text);
  }
  // Moves the focus to an edit that no case types into, so that the edit being left hands over its
  // text and no other change comes with it.
  void Leave() { Form->ModelPanel().edMVersion->setFocus(); }
  // The pistol's point in Stand. It is looked up again on each call, so it reads what undo put
  // back; it is a reference, so a case that needs the old value must copy it.
  TPoint& Point(int frame) { return Form->Model().Animations[0].Points[0][frame]; }
  // Counts undone steps too, as long as they can still be redone: undo alone does not lower it,
  // and the next new change drops them.
  int Steps() { return Form->History().count(); }
};

class WindowUndo : public ::testing::Test, public UndoWindow {
 protected:
  void SetUp() override { OpenModel(); }
};

// Joins the rows into one string, so that a wrong order, a missing row and a stale text all show
// up in one comparison.
QString Rows(const TListBox* list) {
  QStringList rows;
  for (int i = 0; i < list->Count(); ++i) rows << list->Item(i);
  return rows.join(',');
}

// Takes counts, coordinates and flags alike; a bool comes out as 0 or 1.
QString N(std::int64_t v) { return QString::number(v); }

TEST_F(WindowUndo, AWholeDragIsOneStep) {
  TForm1& f = *Form;
  // The drag moves the grip point only while this button is down.
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  // A halfway position, which would put the point at (4, 6); it must not become a step of its own.
  Mouse(QEvent::MouseMove, {13, 14}, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {15, 17}, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {15, 17}, Qt::LeftButton, Qt::NoButton);
  // From (1, 2) by (5, 7), the distance between press and release. The numbers below build on this
  // one.
  ASSERT_EQ(Point(0), (TPoint{6, 9}));
  EXPECT_EQ(Steps(), 1);
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{1, 2}));
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 1);
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 2);
  f.Menu().acRedo->trigger();
  EXPECT_EQ(Point(0), (TPoint{6, 9}));
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 9);
  // A press and release that move nothing leave no step.
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Steps(), 1);
  // During a drag neither undo nor redo runs: the next move would write over what they restored.
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {11, 10}, Qt::NoButton, Qt::LeftButton);
  f.Menu().acUndo->trigger();
  // Still (6, 9) moved by (1, 0). Had the undo run, the point would have gone back to an earlier
  // value.
  EXPECT_EQ(Point(0), (TPoint{7, 9}));
  Mouse(QEvent::MouseButtonRelease, {11, 10}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Steps(), 2);
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{6, 9}));
  // Nudging the dragged point is a step of its own: undo takes back the nudge, not the drag.
  Key(Qt::Key_Right);
  // The undone second drag still counted as the second step. The nudge drops it and adds its own,
  // so the count stays 2; merged into the first drag, it would be 1.
  EXPECT_EQ(Steps(), 2);
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{6, 9}));
}

// Playing on under a drag, the point of every frame shown is moved: the one step brings them all back.
TEST_F(WindowUndo, ADragThroughPlaybackIsOneStepForEveryFrameItMoved) {
  TForm1& f = *Form;
  QTest::mouseClick(f.PointPanel().sbWeapPick, Qt::LeftButton);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  // The first move has to land on frame 0, so playback must not have advanced yet.
  ASSERT_EQ(f.Preview().CurrentFrame, 0);
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {13, 14}, Qt::NoButton, Qt::LeftButton);
  while (f.Preview().CurrentFrame == 0) f.RenderPanel().TimerTimer();
  // Frame 1 is shown by now, so this move writes to its point, within the same press.
  Mouse(QEvent::MouseMove, {15, 17}, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {15, 17}, Qt::LeftButton, Qt::NoButton);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  // Only the fact that both points moved matters here, not where they landed. If one had stayed
  // put, the undo check below would pass without proving anything.
  ASSERT_NE(Point(0), (TPoint{1, 2}));
  ASSERT_NE(Point(1), (TPoint{3, 4}));
  EXPECT_EQ(Steps(), 1);
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{1, 2}));
  EXPECT_EQ(Point(1), (TPoint{3, 4}));
  // Nothing is left to undo, so the two frames did not leave a step each.
  EXPECT_FALSE(f.Menu().acUndo->isEnabled());
  f.Menu().acRedo->trigger();
  EXPECT_NE(Point(0), (TPoint{1, 2}));
  EXPECT_NE(Point(1), (TPoint{3, 4}));
}

TEST_F(WindowUndo, NudgesOfOnePointMergeANudgeOfAnotherDoesNot) {
  TForm1& f = *Form;
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  // (1, 2) by two to the right and one down.
  EXPECT_EQ(Point(0), (TPoint{3, 3}));
  EXPECT_EQ(Steps(), 1);
  Key(Qt::Key_PageDown);  // frame 1: another point
  Key(Qt::Key_Left);
  EXPECT_EQ(Steps(), 2);
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(1), (TPoint{3, 4}));
  EXPECT_EQ(Point(0), (TPoint{3, 3}));
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 3);  // frame 1 is still shown
  f.Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{1, 2}));
  EXPECT_FALSE(f.Menu().acUndo->isEnabled());
  // Nudged there and back: no step is left of it.
  f.Menu().acRedo->trigger();
  f.Menu().acRedo->trigger();
  Key(Qt::Key_PageUp);  // frame 0 again: not the point the last step moved
  // The last step belongs to frame 1, so Up cannot merge into it and starts a third. Down merges
  // with Up, the point is at (3, 3) again, and the empty step goes, leaving 2.
  Key(Qt::Key_Up);
  Key(Qt::Key_Down);
  EXPECT_EQ(Steps(), 2);
  f.Menu().acUndo->trigger();
  // The step undone is frame 1's nudge, which shows that the cancelled pair left nothing on top of
  // it.
  EXPECT_EQ(Point(1), (TPoint{3, 4}));
  EXPECT_EQ(Point(0), (TPoint{3, 3}));
}

// The edit menu names the step it would undo or redo, and undoing a change made elsewhere shows that
// animation, weapon and frame first.
TEST_F(WindowUndo, TheMenuNamesTheStepAndUndoGoesWhereItWasMade) {
  TForm1& f = *Form;
  EXPECT_EQ(f.Menu().acUndo->text(), QString::fromUtf8("Отменить"));
  Key(Qt::Key_PageDown);  // Stand, pistol, frame 1
  Key(Qt::Key_Right);
  EXPECT_EQ(f.Menu().acUndo->text(), QString::fromUtf8("Отменить: точка оружия"));
  Key(Qt::Key_End);     // the next weapon
  Key(Qt::Key_PageUp);  // frame 0
  // The window now shows weapon 1, frame 0, while the step was made at weapon 0, frame 1. Both
  // have to change back, or the edits would show a point other than the restored one.
  f.acUndoClick();
  EXPECT_EQ(Point(1), (TPoint{3, 4}));
  EXPECT_EQ(f.Preview().CurrentWeapon, 0);
  EXPECT_EQ(f.Preview().CurrentFrame, 1);
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 3);
  EXPECT_EQ(f.Menu().acUndo->text(), QString::fromUtf8("Отменить"));
  EXPECT_EQ(f.Menu().acRedo->text(), QString::fromUtf8("Повторить: точка оружия"));
}

// Each kind of change: prepare (not measured), change, then the model and what shows it must go back
// on undo and forth again on redo, one step each.
struct Case {
  // Names the row in failure messages.
  const char* what;
  // Runs before the steps are counted and the state is taken, so it may leave steps of its own, as
  // ticking the unique piece box does.
  std::function<void(UndoWindow&)> prepare;
  // Must add exactly one step, so it also has to finish the edit, by Return or by leaving it.
  std::function<void(UndoWindow&)> change;
  // Describes the model before the bar and the controls after it. An undo that restores the model
  // but leaves a control stale therefore gives a different string.
  std::function<QString(TForm1&)> state;
};

// Runs change, undo, redo, undo for each row and compares the state strings. A new kind of edit
// needs only a new row.
TEST(WindowUndoEachChange, UndoesAndRedoesWithTheControlsShowingTheModel) {
  auto none = [](UndoWindow&) {};
  auto selectPain = [](int row) {
    // The row is captured by value, because this inner function runs long after selectPain has
    // returned.
    return [row](UndoWindow& w) {
      w.Form->SoundsPanel().lbPain->SetItemIndex(row);
      // The click handler is called by hand after the row is set in code, so that the name and
      // level edits take up the selected sound.
      w.Form->SoundsPanel().lbPainClick();
    };
  };
  const Case cases[] = {
      {"name", none, [](UndoWindow& w) { w.Type(w.Form->ModelPanel().edMName, "Other"), w.Leave(); },
       [](TForm1& f) { return TForm1::ToQt(f.Model().Name) + '|' + f.ModelPanel().edMName->Text(); }},
      {"author", none, [](UndoWindow& w) { w.Type(w.Form->ModelPanel().edMAuthor, "You"), w.Leave(); },
       [](TForm1& f) { return TForm1::ToQt(f.Model().Author) + '|' + f.ModelPanel().edMAuthor->Text(); }},
      {"description", none, [](UndoWindow& w) { w.Type(w.Form->ModelPanel().edMDescription, "Fancy"), w.Leave(); },
       [](TForm1& f) { return TForm1::ToQt(f.Model().Description) + '|' + f.ModelPanel().edMDescription->Text(); }},
      {"flag point", none, [](UndoWindow& w) { w.Form->ModelPanel().seMFlagY->StepUp(); },
       [](TForm1& f) {
         return N(f.Model().FlagPoint.X) + ':' + N(f.Model().FlagPoint.Y) + '|' + N(f.ModelPanel().seMFlagX->Value()) +
                ':' + N(f.ModelPanel().seMFlagY->Value());
       }},
      {"flag angle, wrapped from 0 to 359", none, [](UndoWindow& w) { w.Form->ModelPanel().seFlagAngle->StepDown(); },
       [](TForm1& f) { return N(f.Model().FlagAngle) + '|' + N(f.ModelPanel().seFlagAngle->Value()); }},
      {"grip point edit", none, [](UndoWindow& w) { w.Form->PointPanel().seWeapX->StepUp(); },
       [](TForm1& f) {
         // Both coordinates are compared, so a change of X that disturbed Y would show as well.
         const TPoint p = f.Model().Animations[0].Points[0][0];
         return N(p.X) + ':' + N(p.Y) + '|' + N(f.PointPanel().seWeapX->Value()) + ':' +
                N(f.PointPanel().seWeapY->Value());
       }},
      {"sheet with its frame count", none,
       [](UndoWindow& w) {
         w.Type(w.Form->AnimationPanel().edAnimFile, w.QPath("wide.tga"));
         // Return hands the path over while the edit keeps the focus; the gibs rows cover the
         // other way, by leaving the edit.
         QTest::keyClick(w.Form->AnimationPanel().edAnimFile, Qt::Key_Return);
       },
       [](TForm1& f) {
         const TModelAnimation& a = f.Model().Animations[0];
         // The new sheet gives 192 / 64 = 3 frames. Name, frame count, the length of another
         // weapon's point list and the loaded picture's width must all come back in the same step.
         return TForm1::ToQt(a.Resource) + ' ' + N(a.Frames) + ' ' + N(qsizetype(a.Points[1].size())) + ' ' +
                N(f.Document().Stores.AnimationSheets[0].Width) + '|' + f.AnimationPanel().edAnimFile->Text() + ' ' +
                f.AnimationPanel().edAnimFrames->Text();
       }},
      {"mask", none,
       [](UndoWindow& w) {
         w.Type(w.Form->AnimationPanel().edAnimMask, w.QPath("newmask.tga"));
         QTest::keyClick(w.Form->AnimationPanel().edAnimMask, Qt::Key_Return);
       },
       [](TForm1& f) {
         // The width goes from 128 to 64 and back, so restoring only the mask's name would not be
         // enough.
         return TForm1::ToQt(f.Model().Animations[0].Mask) + ' ' + N(f.Document().Stores.AnimationMasks[0].Width) +
                '|' + f.AnimationPanel().edAnimMask->Text();
       }},
      {"delay", none, [](UndoWindow& w) { w.Form->AnimationPanel().seAnimDelay->StepUp(); },
       [](TForm1& f) {
         // The caption is worked out from the delay, so it has to be refreshed along with the
         // edit.
         return N(f.Model().Animations[0].WaitCount) + '|' + N(f.AnimationPanel().seAnimDelay->Value()) + ' ' +
                f.AnimationPanel().lbAnimDelay->Caption();
       }},
      {"playback order", none,
       [](UndoWindow& w) { QTest::mouseClick(w.Form->AnimationPanel().cbBackAnim, Qt::LeftButton); },
       [](TForm1& f) {
         return N(f.Model().Animations[0].BackAnim) + '|' + N(f.AnimationPanel().cbBackAnim->Checked());
       }},
      {"sound added", none,
       [](UndoWindow& w) {
         w.Form->SoundsPanel().edPainName->SetText("new.wav");
         w.Form->SoundsPanel().sbAddPainClick();
       },
       [](TForm1& f) {
         // The model keeps a count beside the list itself; the two must change together, here from
         // 2 to 3.
         return N(f.Model().PainCount) + ' ' + N(qsizetype(f.Model().PainSounds.size())) + '|' +
                Rows(f.SoundsPanel().lbPain);
       }},
      {"sound renamed", selectPain(1),
       [](UndoWindow& w) {
         // Renaming acts on the selected entry, which is why this row prepares with selectPain(1).
         w.Type(w.Form->SoundsPanel().edPainName, "renamed.wav");
         QTest::keyClick(w.Form->SoundsPanel().edPainName, Qt::Key_Return);
       },
       [](TForm1& f) {
         return TForm1::ToQt(f.Model().PainSounds[1].FileName) + '|' + Rows(f.SoundsPanel().lbPain) + ' ' +
                f.SoundsPanel().edPainName->Text();
       }},
      {"sound level", selectPain(0),
       [](UndoWindow& w) {
         w.Form->SoundsPanel().cbPainLevel->setCurrentIndex(1);
         w.Form->SoundsPanel().cbPainLevelChange();
       },
       [](TForm1& f) {
         return N(f.Model().PainSounds[0].Level) + '|' + Rows(f.SoundsPanel().lbPain) + ' ' +
                N(f.SoundsPanel().cbPainLevel->ItemIndex());
       }},
      {"sound removed", selectPain(0),
       [](UndoWindow& w) { w.Form->SoundsPanel().lbPainKeyDown(Qt::Key_Delete, Qt::NoModifier); },
       [](TForm1& f) {
         // Entry 0 can be read after the removal because kModel has two pain sounds: b.wav moves
         // up into its place.
         return N(f.Model().PainCount) + ' ' + TForm1::ToQt(f.Model().PainSounds[0].FileName) + '|' +
                Rows(f.SoundsPanel().lbPain);
       }},
      {"gibs picture", none,
       [](UndoWindow& w) { w.Type(w.Form->GibsPanel().edGibsFile, w.QPath("newgibs.tga")), w.Leave(); },
       [](TForm1& f) {
         return TForm1::ToQt(f.Model().GibsResource) + ' ' + N(f.Document().GibsImage.Width) + '|' +
                f.GibsPanel().edGibsFile->Text();
       }},
      {"gibs mask", none,
       [](UndoWindow& w) { w.Type(w.Form->GibsPanel().edGibsMask, w.QPath("newgibs.tga")), w.Leave(); },
       [](TForm1& f) {
         return TForm1::ToQt(f.Model().GibsMask) + ' ' + N(f.Document().GibsMaskImage.Width) + '|' +
                f.GibsPanel().edGibsMask->Text();
       }},
      {"gibs count", none, [](UndoWindow& w) { w.Form->GibsPanel().seGibsCount->StepUp(); },
       [](TForm1& f) { return N(f.Model().GibsCount) + '|' + N(f.GibsPanel().seGibsCount->Value()); }},
      {"unique piece box", none,
       [](UndoWindow& w) { QTest::mouseClick(w.Form->GibsPanel().cbGibsOnce, Qt::LeftButton); },
       [](TForm1& f) {
         // The box also governs the number edit, so its text and whether it is enabled are part of
         // the state.
         return N(f.Model().GibsOnce) + '|' + N(f.GibsPanel().cbGibsOnce->Checked()) + ' ' +
                f.GibsPanel().edGibsOnce->Text() + ' ' + N(f.GibsPanel().edGibsOnce->isEnabled());
       }},
      {"unique piece typed", [](UndoWindow& w) { QTest::mouseClick(w.Form->GibsPanel().cbGibsOnce, Qt::LeftButton); },
       [](UndoWindow& w) { w.Type(w.Form->GibsPanel().edGibsOnce, "4"), w.Leave(); },
       [](TForm1& f) { return N(f.Model().GibsOnce) + '|' + f.GibsPanel().edGibsOnce->Text(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window per row keeps an earlier row's steps, focus and selection from affecting this
    // one.
    UndoWindow w;
    w.OpenModel();
    TForm1& f = *w.Form;
    c.prepare(w);
    // Counted after prepare, so that only the change itself is measured.
    const int steps = w.Steps();
    const QString before = c.state(f);
    c.change(w);
    const QString after = c.state(f);
    // A change that did nothing would pass the comparisons below, so the row stops here.
    ASSERT_NE(after, before);
    EXPECT_EQ(w.Steps(), steps + 1);
    f.Menu().acUndo->trigger();
    EXPECT_EQ(c.state(f), before);
    EXPECT_TRUE(f.Menu().acRedo->isEnabled());
    f.Menu().acRedo->trigger();
    EXPECT_EQ(c.state(f), after);
    // A second undo shows that redo left the step usable and did not use it up.
    f.Menu().acUndo->trigger();
    EXPECT_EQ(c.state(f), before);
  }
}

TEST_F(WindowUndo, ValuesTypedIntoOneSpinEditAreOneStepUntilTheFocusMoves) {
  // A copy, since Point returns a reference into the model that the typing below changes.
  const TPoint before = Point(0);
  const int steps = Steps();
  Type(Form->PointPanel().seWeapX, "123");
  // Typed values reach the model at once and unclamped; the limit of 63 is applied only when the
  // edit is left.
  EXPECT_EQ(Point(0).X, 123);
  EXPECT_EQ(Steps(), steps + 1);
  Form->PointPanel().seWeapX->StepUp();  // the arrows while it keeps the focus too
  EXPECT_EQ(Steps(), steps + 1);
  Leave();  // and the clamp into 0..63 as it loses the focus
  EXPECT_EQ(Point(0).X, 63);
  EXPECT_EQ(Steps(), steps + 1);
  Type(Form->PointPanel().seWeapX, "7");
  Type(Form->PointPanel().seWeapY, "8");  // another edit is another step
  // One step for the run up to 63, one for the 7 typed after the focus came back, one for Y. Two
  // undos therefore stop at X = 63 with the old Y, and the third returns to the start.
  EXPECT_EQ(Steps(), steps + 3);
  Form->Menu().acUndo->trigger();
  Form->Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), (TPoint{63, before.Y}));
  EXPECT_EQ(Form->PointPanel().seWeapX->Value(), 63);
  Form->Menu().acUndo->trigger();
  EXPECT_EQ(Point(0), before);

  // Typed back to the value it had: no step is left, and nothing counts as changed.
  Leave();
  // The index is 0 here, while the count still includes the three undone steps.
  const int now = Form->History().index();  // the steps undone above go with the next change
  Type(Form->AnimationPanel().seAnimDelay, "77");
  // The edit keeps the focus between the two calls, so 77 and 5 belong to one run. It ends at the
  // 5 from kModel, and its step disappears.
  Type(Form->AnimationPanel().seAnimDelay, "5");
  EXPECT_EQ(Form->Model().Animations[0].WaitCount, 5);
  EXPECT_EQ(Steps(), now);
  EXPECT_FALSE(Form->Modified());
}

TEST_F(WindowUndo, OpeningOrCreatingAModelDropsTheHistory) {
  TForm1& f = *Form;
  Key(Qt::Key_Right);
  f.GibsPanel().seGibsCount->StepUp();
  ASSERT_TRUE(f.Menu().acUndo->isEnabled());
  Open("undo.txt");  // the unsaved edits are discarded
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(f.Menu().acUndo->isEnabled());
  f.Menu().acUndo->trigger();
  // A step that outlived Open would have written the old model's values into the new one.
  EXPECT_EQ(Point(0), (TPoint{1, 2}));
  EXPECT_EQ(f.Model().GibsCount, 3);

  f.GibsPanel().seGibsCount->StepUp();
  // Leaves a step to redo rather than one to undo, so that creating a model is seen to clear that
  // direction too.
  f.Menu().acUndo->trigger();
  ASSERT_TRUE(f.Menu().acRedo->isEnabled());
  f.sbMNewClick();
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(f.Menu().acRedo->isEnabled());
}

TEST_F(WindowUndo, TheWindowsShortcutsUndoAndRedo) {
  TForm1& f = *Form;
  Key(Qt::Key_Right);
  f.GibsPanel().seGibsCount->StepUp();
  f.ScrollBox2Click();
  // The newest step goes first: the gibs count returns to 3, and the nudge waits for the second
  // press.
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Model().GibsCount, 3);
  EXPECT_EQ(f.GibsPanel().seGibsCount->Value(), 3);
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Point(0), (TPoint{1, 2}));
  Shortcut(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Point(0), (TPoint{2, 2}));
  // The other shortcut for redo; it brings back the later of the two steps, after Ctrl+Y took the
  // earlier.
  Shortcut(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f.Model().GibsCount, 4);
  EXPECT_FALSE(f.Menu().acRedo->isEnabled());
}

TEST_F(WindowUndo, TextBeingTypedIsTakenFirstAndIsWhatTheMenuUndoes) {
  TForm1& f = *Form;
  f.GibsPanel().seGibsCount->StepUp();
  Type(f.ModelPanel().edMName, "Typed");  // the edit keeps the focus: the name is not in the model yet
  // Undo first takes the typed name as a step and then undoes that step. Otherwise it would take
  // back the gibs count, which must stay at 4, and leave the text in the edit.
  f.Menu().acUndo->trigger();
  EXPECT_EQ(f.Model().Name, "Undo");
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Undo");
  EXPECT_EQ(f.Model().GibsCount, 4);
  f.Menu().acRedo->trigger();
  EXPECT_EQ(f.Model().Name, "Typed");
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Typed");
}

TEST_F(WindowUndo, ASoundStepShowsItsOwnListAndLeavesTheOtherHalfsTypedName) {
  TForm1& f = *Form;
  Type(f.SoundsPanel().edDieName, "typed.wav");  // not taken yet: the edit keeps the focus
  f.SoundsPanel().edPainName->SetText("new.wav");
  f.SoundsPanel().sbAddPainClick();
  EXPECT_EQ(f.SoundsPanel().edDieName->Text(), "typed.wav");
  // The new sound is the third row and becomes the selected one.
  EXPECT_EQ(f.SoundsPanel().lbPain->ItemIndex(), 2);
  f.Menu().acUndo->trigger();  // leaving the death name edit first renames nothing: no death entry is selected
  EXPECT_EQ(f.Model().PainCount, 2);
  EXPECT_EQ(f.SoundsPanel().lbPain->Count(), 2);
  // Undo refills the pain half only; refreshing both would wipe the name still being typed.
  EXPECT_EQ(f.SoundsPanel().edDieName->Text(), "typed.wav");
}

TEST_F(WindowUndo, UndoingBackToTheSavedModelClearsTheCaptionsMark) {
  TForm1& f = *Form;
  const QString saved = f.windowTitle();
  ASSERT_FALSE(saved.endsWith('*'));
  f.GibsPanel().seGibsCount->StepUp();
  // These two do not merge: the first undo below goes from 5 to 4, still unlike the saved 3, and
  // the mark stays until the second.
  f.GibsPanel().seGibsCount->StepUp();
  EXPECT_TRUE(f.windowTitle().endsWith(" *"));
  f.Menu().acUndo->trigger();
  EXPECT_TRUE(f.windowTitle().endsWith(" *"));
  f.Menu().acUndo->trigger();
  EXPECT_EQ(f.windowTitle(), saved);
  f.Menu().acRedo->trigger();
  EXPECT_TRUE(f.windowTitle().endsWith(" *"));
  // Saved after one step: undoing it leaves the model unlike the saved one again.
  Dialogs.Files.push_back(QPath("undo.txt"));
  f.sbMSaveClick();
  EXPECT_FALSE(f.windowTitle().endsWith('*'));
  f.Menu().acUndo->trigger();
  EXPECT_TRUE(f.windowTitle().endsWith(" *"));
  // Back at a count of 4, the value that was saved, so the mark goes although a step can still be
  // undone.
  f.Menu().acRedo->trigger();
  EXPECT_FALSE(f.windowTitle().endsWith('*'));
}

}  // namespace
}  // namespace vesmer
