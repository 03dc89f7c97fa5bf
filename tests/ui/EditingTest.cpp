// The animation properties, gibs and sound panels: what each edit does to the model and the preview.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAudioDevice>
#include <QImage>
#include <QMediaDevices>
#include <QMimeData>
#include <QUrl>

#include "model/ModelDescription.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::SolidTGA;
using testing::WindowFixture;

class WindowEditing : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override { Start(); }
  void Type(QWidget* w, const QString& text) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
    QTest::keyClick(w, Qt::Key_Backspace);
    testing::TypeText(w, text);
  }
  void Leave() { Form->ModelPanel().edMVersion->setFocus(); }
  TModelAnimation& Stand() { return Form->Model().Animations[0]; }
};

TEST_F(WindowEditing, TheSheetsWidthGivesTheFrameCountAndResizesThePointLists) {
  TForm1& f = *Form;
  struct Case {
    int width, frames;
  } cases[] = {{640, 10}, {100, 1}, {63, 1}, {192, 3}};
  Stand().Points[0] = {{1, 1}, {2, 2}};
  for (const Case& c : cases) {
    const std::string name = "sheet" + std::to_string(c.width) + ".tga";
    Write(name, SolidTGA(c.width, 64, 200, 0, 0));
    f.Preview().CurrentFrame = 1;
    Type(f.AnimationPanel().edAnimFile, QPath(name));
    QTest::keyClick(f.AnimationPanel().edAnimFile, Qt::Key_Return);  // Enter takes the name as leaving does
    EXPECT_EQ(Stand().Frames, c.frames) << c.width;
    EXPECT_EQ(f.AnimationPanel().edAnimFrames->Text(), QString::number(c.frames));
    EXPECT_EQ(f.Preview().CurrentFrame, 0);
    for (const auto& points : Stand().Points) EXPECT_EQ(points.size(), std::size_t(c.frames)) << c.width;
    EXPECT_EQ(f.Document().Stores.AnimationSheets[0].Width, c.width);
  }
  // Cut to one frame at 100 and 63, regrown at 192: the cut frames come back as 0:0.
  EXPECT_EQ(Stand().Points[0], (std::vector<TPoint>{{1, 1}, {0, 0}, {0, 0}}));
}

TEST_F(WindowEditing, ASheetTooWideForTheFrameCountIsRefusedAndTheOldOneStays) {
  TForm1& f = *Form;
  Write("ok.tga", SolidTGA(128, 64, 0, 200, 0));
  Dialogs.Files.push_back(QPath("ok.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();  // also during playback: the open button works on its own
  ASSERT_EQ(Stand().Frames, 2);
  Write("wide.tga", SolidTGA(256 * 64, 64, 0, 0, 200));  // 256 frames: one more than a byte holds
  Dialogs.Files.push_back(QPath("wide.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains("256")) << Dialogs.Messages[0].toStdString();
  // The message names the sheet refused, not the one kept.
  EXPECT_TRUE(Dialogs.Messages[0].contains("wide.tga")) << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(Stand().Frames, 2);
  EXPECT_EQ(Stand().Resource, Path("ok.tga"));
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), QPath("ok.tga"));
  EXPECT_EQ(f.Document().Stores.AnimationSheets[0].Width, 128);
}

// The animation list shows in bold the animations that have a sheet.
TEST_F(WindowEditing, TheAnimationListMarksTheAnimationsThatHaveASheet) {
  TForm1& f = *Form;
  auto bold = [&](int i) { return f.Strip().cbAnimations->itemData(i, Qt::FontRole).value<QFont>().bold(); };
  EXPECT_FALSE(bold(0));
  EXPECT_FALSE(bold(1));
  Write("stand.tga", SolidTGA(64, 64, 0, 200, 0));
  Type(f.AnimationPanel().edAnimFile, QPath("stand.tga"));
  Leave();
  EXPECT_TRUE(bold(0));
  EXPECT_FALSE(bold(1));
  f.acUndoClick();
  EXPECT_FALSE(bold(0));
}

// A typed name is looked for as the model's own names are (".tga" added, then the model's folder);
// one that names no file stays in the model, is said, and the preview shows no picture for it, so
// that what a save writes is what the preview shows.
TEST_F(WindowEditing, ATypedNameIsFoundAsTheModelsNamesAreOrSaidAndShownAsNone) {
  TForm1& f = *Form;
  Write("model/walk.tga", SolidTGA(128, 64, 0, 200, 0));
  Write("model/m.txt", "[StandAnim]\r\nresource=walk\r\nmask=walk\r\n[Gibs]\r\nResource=walk\r\n");
  Open("model/m.txt");
  ASSERT_EQ(f.Document().Stores.AnimationSheets[0].Width, 128);
  Write("model/run.tga", SolidTGA(192, 64, 0, 0, 200));
  struct Case {
    TEdit* edit;
    const TTGAFile& store;
    const std::string& field;
  } cases[] = {{f.AnimationPanel().edAnimFile, f.Document().Stores.AnimationSheets[0], Stand().Resource},
               {f.AnimationPanel().edAnimMask, f.Document().Stores.AnimationMasks[0], Stand().Mask},
               {f.GibsPanel().edGibsFile, f.Document().GibsImage, f.Model().GibsResource}};
  for (const Case& c : cases) {
    const std::string name = c.edit->objectName().toStdString();
    Dialogs.Messages.clear();
    Type(c.edit, "run");  // bare, as the description file stores names: run.tga in the model's folder
    Leave();
    EXPECT_EQ(c.field, "run") << name;
    EXPECT_EQ(c.store.Width, 192) << name;
    EXPECT_TRUE(Dialogs.Messages.empty()) << name;

    Type(c.edit, "missing");
    Leave();
    EXPECT_EQ(c.field, "missing") << name;
    EXPECT_FALSE(c.store.Loaded) << name;  // not run's picture any more
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << name;
    EXPECT_TRUE(Dialogs.Messages[0].contains("missing")) << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].contains(QPath("model/missing.tga"))) << Dialogs.Messages[0].toStdString();

    f.acUndoClick();  // the name before comes back with its picture
    EXPECT_EQ(c.field, "run") << name;
    EXPECT_EQ(c.store.Width, 192) << name;
  }
  EXPECT_EQ(Stand().Frames, 3);
}

TEST_F(WindowEditing, TheMaskStopsPlaybackTheSheetDoesNot) {
  TForm1& f = *Form;
  Write("a.tga", SolidTGA(64, 64, 0, 200, 0));
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  Dialogs.Files.push_back(QPath("a.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();
  EXPECT_TRUE(f.RenderPanel().Timer->isActive());
  Dialogs.Files.push_back(QPath("a.tga"));
  f.AnimationPanel().sbAnimMaskOpenClick();
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  EXPECT_TRUE(f.AnimationPanel().edAnimFile->isEnabled());
}

TEST_F(WindowEditing, DelayLabelInMillisecondsWithTheUnitOfItsOwnCaption) {
  TForm1& f = *Form;
  Type(f.AnimationPanel().seAnimDelay, "7");
  EXPECT_EQ(Stand().WaitCount, 7);
  EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), QString::fromUtf8("= 116 мс."));
  f.AnimationPanel().lbAnimDelay->SetCaption("= 0 ms.");  // a replaced caption keeps its own unit
  Type(f.AnimationPanel().seAnimDelay, "60");
  EXPECT_EQ(f.AnimationPanel().lbAnimDelay->Caption(), "= 1000 ms.");
  // A typed 0 reaches the model until the edit is left; playback counts it as 1.
  Type(f.AnimationPanel().seAnimDelay, "0");
  EXPECT_EQ(Stand().WaitCount, 0);
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) f.RenderPanel().TimerTimer();
  EXPECT_EQ(f.Preview().CurrentFrame, 0);  // one frame: it stays, but the tick did not divide by 0
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  Leave();
  EXPECT_EQ(Stand().WaitCount, 1);
}

TEST_F(WindowEditing, GibsPicturesCountAndTheUniquePiece) {
  TForm1& f = *Form;
  Write("gibs.tga", SolidTGA(40, 20, 0, 0, 255));
  Dialogs.Files.push_back(QPath("gibs.tga"));
  f.GibsPanel().sbGibsFileOpenClick();
  EXPECT_EQ(f.Model().GibsResource, Path("gibs.tga"));
  EXPECT_EQ(f.GibsCanvas().Width(), 40);
  EXPECT_EQ(f.GibsPanel().iGibs->width(), 40);

  EXPECT_EQ(f.GibsPanel().seGibsCount->Value(), 1);
  EXPECT_EQ(f.Model().GibsCount, 0);  // a new model keeps 0 until the count is changed
  Type(f.GibsPanel().seGibsCount, "500");
  EXPECT_EQ(f.Model().GibsCount, 500);
  Leave();
  EXPECT_EQ(f.Model().GibsCount, 100);

  EXPECT_FALSE(f.GibsPanel().edGibsOnce->isEnabled());
  QTest::mouseClick(f.GibsPanel().cbGibsOnce, Qt::LeftButton);
  EXPECT_TRUE(f.GibsPanel().edGibsOnce->isEnabled());
  EXPECT_EQ(f.Model().GibsOnce, 0);
  Type(f.GibsPanel().edGibsOnce, "12z");
  Leave();
  EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{"'12z' is not a valid integer value"}));
  EXPECT_EQ(f.Model().GibsOnce, 0);
  EXPECT_EQ(f.GibsPanel().edGibsOnce->Text(), "12z");
  Type(f.GibsPanel().edGibsOnce, "$1F");
  Leave();
  EXPECT_EQ(f.Model().GibsOnce, 31);
  // A key on the box re-applies its state: the typed number is lost.
  QTest::keyClick(f.GibsPanel().cbGibsOnce, Qt::Key_A);
  EXPECT_EQ(f.Model().GibsOnce, 0);
  QTest::mouseClick(f.GibsPanel().cbGibsOnce, Qt::LeftButton);
  EXPECT_EQ(f.Model().GibsOnce, -1);
  EXPECT_EQ(f.GibsPanel().edGibsOnce->Text(), "-1");
}

// Walking through the animations shows their playback order and changes nothing: a backanim the box
// cannot show (2, unchecked) stays as the file has it.
TEST_F(WindowEditing, BrowsingAnimationsStoresNothing) {
  TForm1& f = *Form;
  Write("m.txt", "[StandAnim]\r\nframes=1\r\nbackanim=2\r\n[WalkAnim]\r\nframes=1\r\nbackanim=1\r\n");
  Open("m.txt");
  ASSERT_FALSE(f.AnimationPanel().cbBackAnim->Checked());
  const TModel opened = f.Model();
  Key(Qt::Key_Delete);  // to Walk
  ASSERT_EQ(f.Preview().CurrentAnimation, 1);
  EXPECT_TRUE(f.AnimationPanel().cbBackAnim->Checked());
  Key(Qt::Key_Insert);  // back to Stand
  ASSERT_EQ(f.Preview().CurrentAnimation, 0);
  EXPECT_FALSE(f.AnimationPanel().cbBackAnim->Checked());
  EXPECT_EQ(f.Model(), opened);
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(f.History().count(), 0);
  // The user's click stores, as one step.
  QTest::mouseClick(f.AnimationPanel().cbBackAnim, Qt::LeftButton);
  EXPECT_EQ(f.Model().Animations[0].BackAnim, 1);
  EXPECT_EQ(f.History().count(), 1);
}

// A file the reader refuses is said once for what the user did, not once per read on the way, and
// not again when the focus later passes through the edit.
// Once, with the reader's words first, then what the picture is and its file, then the fix.
TEST_F(WindowEditing, ARefusedPictureIsSaidOncePerUserAction) {
  TForm1& f = *Form;
  Write("pic.png", std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\0'));
  const QString pic = QPath("pic.png"), tga = QPath("pic.tga");
  struct Case {
    const char* what;
    TEdit* edit;
    TSpeedButton* open;
    QString is, command;
  } cases[] = {{"sheet", f.AnimationPanel().edAnimFile, f.AnimationPanel().sbAnimFileOpen, "Лист Stand",
                "vesmer-cli convert " + pic},
               {"mask", f.AnimationPanel().edAnimMask, f.AnimationPanel().sbAnimMaskOpen, "Маска Stand",
                "vesmer-cli convert --mask " + pic},
               {"gibs picture", f.GibsPanel().edGibsFile, f.GibsPanel().sbGibsFileOpen, "Картинка кусков",
                "vesmer-cli convert " + pic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs.Messages.clear();
    Dialogs.Files.push_back(pic);
    Dialogs.ConversionsOffered.clear();
    QTest::mouseClick(c.open, Qt::LeftButton);
    // Said once, in the box that offers to convert it (declined here), and by nothing else.
    ASSERT_EQ(Dialogs.ConversionsOffered.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Dialogs.ConversionsOffered[0].split('\n'),
              (QStringList{TTGAFile::kTypeMessage, c.is + ": " + pic,
                           "Сохраните картинку как 32-битный TGA без сжатия или преобразуйте её: " + c.command + " " +
                               tga + ", затем укажите в модели " + tga}));
    c.edit->setFocus();
    Leave();
    c.edit->setFocus();
    Leave();
    EXPECT_EQ(Dialogs.ConversionsOffered.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages.empty());
  }
}

// A paint program's picture converted from the window: written as <name>.tga beside it, and that
// file is what the model then names; an existing one is replaced only when the user says so. A PNG
// dropped on the animation panel is offered the same.
TEST_F(WindowEditing, APaintProgramsPictureIsConvertedBesideItAndUsed) {
  TForm1& f = *Form;
  QImage sheet(128, 64, QImage::Format_ARGB32);
  sheet.fill(QColor(10, 200, 30, 255));
  ASSERT_TRUE(sheet.save(QPath("walk.png"), "PNG"));
  QImage grey(128, 64, QImage::Format_Grayscale8);
  grey.fill(128);
  ASSERT_TRUE(grey.save(QPath("walkmask.png"), "PNG"));

  Dialogs.Files.push_back(QPath("walk.png"));
  Dialogs.ConversionAnswers.push_back(true);
  QTest::mouseClick(f.AnimationPanel().sbAnimFileOpen, Qt::LeftButton);
  ASSERT_EQ(Dialogs.ConversionsOffered.size(), 1u);
  EXPECT_EQ(Stand().Resource, Path("walk.tga"));
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), QPath("walk.tga"));
  EXPECT_EQ(Stand().Frames, 2);
  const TTGAFile& store = f.Document().Stores.AnimationSheets[0];
  ASSERT_EQ(store.Width, 128);
  EXPECT_EQ(store.Row(0)[0].Green, 200);
  EXPECT_TRUE(Dialogs.Messages.empty());

  // The mask: its grey becomes its strength (white with the grey as alpha).
  Dialogs.Files.push_back(QPath("walkmask.png"));
  Dialogs.ConversionAnswers.push_back(true);
  QTest::mouseClick(f.AnimationPanel().sbAnimMaskOpen, Qt::LeftButton);
  EXPECT_EQ(Stand().Mask, Path("walkmask.tga"));
  const TTGAFile& mask = f.Document().Stores.AnimationMasks[0];
  ASSERT_TRUE(mask.Loaded);
  EXPECT_EQ(mask.Row(0)[0].Red, 255);
  EXPECT_EQ(mask.Row(0)[0].Alpha, 128);

  // walk.tga is there now: replacing it is asked, and no keeps it and the name picked.
  Write("walk.png", std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\0'));
  Dialogs.Files.push_back(QPath("walk.png"));
  Dialogs.ConversionAnswers.push_back(true);
  QTest::mouseClick(f.AnimationPanel().sbAnimFileOpen, Qt::LeftButton);
  ASSERT_EQ(Dialogs.YesNoAsked.size(), 1u);
  EXPECT_TRUE(Dialogs.YesNoAsked[0].contains(QPath("walk.tga")));
  EXPECT_EQ(Stand().Resource, Path("walk.png"));
  EXPECT_EQ(testing::ReadFile(Path("walk.tga")).size(), 18u + 128 * 64 * 4);  // untouched

  // Dropped on the animation panel: offered as if picked.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QPath("walkmask.png"))});
  const QPointF at = f.AnimationPanel().edAnimMask->mapTo(&f, QPoint(5, 5));
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &drop);
  EXPECT_EQ(Dialogs.ConversionsOffered.size(), 4u);
  EXPECT_TRUE(Dialogs.Messages.empty());  // not opened as a description file
}

// The gibs box follows a picture of another size as soon as it is shown, not a redraw later.
TEST_F(WindowEditing, TheGibsBoxFitsANewPictureAtOnce) {
  TForm1& f = *Form;
  Write("wide.tga", SolidTGA(256, 64, 0, 0, 255));
  Type(f.GibsPanel().edGibsFile, QPath("wide.tga"));
  QTest::keyClick(f.GibsPanel().edGibsFile, Qt::Key_Tab);
  ASSERT_EQ(f.GibsPanel().iGibs->width(), 256);
  const QSize shown = f.GibsPanel().ScrollBox1->size();
  f.RedrawPreview();
  EXPECT_EQ(shown, f.GibsPanel().ScrollBox1->size());
  EXPECT_GT(shown.width(), 68);
}

TEST_F(WindowEditing, AShownModelKeepsItsUniquePieceAndCount) {
  Write("m.txt", "[Gibs]\r\nCount=0\r\nOnce=3\r\n");
  Open("m.txt");
  EXPECT_TRUE(Form->GibsPanel().cbGibsOnce->Checked());
  EXPECT_TRUE(Form->GibsPanel().edGibsOnce->isEnabled());
  EXPECT_EQ(Form->GibsPanel().edGibsOnce->Text(), "3");
  EXPECT_EQ(Form->Model().GibsOnce, 3);
  EXPECT_EQ(Form->Model().GibsCount, 0);
}

// --- sounds ---

QStringList Rows(const TListBox* list) {
  QStringList rows;
  for (int i = 0; i < list->Count(); ++i) rows << list->Item(i);
  return rows;
}

TEST_F(WindowEditing, SoundsAddedRenamedRelevelledAndRemovedComeBackAfterSavingAndReopening) {
  TForm1& f = *Form;
  EXPECT_EQ(Rows(f.SoundsPanel().lbPain), QStringList(5, "N/A:1"));
  EXPECT_EQ(Rows(f.SoundsPanel().lbDie), QStringList(4, "N/A:1"));
  f.SoundsPanel().lbPain->SetItemIndex(0);
  f.SoundsPanel().lbPainClick();
  EXPECT_EQ(f.SoundsPanel().cbPainLevel->ItemIndex(), 0);

  // Open, then add: a new entry with the chosen level, after the placeholders.
  Dialogs.Files.push_back(QPath("ouch.wav"));
  f.SoundsPanel().sbPainOpenClick();
  EXPECT_EQ(f.SoundsPanel().edPainName->Text(), QPath("ouch.wav"));
  f.SoundsPanel().cbPainLevel->SetItemIndex(1);
  f.SoundsPanel().sbAddPainClick();
  EXPECT_EQ(f.Preview().SelectedPain, 5);
  EXPECT_EQ(f.SoundsPanel().lbPain->ItemIndex(), 5);
  EXPECT_EQ(f.SoundsPanel().lbPain->Item(5), "ouch.wav:2");       // the row shows the file's name
  EXPECT_EQ(f.Model().PainSounds[5].FileName, Path("ouch.wav"));  // the model keeps what was chosen
  EXPECT_EQ(f.Model().PainCount, 6);

  // Renamed with Enter, its level changed in the combo.
  Type(f.SoundsPanel().edPainName, "hurt.wav");
  QTest::keyClick(f.SoundsPanel().edPainName, Qt::Key_Return);
  f.SoundsPanel().cbPainLevel->setCurrentIndex(0);
  f.SoundsPanel().cbPainLevelChange();
  EXPECT_EQ(f.SoundsPanel().lbPain->Item(5), "hurt.wav:1");
  EXPECT_EQ(f.Model().PainSounds[5], (TSoundRec{"hurt.wav", 1}));

  // A death sound added and then removed with the Delete key.
  Type(f.SoundsPanel().edDieName, "gone.wav");
  f.SoundsPanel().sbAddDieClick();
  f.SoundsPanel().lbDie->setFocus();
  QTest::keyClick(f.SoundsPanel().lbDie, Qt::Key_Delete);
  EXPECT_EQ(Rows(f.SoundsPanel().lbDie), QStringList(4, "N/A:1"));
  EXPECT_EQ(f.Model().DieCount, 4);

  Dialogs.Files.push_back(QPath("saved.txt"));
  f.sbMSaveClick();
  Open("saved.txt");
  EXPECT_EQ(Rows(f.SoundsPanel().lbPain), QStringList{"hurt:1"});
  EXPECT_TRUE(Rows(f.SoundsPanel().lbDie).isEmpty());
  EXPECT_EQ(f.Preview().SelectedPain, -1);
}

// + with nothing typed asks for the file; the play button and Space play the selected sound, and
// without a device to play on that is said once.
TEST_F(WindowEditing, SoundsAreAddedFromTheDialogAndPlayed) {
  TForm1& f = *Form;
  Write("ouch.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0'));
  f.SoundsPanel().edPainName->SetText("");
  Dialogs.Files.push_back(std::nullopt);  // cancelled: nothing added
  const int rows = f.SoundsPanel().lbPain->Count();
  f.SoundsPanel().sbAddPainClick();
  EXPECT_EQ(Dialogs.Asked.back(), "odWAV");
  EXPECT_EQ(f.SoundsPanel().lbPain->Count(), rows);
  Dialogs.Files.push_back(QPath("ouch.wav"));
  f.SoundsPanel().sbAddPainClick();
  ASSERT_EQ(f.SoundsPanel().lbPain->Count(), rows + 1);
  EXPECT_EQ(f.SoundsPanel().lbPain->Item(rows), "ouch.wav:1");
  EXPECT_EQ(f.SoundsPanel().SoundFile(f.Model().PainSounds[static_cast<std::size_t>(rows)].FileName), Path("ouch.wav"));

  f.SoundsPanel().sbPainPlayClick();
  QTest::keyClick(f.SoundsPanel().lbPain, Qt::Key_Space);
  if (QMediaDevices::audioOutputs().isEmpty()) {
    EXPECT_EQ(Dialogs.Messages.size(), 1u);  // once, however often it is tried
    EXPECT_FALSE(f.SoundsPanel().Played());
  } else {
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(f.SoundsPanel().Played());
  }
  // A sound whose file is gone is said, naming it.
  std::filesystem::remove(Path("ouch.wav"));
  Dialogs.Messages.clear();
  f.SoundsPanel().sbPainPlayClick();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains("ouch.wav"));
}

TEST_F(WindowEditing, RenamingOrRelevellingNeedsASelectedEntryOfTheList) {
  TForm1& f = *Form;
  Write("one.txt", "[Sound]\r\npain1=a.wav\r\npainlevel1=3\r\n");
  Open("one.txt");
  Type(f.SoundsPanel().edPainName, "b.wav");
  f.SoundsPanel().edPainNameExit();
  EXPECT_EQ(f.Model().PainSounds[0].FileName, "a.wav");
  f.SoundsPanel().lbPain->SetItemIndex(0);
  f.SoundsPanel().lbPainClick();
  EXPECT_EQ(f.SoundsPanel().edPainName->Text(), "a.wav");
  EXPECT_EQ(f.SoundsPanel().cbPainLevel->ItemIndex(), -1);  // level 3 of two names selects none
  // An index remembered from a longer list is never used on a shorter one.
  f.Preview().SelectedPain = 4;
  f.SoundsPanel().cbPainLevel->setCurrentIndex(1);
  f.SoundsPanel().cbPainLevelChange();
  f.SoundsPanel().edPainNameExit();
  EXPECT_EQ(Rows(f.SoundsPanel().lbPain), QStringList{"a.wav:3"});
  EXPECT_EQ(f.Model().PainSounds[0], (TSoundRec{"a.wav", 3}));
}

}  // namespace
}  // namespace vesmer
