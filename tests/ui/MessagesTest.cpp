// Every text the window shows itself (messages, reports, questions, dialogs, the pack check's
// lines) in the catalogue's language: English from vesmer-en.ini, Russian by default.
#include <gtest/gtest.h>

#include <QStatusBar>

#include <sys/stat.h>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <new>

#include "platform/Paths.h"
#include "ui/widgets/Events.h"

#include "ui/WalkingHand.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::MakeTGA;
using testing::SolidTGA;

// Drives the window through a long list of cases, each meant to bring up a message, a question or
// a dialog, and checks the language of what came up. The fixture's scripted dialogs take answers
// queued in advance and record what they were asked, so nothing waits for a user; Shown flattens
// that record into one list. The cases share one window and one model, so most put back what they
// changed, and their order matters. The walk runs with the English catalogue, with the bundled
// Russian one and with a Russian one stripped of its messages. Further tests look at the real
// dialogs' texts and at the pack check's lines.
const QString kEnglish = QString(VESMER_SOURCE_DIR "/data/vesmer-en.ini");

// The range ends matter for the walk below, which types "Ω": that letter is U+03A9, under 0x0400,
// so an English message quoting it still passes.
bool HasCyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

// Everything the seam was shown or asked with, in order of kind.
QStringList Shown(const testing::ScriptedDialogs& d) {
  // The list is grouped by kind, not by time: messages come first, whenever they were shown. A new
  // kind of dialog in the seam has to be added here, or its texts escape all the checks below.
  QStringList all(d.Messages.begin(), d.Messages.end());
  for (const QStringList& lines : d.Problems) all << lines;
  // An offer without a note adds nothing, so the number of entries can be smaller than the number
  // of dialogs.
  for (const ui::IDialogs::ProblemsOffer& o : d.Offers)
    if (!o.Note.isEmpty()) all << o.Note;
  for (const QString& q : d.AnimationQuestions) all << q;
  all << QStringList(d.ConversionsOffered.begin(), d.ConversionsOffered.end());
  all << QStringList(d.YesNoAsked.begin(), d.YesNoAsked.end());
  for (const QStringList& lines : d.Carried) all << lines;
  // The question and the three button texts are taken together, since all four come from the
  // catalogue.
  for (const ui::IDialogs::ChangedTexts& t : d.ChangedAsked) all << t.Question << t.Overwrite << t.Reopen << t.Cancel;
  for (const auto& [title, weapons] : d.OffsetsAsked) all << title << weapons;
  return all;
}

using testing::Hand;
using testing::kHidden;
using testing::WalkSheet;

// Names files the check finds missing, a sheet of the wrong width and a point outside the frame.
const char* kModel =
    "[Model]\r\nname=Hand\r\n[Sound]\r\npain1=scream\r\npainlevel1=1\r\n"
    "[StandAnim]\r\nresource=stand\r\nmask=N/A\r\nframes=1\r\n"
    "[WalkAnim]\r\nresource=walk\r\nmask=N/A\r\nframes=8\r\nwaitcount=3\r\n"
    "pistol_points=20:30,1:1,1:1,1:1,1:1,1:1,1:1,90:1\r\n";

// What one case of the walk below showed, the fixture's folder written as "<dir>".
struct ShownBy {
  // Names the case in failure messages.
  std::string what;
  QStringList texts;
};

// Starts the window in w with the catalogue and makes it show every message, report, question and
// dialog it can, one case after another.
std::vector<ShownBy> ShowEveryMessage(testing::WindowFixture& w, const QString& catalogue) {
  // Two folders are needed: the model lives in "m", and "other" is where the last case saves it.
  std::vector<ShownBy> walked;
  std::filesystem::create_directories(w.Path("m"));
  std::filesystem::create_directories(w.Path("other"));
  w.Write("m/walk.tga", WalkSheet());
  w.Write("m/model.txt", kModel);
  TForm1& f = w.StartWith(catalogue);
  // The sprites are found relative to the catalogue's own file, so a catalogue placed elsewhere
  // needs its Weapons folder with it.
  EXPECT_TRUE(f.Catalogue().WeaponKinds.at(0).Sprites.at(0).Loaded);  // the bundled sprites beside it
  w.Open("m/model.txt");
  EXPECT_TRUE(Shown(w.Dialogs).isEmpty()) << Shown(w.Dialogs).join("\n").toStdString();
  // The cases address Walk as animation 1 and rely on its eight frames.
  EXPECT_EQ(f.Model().Animations[1].Frames, 8);
  // Brought to a known state first, because this option is kept in the settings and may come in
  // switched on.
  f.Menu().acTrackAllWeapons->setChecked(false);
  // Sets the controls and calls their handlers directly, so the choice has taken effect when the
  // case goes on. The frame comes last because it counts within the chosen animation.
  auto select = [&](int animation, int weapon, int frame) {
    f.Strip().cbAnimations->SetItemIndex(animation);
    f.cbAnimationsChange();
    f.Strip().cbWeapons->SetItemIndex(weapon);
    f.cbWeaponsChange();
    f.Strip().seFrame->SetValue(frame);
    f.seFrameChange();
  };
  // The picture must be on disk and its name queued before the command runs, since the command
  // asks for a file at once and gets the queued answer.
  auto marker = [&](const char* name, const std::string& picture) {
    w.Write(name, picture);
    w.Dialogs.Files.push_back(w.QPath(name));
    f.acMarkerPointsClick();
  };

  // The functions hold references to the locals above, so they may run only inside this function.
  // An ASSERT within one of them leaves that case alone; the walk goes on with the next.
  struct Case {
    const char* what;
    std::function<void()> show;
  } cases[] = {
      {"a model file that is not there", [&] { f.OpenModelFile(w.Path("gone.txt")); }},
      {"a folder for a model", [&] { f.OpenModelFile(w.Path("m")); }},
      {"a pipe for a model",
       [&] {
         // Opening a pipe for reading normally waits for a writer, and there is none here: a
         // window that opened it like a file would hang the test instead of showing a message.
         ASSERT_EQ(::mkfifo(w.Path("fifo.txt").c_str(), 0644), 0);
         f.OpenModelFile(w.Path("fifo.txt"));
       }},
      {"a picture that is not a TGA the reader takes",
       [&] {
         std::string rle = SolidTGA(64, 64, 1, 2, 3);
         // Byte 2 of a TGA header is the image type, and 10 means run-length encoded true colour.
         // The pixels stay as they were; the header alone makes the file one the reader refuses.
         rle[2] = 10;
         w.Write("m/rle.tga", rle);
         f.AnimationPanel().edAnimMask->SetText("rle.tga");
         f.AnimationPanel().edAnimMaskExit();
         // Takes the mask back to the model's own, which later cases start from.
         f.acUndoClick();
       }},
      {"a text Windows-1251 cannot hold",
       [&] {
         f.ModelPanel().edMName->SetText(QString::fromUtf8("Ω"));
         f.ModelPanel().edMNameExit();
       }},
      {"a file name Windows-1251 cannot hold",
       [&] {
         f.AnimationPanel().edAnimMask->SetText(w.QPath("m/") + QString::fromUtf8("Ω.tga"));
         f.AnimationPanel().edAnimMaskExit();
       }},
      {"a sheet of more frames than an animation holds",
       [&] {
         // 16384 / 64 = 256 frames, one more than the 255 that fit. A height of one pixel keeps
         // the file small.
         w.Write("m/wide.tga", SolidTGA(16384, 1, 9, 9, 9));
         f.AnimationPanel().edAnimFile->SetText("wide.tga");
         f.AnimationPanel().edAnimFileExit();
       }},
      {"a full sound list",
       [&] {
         // The list is filled in the model directly, which spares 255 clicks; the one click that
         // follows meets the limit.
         f.Model().PainSounds.assign(255, {"s", 1});
         f.Model().PainCount = 255;
         f.SoundsPanel().edPainName->SetText("one more");
         f.SoundsPanel().sbAddPainClick();
         // Entries and count are put back together. The cases for packing and for playing a sound
         // need "scream" as the first pain sound again.
         f.Model().PainSounds = {{"scream", 1}, {"N/A", 1}, {"", 0}};
         f.Model().PainCount = 1;
       }},
      {"the frame walk before the first frame",
       [&] {
         // First animation, first weapon, first frame: there is nothing left to step back to.
         select(0, 0, 0);
         w.Key(Qt::Key_PageUp);
       }},
      {"the frame walk past the last frame",
       [&] {
         const int last = static_cast<int>(f.Catalogue().AnimationKinds.size()) - 1;
         // The last frame's index is the count less one: 8 frames give 7. An animation with no
         // frames would give -1, so the count is raised to at least 1 and frame 0 is chosen.
         select(last, static_cast<int>(f.Catalogue().WeaponKinds.size()) - 1,
                std::max<int>(1, f.Model().Animations[last].Frames) - 1);
         w.Key(Qt::Key_PageDown);
       }},
      {"following the hand until it hides",
       [&] {
         select(1, 0, 0);
         w.Shortcut(Qt::Key_T, Qt::ControlModifier);
         // The walk has to stop at the frame where the hand hides; had it stopped elsewhere, the
         // message would be about something else.
         ASSERT_EQ(f.Preview().CurrentFrame, kHidden);
       }},
      {"following the hand one frame, for every weapon",
       [&] {
         f.Menu().acTrackAllWeapons->setChecked(true);
         select(1, 0, 3);
         f.acFollowHandClick(false);
         // Switched off again so that the following cases work on one weapon.
         f.Menu().acTrackAllWeapons->setChecked(false);
       }},
      {"following the hand found in no frame",
       [&] {
         select(1, 0, 4);
         f.acFollowHandClick(false);
       }},
      {"following the hand from a clear point",
       [&] {
         select(1, 0, 6);
         f.acFollowHandClick(false);
       }},
      {"following the hand with settings out of range",
       [&] {
         f.TrackOptions().Radius = 1000;
         f.acFollowHandClick(true);
         // TrackOptions() gives access to the window's own settings, so the bad radius would stay
         // and spoil the next cases; a default value replaces it.
         f.TrackOptions() = TrackSettings{};
       }},
      {"following the hand over a sheet narrower than the frames",
       [&] {
         // Nine frames need 9 * 64 = 576 pixels, while the sheet holds eight, 512 pixels. Set in
         // the model directly, and put back the same way.
         f.Model().Animations[1].Frames = 9;
         f.acFollowHandClick(false);
         f.Model().Animations[1].Frames = 8;
       }},
      {"following the hand without a sheet",
       [&] {
         // Stand names a sheet that was not written to the folder. Afterwards Walk is chosen
         // again, which the marker cases work on.
         select(0, 0, 0);
         f.acFollowHandClick(false);
         select(1, 0, 0);
       }},
      {"a marker that is not there",
       [&] {
         w.Dialogs.Files.push_back(w.QPath("m/none.tga"));
         f.acMarkerPointsClick();
       }},
      {"a marker of another size", [&] { marker("m/small.tga", SolidTGA(64, 64, 255, 255, 255, 0)); }},
      {"a marker without transparency", [&] { marker("m/opaque.tga", SolidTGA(8 * 64, 64, 255, 255, 255)); }},
      {"a marker with frames unmarked and marks too far apart",
       [&] {
         marker("m/marker.tga", MakeTGA(8 * 64, 64, [](int x, int y) -> std::array<unsigned char, 4> {
                  const int frame = x / 64, fx = x % 64;
                  // Frame 0 has one mark at (5, 6). Frame 2 has two in one row, at 1 and 60, so 59
                  // pixels apart, too far to be one marker. The other six frames have none. One
                  // picture thus brings up both complaints.
                  const bool on = (frame == 0 && fx == 5 && y == 6) || (frame == 2 && (fx == 1 || fx == 60) && y == 9);
                  return {255, 255, 255, static_cast<unsigned char>(on ? 255 : 0)};
                }));
       }},
      {"an export with no weapon chosen",
       [&] {
         // Set past the controls, to reach a state without a weapon; index 0 is put back for the
         // cases after it.
         f.Preview().CurrentWeapon = -1;
         f.acExportClick();
         f.Preview().CurrentWeapon = 0;
       }},
      {"an export to neither a GIF nor a PNG",
       [&] {
         w.Dialogs.Files.push_back(w.QPath("m/walk.jpg"));
         f.acExportClick();
       }},
      {"an export too large",
       [&] {
         const TPoint kept = f.Model().Animations[1].Points[0][1];
         // A point far to the right makes the composed picture enormous, but only with the fixed
         // 64 x 64 size switched off, and the zoom enlarges it further. The point, the fixed size
         // and the zoom button are put back afterwards.
         f.Model().Animations[1].Points[0][1] = {100000, 20};
         f.RenderPanel().cbClip->SetChecked(false);
         f.RenderPanel().seZoom->SetValue(16);
         // A click flips the button, so it is made only when the button is up; otherwise it would
         // switch the zoom off.
         if (!f.RenderPanel().sbZoom->Down()) QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
         w.Dialogs.Files.push_back(w.QPath("m/huge.gif"));
         f.acExportClick();
         f.Model().Animations[1].Points[0][1] = kept;
         f.RenderPanel().cbClip->SetChecked(true);
         QTest::mouseClick(f.RenderPanel().sbZoom, Qt::LeftButton);
       }},
      {"an export written with a note",
       [&] {
         // A sheet of 4096 colours: a GIF frame holds 256.
         w.Write("m/colours.tga", MakeTGA(64, 64, [](int x, int y) -> std::array<unsigned char, 4> {
                   return {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 128, 255};
                 }));
         select(0, 0, 0);
         f.AnimationPanel().edAnimFile->SetText("colours.tga");
         f.AnimationPanel().edAnimFileExit();
         w.Dialogs.Files.push_back(w.QPath("m/stand.gif"));
         f.acExportClick();
         // The file must exist: the text is a note on a successful export, not an error.
         ASSERT_TRUE(FileExists(w.Path("m/stand.gif")));
         // Stand loses its sheet again, as the packing case needs an empty animation to fill.
         f.acUndoClick();
         select(1, 0, 0);
       }},
      {"the check before packing, then filling the empty animations",
       [&] {
         // Packing first asks where to save and then shows the problems, so both answers are
         // queued beforehand. The second round adds a true to the answer, which accepts the
         // filling and leads to the question which animation to take.
         w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
         w.Dialogs.ProblemAnswers.push_back({false, -1});
         f.sbSaveQVPAKClick();
         ASSERT_EQ(w.Dialogs.Problems.size(), 1u);
         // A sound is missing: packing cannot succeed; with Walk's pictures whole, filling the others
         // from it is offered, and the sound stays missing.
         f.Model().Animations[1].Mask = "walk";
         w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
         w.Dialogs.ProblemAnswers.push_back({false, -1, true});
         f.sbSaveQVPAKClick();
         ASSERT_EQ(w.Dialogs.AnimationQuestions.size(), 1u);
         // Undo takes back the filling. The mask was set in the model directly, so it is put back
         // by hand on the next line.
         f.acUndoClick();
         f.Model().Animations[1].Mask = "N/A";
       }},
      {"a paint program's picture offered for conversion, into a file that is there",
       [&] {
         // The eight bytes of a PNG signature followed by zeros: enough to be known as a PNG by
         // its start, with no picture behind it.
         w.Write("m/paint.png", std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\0'));
         // The conversion would write to this name, so a file already there brings up the question
         // about replacing it.
         w.Write("m/paint.tga", "taken");
         w.Dialogs.Files.push_back(w.QPath("m/paint.png"));
         w.Dialogs.ConversionAnswers.push_back(true);
         f.AnimationPanel().sbAnimMaskOpenClick();
         ASSERT_EQ(w.Dialogs.YesNoAsked.size(), 1u);
         f.acUndoClick();
       }},
      {"a typed picture that is no file",
       [&] {
         f.AnimationPanel().edAnimMask->SetText("nowhere");
         // Setting a text from code leaves the field unmodified, so it is marked by hand to count
         // as typed by the user.
         f.AnimationPanel().edAnimMask->setModified(true);
         f.AnimationPanel().edAnimMaskExit();
         f.acUndoClick();
       }},
      {"a sound played that is not there, and the status line after a save",
       [&] {
         f.SoundsPanel().lbPain->SetItemIndex(0);
         f.SoundsPanel().lbPainClick();
         f.SoundsPanel().sbPainPlayClick();
         w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
         f.sbMSaveClick();
         // The status line and the menu texts never pass through the dialogs, so they are added to
         // the record by hand to be checked along with the rest.
         w.Dialogs.Messages.push_back(f.statusBar()->currentMessage());  // shown, though not in a box
         w.Dialogs.Messages.push_back(f.Menu().acRedo->text() + " / " + f.Menu().acUndo->text());
       }},
      {"a file another program changed",
       [&] {
         // Written behind the window's back after the save in the case before, so the file no
         // longer holds what the window put there and the next save has to ask.
         w.Write("m/model.txt", "[Model]\r\nname=Other\r\n");
         w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
         f.sbMSaveClick();
         ASSERT_EQ(w.Dialogs.ChangedAsked.size(), 1u);
       }},
      {"the point tools' offsets",
       [&] {
         f.acShiftPointsClick();
         f.acCopyWeaponPointsClick();
       }},
      {"the about box", [&] { f.N15Click(); }},
      {"a picture dropped off the panels",
       [&] {
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(w.QPath("m/walk.tga"))});
         // Label4 lies directly on the client area, outside the panels, so no panel takes the
         // drop. The events go to the window, hence the point is mapped to its coordinates.
         const QPoint at = f.Strip().Label4->mapTo(&f, f.Strip().Label4->rect().center());
         // A drag enters before it drops, so both events are sent, in that order. sendEvent
         // delivers at once and takes no ownership, so the events and their data can live on the
         // stack.
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&f, &enter);
         QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&f, &drop);
       }},
      {"a command out of memory", [&] { RunEvent([] { throw std::bad_alloc(); }); }},
      {"a command failing for no known reason", [&] { RunEvent([] { throw 7; }); }},
      {"settings that cannot be written",
       [&] {
         // The settings file lies in a folder named for the organisation, so going up twice from
         // its name gives the base folder, which is what setPath expects when it is put back.
         const QString before = QFileInfo(QFileInfo(QSettings("vesmer", "vesmer").fileName()).path()).path();
         // A folder stands where the settings file should be, so writing fails for any user, even
         // one whom file permissions do not stop.
         std::filesystem::create_directories(w.Path("settings/vesmer/vesmer.conf"));
         QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, w.QPath("settings"));
         f.Menu().acTrackAllWeapons->toggle();
         QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
         // The second toggle comes after the path is back: it returns the option to its former
         // state and stores it in the usual place.
         f.Menu().acTrackAllWeapons->toggle();
       }},
      // Last: the model then lives in another folder.
      {"carrying the files into another folder",
       [&] {
         w.Dialogs.Files.push_back(w.QPath("other/model.txt"));
         f.sbMSaveClick();
         ASSERT_EQ(w.Dialogs.Carried.size(), 1u);
       }},
  };
  const QString dir = QString::fromStdString(w.Dir.path().string());
  for (const Case& c : cases) {
    const qsizetype before = Shown(w.Dialogs).size();
    c.show();
    const QStringList shown = Shown(w.Dialogs);
    // A case that shows nothing would pass every language check, so the record must grow with each
    // one.
    EXPECT_GT(shown.size(), before) << c.what << ": nothing shown";
    // Each fixture has its own temporary folder. With the path replaced, messages naming a file
    // can be compared between two walks.
    walked.push_back({c.what, shown.mid(before).replaceInStrings(dir, "<dir>")});
  }
  return walked;
}

TEST(EnglishInterface, EveryMessageAndDialogOfTheWindowIsInEnglish) {
  testing::WindowFixture w;
  for (const ShownBy& c : ShowEveryMessage(w, kEnglish))
    for (const QString& text : c.texts) EXPECT_FALSE(HasCyrillic(text)) << c.what << ": " << text.toStdString();
  // The reports and the check's lines were the ones meant, not some other message.
  const QString all = Shown(w.Dialogs).join("\n");
  // These parts depend on the cases and on kModel: "scream" is its first pain sound, and the grip
  // point 90:1 lies outside a frame 64 pixels wide. Changing either means changing them here.
  for (const char* part : {"Stopped at frame 5", "for every weapon", "found in no frame", "Without a marker",
                           "too far apart", "Export written.", "error: pain sound 1 \"scream\": not found",
                           "warning: Walk: pistol grip points outside", "Walk sheet: ", "No further! This is the end!"})
    EXPECT_TRUE(all.contains(part)) << part;
  // Qt's standard buttons ("Save changes?" has Save, Discard and Cancel) follow [Interface] Language.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Discard"), "Discard");
}

// The bundled Russian catalogue lists every text the window shows, each as the window has it built
// in: the same walk with it and with a copy of it without [Messages] shows the same texts.
TEST(RussianInterface, TheBundledCatalogueListsEveryTextAsItIsBuiltIn) {
  const std::string bundled = VESMER_SOURCE_DIR "/data/vesmer.ini";
  const std::string text = testing::ReadFile(bundled);
  const std::size_t messages = text.find("[Messages]");
  ASSERT_NE(messages, std::string::npos);
  // A nearly empty section would leave the built-in texts in both walks, and the comparison would
  // then prove nothing; so the number of entries is checked first.
  EXPECT_GT(std::count(text.begin() + static_cast<std::ptrdiff_t>(messages), text.end(), '='), 80);
  testing::WindowFixture withTexts, builtIn;
  builtIn.Write("catalogue/vesmer.ini", text.substr(0, messages));  // [Messages] is the last section
  // The walk expects sprites beside the catalogue, and the shortened copy lies in a folder of its
  // own.
  std::filesystem::copy(VESMER_SOURCE_DIR "/data/Weapons", builtIn.Path("catalogue/Weapons"));
  const std::vector<ShownBy> listed = ShowEveryMessage(withTexts, QString::fromStdString(bundled));
  const std::vector<ShownBy> own = ShowEveryMessage(builtIn, builtIn.QPath("catalogue/vesmer.ini"));
  // Both walks run the same cases in the same order, so equal positions belong together; the sizes
  // are compared before the loop indexes both lists.
  ASSERT_EQ(listed.size(), own.size());
  for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].texts, own[i].texts) << listed[i].what;
}

// The dialogs Qt draws take their texts from the window's catalogue; without one, today's Russian.
TEST(DialogTexts, AreTheBuiltInRussianOnesOrTheCataloguesEnglishOnes) {
  const QStringList russian = ui::DialogTexts::From({}).All();
  // In the order in which All() returns the texts; a text added there needs its place here.
  const char* const expected[] = {
      "Сохранить изменения?",
      "Проверка перед упаковкой",
      "Найдены проблемы (двойной щелчок переходит к месту):",
      "Вернуться",
      "Всё равно запаковать",
      "Заполнить пустые анимации...",
      ("Файл описания хранит только имена файлов, поэтому картинки и звуки должны лежать рядом с ним. Из новой "
       "папки не найдутся:"),
      "Скопировать их туда?",
      "Скопировать",
      "Сохранить так",
      "Оружие:",
      "Сдвиг по X:",
      "Сдвиг по Y:",
      "Слежение за рукой",
      "Сторона образца:",
      "Радиус поиска:",
      "Порог различия (больше — терпимее):",
      " пикс."};
  ASSERT_EQ(russian.size(), static_cast<qsizetype>(std::size(expected)));
  for (qsizetype i = 0; i < russian.size(); ++i) EXPECT_EQ(russian[i], QString::fromUtf8(expected[i]));

  // The real dialogs of a window started with the English catalogue.
  testing::App();
  // Built without the fixture, which would put scripted dialogs in place of the real ones whose
  // texts are wanted here.
  TForm1 form(kEnglish);
  testing::RecordingProgress progress;
  // Set before FormCreate, so that loading already reports to the recorder and not to a progress
  // window.
  form.SetProgressWindow(&progress);
  form.FormCreate();
  auto* dialogs = dynamic_cast<ui::QtDialogs*>(&form.Dialogs());
  ASSERT_NE(dialogs, nullptr);
  const ui::DialogTexts english = dialogs->Texts();
  const QStringList texts = english.All();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    // An empty text has no Cyrillic letters and would pass the next check, so blank ones are
    // rejected on their own.
    EXPECT_FALSE(texts[i].trimmed().isEmpty()) << i;
    EXPECT_FALSE(HasCyrillic(texts[i])) << texts[i].toStdString();
  }
  EXPECT_EQ(english.TrackPixels, " px");  // the blank before it kept
}

// The Russian interface words the check's lines in Russian too, and the files it would carry.
TEST(RussianInterface, ThePackChecksLinesAndTheCarriedFilesAreInRussian) {
  // The model is made to fail in many ways: the sound and the gibs mask have no file, Stand is
  // absent, the Walk sheet is 100 pixels wide where three frames need 192, its mask is 128 wide,
  // and the third point lies at x = 90.
  testing::WindowFixture w;
  std::filesystem::create_directories(w.Path("m"));
  std::filesystem::create_directories(w.Path("other"));
  TForm1& f = w.Start();
  w.Write("m/walk.tga", SolidTGA(100, 64, 1, 2, 3));
  w.Write("m/wmask.tga", SolidTGA(128, 64, 1, 2, 3));
  w.Write("m/gibs.tga", SolidTGA(32, 16, 1, 2, 3));
  w.Write("m/model.txt",
          "[Model]\r\nname=M\r\n[Sound]\r\npain1=scream\r\n[Gibs]\r\nResource=gibs\r\nMask=gone\r\n"
          "[WalkAnim]\r\nresource=walk\r\nmask=wmask\r\nframes=3\r\npistol_points=1:1,2:2,90:2\r\n");
  w.Open("m/model.txt");
  w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
  w.Dialogs.ProblemAnswers.push_back({false, -1});
  f.sbSaveQVPAKClick();
  ASSERT_EQ(w.Dialogs.Problems.size(), 1u);
  const QStringList lines = w.Dialogs.Problems[0];
  EXPECT_GE(lines.size(), 6) << lines.join("\n").toStdString();  // sound, gibs mask, Stand, Walk's sheet, mask, points
  for (const QString& line : lines) {
    EXPECT_TRUE(line.startsWith(QString::fromUtf8("ошибка: ")) ||
                line.startsWith(QString::fromUtf8("предупреждение: ")))
        << line.toStdString();
    // The word before the first ": " is Russian in any case, so only the rest of the line is
    // examined.
    EXPECT_TRUE(HasCyrillic(line.section(": ", 1))) << line.toStdString();
  }
  // Frames are counted from 1 in the texts: the point 90:2 is the third in the list, at index 2,
  // and is reported as frame 3.
  EXPECT_TRUE(
      lines.contains(QString::fromUtf8("предупреждение: Walk: точки оружия pistol вне кадра 64 x 64: кадр 3 (90:2)")))
      << lines.join("\n").toStdString();

  w.Dialogs.Files.push_back(w.QPath("other/model.txt"));
  f.sbMSaveClick();
  ASSERT_EQ(w.Dialogs.Carried.size(), 1u);
  // Three files exist to be carried: walk, wmask and gibs. The sound "scream" and the mask "gone"
  // have none.
  EXPECT_EQ(w.Dialogs.Carried[0].size(), 3) << w.Dialogs.Carried[0].join("\n").toStdString();
  // Here the part before the first ": " is examined, since what follows it names the file, in
  // Latin letters.
  for (const QString& line : w.Dialogs.Carried[0])
    EXPECT_TRUE(HasCyrillic(line.section(": ", 0, 0))) << line.toStdString();
}

}  // namespace
}  // namespace vesmer
