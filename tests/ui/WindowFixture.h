#pragma once
// A real main window under test: a catalogue and a model written into a temporary folder, the real
// progress window behind a recorder, and a scripted dialog seam that answers and records.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit2.h"
#include "support/PrivateSettings.h"
#include "support/TempDir.h"
#include "support/TgaHeader.h"
#include "ui/Dialogs.h"
#include "ui/vesmeru.h"

namespace vesmer::testing {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    UsePrivateSettings();
    return new QApplication(argc, argv);
  }();
  return *app;
}

class ScriptedDialogs final : public ui::IDialogs {
 public:
  // Answers in order; an answer of nullopt (or none left) is a cancel.
  std::deque<std::optional<QString>> Files;
  std::deque<std::optional<QColor>> Colours;
  std::vector<QString> Asked;     // names of the file dialogs shown, in order
  std::vector<QString> Offered;   // the path each file dialog opened with, in order
  std::vector<QString> Messages;  // every message box's text

  std::optional<QString> OpenFile(const ui::FileDialogSpec& d) override { return Answer(d); }
  std::optional<QString> SaveFile(const ui::FileDialogSpec& d) override { return Answer(d); }
  std::optional<QString> PickPicture(const ui::FileDialogSpec& d) override { return Answer(d); }
  std::optional<QColor> PickColour(const QColor&) override {
    if (Colours.empty()) return std::nullopt;
    auto c = Colours.front();
    Colours.pop_front();
    return c;
  }
  void ShowMessage(const QString& text) override { Messages.push_back(text); }
  // The lists of problems shown before packing (and the whole offer each time), and the answers in
  // order (none left: pack anyway).
  std::vector<QStringList> Problems;
  std::vector<ProblemsOffer> Offers;
  std::deque<ProblemsAnswer> ProblemAnswers;
  ProblemsAnswer ShowProblems(const ProblemsOffer& offer) override {
    Problems.push_back(offer.Lines);
    Offers.push_back(offer);
    if (ProblemAnswers.empty()) return {};
    const ProblemsAnswer a = ProblemAnswers.front();
    ProblemAnswers.pop_front();
    return a;
  }
  // Pictures offered for conversion (the whole text each time), and the answers in order (none left:
  // OK, no conversion); answers to yes-or-no questions (none left: no).
  std::vector<QString> ConversionsOffered;
  std::deque<bool> ConversionAnswers;
  bool OfferConversion(const QString& text, const QString&) override {
    ConversionsOffered.push_back(text);
    if (ConversionAnswers.empty()) return false;
    const bool a = ConversionAnswers.front();
    ConversionAnswers.pop_front();
    return a;
  }
  std::vector<QString> YesNoAsked;
  std::deque<bool> YesNoAnswers;
  bool AskYesNo(const QString& question) override {
    YesNoAsked.push_back(question);
    if (YesNoAnswers.empty()) return false;
    const bool a = YesNoAnswers.front();
    YesNoAnswers.pop_front();
    return a;
  }
  // Answers to "which animation do the empty ones take theirs from", in order (none left: the one
  // preselected); the names offered each time.
  std::deque<std::optional<int>> AnimationAnswers;
  std::vector<QStringList> AnimationsOffered;
  std::vector<QString> AnimationQuestions;
  std::optional<int> AskAnimation(const QString& question, const QStringList& names, int preselected) override {
    AnimationQuestions.push_back(question);
    AnimationsOffered.push_back(names);
    if (AnimationAnswers.empty()) return preselected;
    const auto a = AnimationAnswers.front();
    AnimationAnswers.pop_front();
    return a;
  }
  // Offers to copy pictures and sounds before saving elsewhere, and the answers (none left: save anyway).
  std::vector<QStringList> Carried;
  std::deque<CarryChoice> CarryAnswers;
  CarryChoice AskCarryResources(const QStringList& lines) override {
    Carried.push_back(lines);
    if (CarryAnswers.empty()) return CarryChoice::SaveAnyway;
    const CarryChoice c = CarryAnswers.front();
    CarryAnswers.pop_front();
    return c;
  }
  // Answers to the point tools' offset question, in order (none left: cancel); the title and weapons
  // each was asked with.
  std::deque<std::optional<PointOffset>> Offsets;
  std::vector<std::pair<QString, QStringList>> OffsetsAsked;
  std::optional<PointOffset> AskPointOffset(const QString& title, const QStringList& weapons) override {
    OffsetsAsked.emplace_back(title, weapons);
    if (Offsets.empty()) return std::nullopt;
    const auto o = Offsets.front();
    Offsets.pop_front();
    return o;
  }
  // Answers to the tracking's settings dialog, in order (none left: cancel); what each was offered.
  std::deque<std::optional<TrackSettings>> TrackAnswers;
  std::vector<TrackSettings> TrackOffered;
  std::optional<TrackSettings> AskTrackSettings(const TrackSettings& current) override {
    TrackOffered.push_back(current);
    if (TrackAnswers.empty()) return std::nullopt;
    const auto a = TrackAnswers.front();
    TrackAnswers.pop_front();
    return a;
  }
  // Answers to "the file was changed by another program" in order (none left: cancel), and the
  // questions asked.
  std::deque<ChangedChoice> ChangedAnswers;
  std::vector<QString> ChangedQuestions;
  std::vector<ChangedTexts> ChangedAsked;  // the whole question each time, buttons included
  ChangedChoice AskFileChanged(const ChangedTexts& texts) override {
    ChangedQuestions.push_back(texts.Question);
    ChangedAsked.push_back(texts);
    if (ChangedAnswers.empty()) return ChangedChoice::Cancel;
    const ChangedChoice c = ChangedAnswers.front();
    ChangedAnswers.pop_front();
    return c;
  }
  // Answers to "Сохранить изменения?" in order; none left is a discard.
  std::deque<SaveChoice> SaveAnswers;
  int SaveQuestions = 0;
  SaveChoice AskSaveChanges() override {
    ++SaveQuestions;
    if (SaveAnswers.empty()) return SaveChoice::Discard;
    const SaveChoice c = SaveAnswers.front();
    SaveAnswers.pop_front();
    return c;
  }

 private:
  std::optional<QString> Answer(const ui::FileDialogSpec& d) {
    Asked.push_back(d.Name);
    Offered.push_back(d.FileName);
    if (Files.empty()) return std::nullopt;
    std::optional<QString> f;
    f.swap(Files.front());
    Files.pop_front();
    return f;
  }
};

// The real progress window, with the caption and visibility after every main step recorded.
class RecordingProgress final : public IProgress {
 public:
  TForm2 Window;
  std::vector<std::pair<QString, bool>> Steps;
  std::vector<int> Starts;
  void StartProgress(int total) override {
    Starts.push_back(total);
    Window.StartProgress(total);
  }
  void StepProgress() override {
    Window.StepProgress();
    Steps.emplace_back(Window.Caption(), Window.isVisible());
  }
  void StartSubProgress(int total) override { Window.StartSubProgress(total); }
  void StepSubProgress() override { Window.StepSubProgress(); }
  void EndProgress() override { Window.EndProgress(); }
};

// 32-bit TGA as the reader takes it: 18-byte header, then BGRA rows, bottom row first.
template <class PixelOf>  // PixelOf(x, y) -> {b, g, r, a}, y counted from the top
inline std::string MakeTGA(int w, int h, PixelOf pixel) {
  std::string t = vesmer::testing::TgaHeader32(w, h);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const std::array<unsigned char, 4> p = pixel(x, y);
      t.append(reinterpret_cast<const char*>(p.data()), 4);
    }
  return t;
}
inline std::string SolidTGA(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  return MakeTGA(w, h, [=](int, int) { return std::array<unsigned char, 4>{b, g, r, a}; });
}

// Two animation kinds, three weapon kinds, two suffixes: start-up counts 2 x 2 + 3 x 2 = 10 steps.
inline const char* kCatalogue =
    "[General]\r\nbg_R=0\r\nbg_G=0\r\nbg_B=255\r\np_R=255\r\np_G=0\r\np_B=0\r\n"
    "Animations=2\r\nWeapons=3\r\nSuffixN=2\r\nSuffix0=\r\nSuffix1=_up\r\nPain=2\r\nDie=1\r\n"
    "[Animations]\r\nA1ID=Stand\r\nA1Name=Stand\r\nA1Suffix=0\r\nA1ShowWeapon=1\r\n"
    "A2ID=Walk\r\nA2Name=Walk\r\nA2Suffix=0\r\nA2ShowWeapon=1\r\n"
    "[Weapons]\r\nW1ID=pistol\r\nW1Name=Pistol\r\nW1X=10\r\nW1Y=12\r\n"
    "W2ID=shotgun\r\nW2Name=Shotgun\r\nW3ID=rifle\r\nW3Name=Rifle\r\n"
    "[Pain]\r\nP1=Low\r\nP2=High\r\n[Die]\r\nD1=Dead\r\n";

// Types text into the widget key by key, any character (QTest's key clicks take ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

class WindowFixture {
 private:
  struct AppFirst {
    AppFirst() { App(); }
  } appFirst_;  // the application exists before any widget member

 public:
  TempDir Dir;
  ScriptedDialogs Dialogs;
  RecordingProgress Progress;
  std::unique_ptr<TForm1> Form;

  ~WindowFixture() { Form.reset(); }

  std::string Path(const std::string& name) const { return Dir.file(name); }
  QString QPath(const std::string& name) const { return QString::fromStdString(Dir.file(name)); }
  void Write(const std::string& name, const std::string& bytes) const { WriteFile(Dir.file(name), bytes); }

  // Creates the window with the catalogue text (nullptr: no catalogue file at all) and shows it.
  TForm1& Start(const char* catalogue = kCatalogue, bool show = true) {
    if (catalogue) Write("vesmer.ini", catalogue);
    return StartWith(QPath("vesmer.ini"), show);
  }
  // Creates the window with the catalogue file at cataloguePath (the weapon sprites beside it) and
  // shows it.
  TForm1& StartWith(const QString& cataloguePath, bool show = true) {
    // Each window starts with the design's zoom, whatever an earlier test's window kept.
    QSettings stored("vesmer", "vesmer");
    stored.remove("zoomOn");
    stored.remove("zoomFactor");
    Form = std::make_unique<TForm1>(cataloguePath, &Dialogs);
    Form->SetProgressWindow(&Progress);
    if (show) {
      Form->show();
      Activate();
    }
    return *Form;
  }

  // Opens a description file through the open command, as the user would.
  void Open(const std::string& name) {
    Dialogs.Files.push_back(QPath(name));
    Form->sbMOpenClick();
    Activate();  // the progress window was shown on the way and took the activation
  }

  void Activate() {
    Form->activateWindow();
    (void)QTest::qWaitForWindowActive(Form.get(), 2000);
  }

  // A mouse event as Qt delivers it to the preview, buttons held included.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, Form->PointPanel().Image->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(Form->PointPanel().Image, &e);
  }
  // A left-button drag on the preview: press, one move, release.
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // Hands the keyboard to the window as a click on the preview does, then presses the key.
  void Key(Qt::Key key) {
    Form->ScrollBox2Click();
    QTest::keyClick(Form.get(), key);
  }

  // A key as the window system delivers it, so menu shortcuts see it.
  void Shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(Form->windowHandle(), key, modifiers); }
};

}  // namespace vesmer::testing
