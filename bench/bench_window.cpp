// The window's redraw (composition, then painting the exposed part of the preview) and its
// start-up to the first shown preview, each beside its anchor: the composition alone, and an
// empty Qt window's start-up. Run under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>

#include "app/Unit2.h"
#include "background/Background.h"
#include "background/JpegFiles.h"
#include "preview/Compose.h"
#include "support/PrivateSettings.h"
#include "support/TempDir.h"
#include "support/TgaHeader.h"
#include "ui/Dialogs.h"
#include "ui/vesmeru.h"

namespace {

using vesmer::testing::TempDir;
using vesmer::testing::WriteFile;

// A 32-bit picture whose bytes run blue, green, red, alpha: blue is the shade, green follows x and
// red follows y, each wrapping after 255. The bytes go after the 18-byte header, so 40 x 16 makes
// 18 + 2560 = 2578 bytes.
std::string Tga(int w, int h, unsigned char shade) {
  std::string t = vesmer::testing::TgaHeader32(w, h);
  t.reserve(18 + std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Every third diagonal is half transparent, so blending has work to do: on row 0, x = 0 and
      // x = 3 get 128 while x = 1 and x = 2 get 255.
      const unsigned char a = (x + y) % 3 ? 255 : 128;
      t += char(shade), t += char(x), t += char(y), t += char(a);
    }
  return t;
}

// Answers at once instead of opening a window, so a benchmark can go through the form's own
// handlers without a user.
class SilentDialogs final : public vesmer::ui::IDialogs {
 public:
  // Stays set after use: each later OpenFile gets the same path until it is replaced.
  std::optional<QString> Answer;
  std::optional<QString> OpenFile(const vesmer::ui::FileDialogSpec&) override { return Answer; }
  std::optional<QString> SaveFile(const vesmer::ui::FileDialogSpec&) override { return std::nullopt; }
  std::optional<QString> PickPicture(const vesmer::ui::FileDialogSpec&) override { return std::nullopt; }
  std::optional<QColor> PickColour(const QColor&) override { return std::nullopt; }
  void ShowMessage(const QString&) override {}
};

// A bundled-size catalogue and a model with a 4-frame sheet, a weapon and a 1024 x 1024 background.
struct Scene {
  // Declaration order matters: members are destroyed in reverse, so the form goes first, while the
  // dialogs and the progress window it was given pointers to still exist, and the folder goes
  // last.
  TempDir dir;
  SilentDialogs dialogs;
  TForm2 progress;
  std::unique_ptr<TForm1> form;

  // big: zoom 8, no clip, over a 1024 x 1024 background (a TGA, or a JPEG when jpeg is set).
  // frames: the Stand sheet's frame count.
  explicit Scene(bool big, bool jpeg = false, int frames = 4) {
    WriteFile(dir.file("vesmer.ini"),
              "[General]\r\nbg_R=10\r\nbg_G=20\r\nbg_B=30\r\np_R=200\r\np_G=0\r\np_B=0\r\nAnimations=1\r\n"
              "Weapons=1\r\n[Animations]\r\nA1ID=Stand\r\nA1Name=Stand\r\nA1ShowWeapon=1\r\n"
              "[Weapons]\r\nW1ID=pistol\r\nW1Name=Pistol\r\nW1X=4\r\nW1Y=5\r\n");
    WriteFile(dir.file("Weapons/pistol.tga"), Tga(40, 16, 90));
    WriteFile(dir.file("stand.tga"), Tga(64 * frames, 64, 200));
    WriteFile(dir.file("standmask.tga"), Tga(64 * frames, 64, 255));
    WriteFile(dir.file("bg.tga"), Tga(1024, 1024, 60));
    WriteFile(dir.file("m.txt"), "[StandAnim]\r\nresource=stand\r\nmask=standmask\r\nframes=" + std::to_string(frames) +
                                     "\r\npistol_points=40:40,41:40,42:40,43:40\r\n");
    form = std::make_unique<TForm1>(QString::fromStdString(dir.file("vesmer.ini")), &dialogs);
    form->SetProgressWindow(&progress);
    form->show();
    dialogs.Answer = QString::fromStdString(dir.file("m.txt"));
    form->sbMOpenClick();
    if (big && jpeg) {
      std::vector<std::uint8_t> samples;
      for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) samples.insert(samples.end(), {std::uint8_t(x), std::uint8_t(y), 60});
      WriteFile(dir.file("bg.jpg"), vesmer::testing::EncodeJpeg(1024, 1024, samples));
      vesmer::Canvas picture;
      if (vesmer::LoadBackgroundPicture(dir.file("bg.jpg"), picture)) std::abort();
      form->RenderPanel().UseBackground(std::move(picture));
    } else if (big) {
      vesmer::TTGAFile image;
      image.LoadFromFile(dir.file("bg.tga"));
      form->RenderPanel().UseBackground(std::move(image));
    }
    if (big) {
      form->RenderPanel().cbBgOnOff->SetChecked(true);
      form->RenderPanel().cbClip->SetChecked(false);
      form->RenderPanel().seZoom->SetValue(8);
      form->RenderPanel().sbZoom->SetDown(true);
      form->RenderPanel().sbZoomClick();
    }
    QApplication::processEvents();
  }
};

// One application for the redraw benchmarks; the start-up ones make their own each time.
struct App {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these members
  // come before app: they are initialised first and destroyed last.
  int argc = 1;
  char name[16] = "bench_window";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};

void Redraw(benchmark::State& state, bool big) {
  App app;
  Scene scene(big);
  TForm1& f = *scene.form;
  int frame = 0;
  for (auto _ : state) {
    f.Strip().seFrame->SetValue(frame = (frame + 1) % 4);  // a new frame: recompose and repaint
    f.PointPanel().Image->repaint();                       // paints what the scroll box exposes
  }
  state.counters["image_w"] = f.PointPanel().Image->width();
  state.counters["box_w"] = f.PointPanel().ScrollBox2->width();
}

void Compose(benchmark::State& state, bool big) {
  App app;
  Scene scene(big);
  TForm1& f = *scene.form;
  vesmer::PreviewSettings s;
  s.BackgroundColour = f.RenderPanel().shaBg->BrushColour();
  s.PlayerColour = f.RenderPanel().shaPlayer->BrushColour();
  s.BackgroundOn = f.RenderPanel().cbBgOnOff->Checked();
  s.ShowWeapon = true;
  s.Clip = f.RenderPanel().cbClip->Checked();
  s.SelectedAnimation = 0;
  s.SelectedWeapon = 0;
  const vesmer::PreviewPictures p{f.Document().Stores, f.Document().GibsImage, f.Document().GibsMaskImage,
                                  f.RenderPanel().BackgroundImage(), f.RenderPanel().BackgroundPicture()};
  vesmer::Canvas preview = f.PreviewCanvas(), gibs = f.GibsCanvas();  // composed into as the window's are
  for (auto _ : state) {
    f.Preview().CurrentFrame = (f.Preview().CurrentFrame + 1) % 4;
    benchmark::DoNotOptimize(vesmer::ComposePreview(f.Catalogue(), f.Model(), p, s, f.Preview(), preview, gibs));
  }
}

// The frame strip of a 255-frame animation: every thumbnail composed again (a new animation, weapon
// or colour), and the one of a nudged point. Both must stay far inside a 16 ms playback tick.
void BM_FrameStrip_Whole255(benchmark::State& state) {
  App app;
  Scene scene(false, false, 255);
  TForm1& f = *scene.form;
  if (f.FramesPanel().FrameStrip1->Count() != 255) std::abort();
  for (auto _ : state) {
    f.FramesPanel().Refresh();
    f.RedrawPreview();
    f.FramesPanel().ComposeRemaining();  // all 255, as the idle moments compose them
  }
  state.counters["thumbnails"] = benchmark::Counter(double(f.FramesPanel().Composed()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameStrip_Whole255)->Unit(benchmark::kMillisecond);

void BM_FrameStrip_OnePointNudged255(benchmark::State& state) {
  App app;
  Scene scene(false, false, 255);
  TForm1& f = *scene.form;
  f.PointPanel().sbWeapPick->SetDown(true);
  int step = 0;
  for (auto _ : state) f.FormKeyDown(++step % 2 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
}
BENCHMARK(BM_FrameStrip_OnePointNudged255)->Unit(benchmark::kMicrosecond);

void BM_Redraw_AtRest255(benchmark::State& state) {
  App app;
  Scene scene(false, false, 255);
  TForm1& f = *scene.form;
  for (auto _ : state) f.RedrawPreview();
}
BENCHMARK(BM_Redraw_AtRest255)->Unit(benchmark::kMicrosecond);

// One step of a drag on the zoomed preview: a mouse move on Image to the repainted preview.
void DragStep(benchmark::State& state, bool jpeg) {
  App app;
  Scene scene(true, jpeg);
  TForm1& f = *scene.form;
  f.PointPanel().sbWeapPick->SetDown(true);
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, f.PointPanel().Image->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(f.PointPanel().Image, &e);
  };
  send(QEvent::MouseButtonPress, {320, 320}, Qt::LeftButton, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 16;
    send(QEvent::MouseMove, {320 + 8 * step, 320 + 8 * step}, Qt::NoButton, Qt::LeftButton);
    f.PointPanel().Image->repaint();
  }
  send(QEvent::MouseButtonRelease, {320, 320}, Qt::LeftButton, Qt::NoButton);
  state.counters["image_w"] = f.PointPanel().Image->width();
}

void BM_DragStep_Zoom8_NoClip_Background1024(benchmark::State& s) { DragStep(s, false); }
void BM_DragStep_Zoom8_NoClip_JpegBackground1024(benchmark::State& s) { DragStep(s, true); }
BENCHMARK(BM_DragStep_Zoom8_NoClip_Background1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_Zoom8_NoClip_JpegBackground1024)->Unit(benchmark::kMicrosecond);
void BM_Redraw_Zoom8_NoClip_Background1024(benchmark::State& s) { Redraw(s, true); }
void BM_Compose_Zoom8_NoClip_Background1024(benchmark::State& s) { Compose(s, true); }
void BM_Redraw_AtRest64(benchmark::State& s) { Redraw(s, false); }
void BM_Compose_AtRest64(benchmark::State& s) { Compose(s, false); }
BENCHMARK(BM_Redraw_Zoom8_NoClip_Background1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose_Zoom8_NoClip_Background1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw_AtRest64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compose_AtRest64)->Unit(benchmark::kMicrosecond);

// --- start-up ---

class PaintSeen final : public QObject {
 public:
  bool seen = false;
  bool eventFilter(QObject*, QEvent* e) override {
    // The filter runs before the widget gets the event; returning false lets the paint go ahead.
    // It has finished by the time processEvents returns to the waiting loop.
    if (e->type() == QEvent::Paint) seen = true;
    return false;
  }
};

// The widget must already be shown, since only a paint event ends the loop.
void WaitForPaint(QWidget* w) {
  PaintSeen spy;
  w->installEventFilter(&spy);
  while (!spy.seen) QApplication::processEvents(QEventLoop::AllEvents, 5);
  w->removeEventFilter(&spy);
}

// Start-up counts from the application's creation to the first paint of the preview (of the empty
// window, for the anchor).
// 40 weapon kinds x 3 suffixes (120 sprites on disk) and 20 animation kinds.
struct BigCatalogue {
  TempDir dir;
  BigCatalogue() {
    std::string ini =
        "[General]\r\nAnimations=20\r\nWeapons=40\r\nSuffixN=3\r\nSuffix0=\r\nSuffix1=_up\r\n"
        "Suffix2=_down\r\nbg_R=1\r\nbg_G=2\r\nbg_B=3\r\np_R=4\r\np_G=5\r\np_B=6\r\n[Animations]\r\n";
    // The suffix index is a % 3, so kinds 1, 2, 3 take suffixes 1, 2, 0 and all three are in use.
    for (int a = 1; a <= 20; ++a)
      ini += "A" + std::to_string(a) + "ID=Anim" + std::to_string(a) + "\r\nA" + std::to_string(a) + "Name=Anim " +
             std::to_string(a) + "\r\nA" + std::to_string(a) + "ShowWeapon=1\r\nA" + std::to_string(a) +
             "Suffix=" + std::to_string(a % 3) + "\r\n";
    ini += "[Weapons]\r\n";
    for (int w = 1; w <= 40; ++w) {
      const std::string id = "weapon" + std::to_string(w);
      ini += "W" + std::to_string(w) + "ID=" + id + "\r\nW" + std::to_string(w) + "Name=Weapon " + std::to_string(w) +
             "\r\nW" + std::to_string(w) + "X=4\r\nW" + std::to_string(w) + "Y=5\r\n";
      for (const char* suffix : {"", "_up", "_down"})
        WriteFile(dir.file("Weapons/" + id + suffix + ".tga"), Tga(40, 16, static_cast<unsigned char>(w)));
    }
    WriteFile(dir.file("vesmer.ini"), ini);
  }
};

void BM_StartUp_ToFirstPreview_40x3Weapons_20Animations(benchmark::State& state) {
  BigCatalogue catalogue;
  SilentDialogs dialogs;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    auto app = std::make_unique<App>();
    auto form = std::make_unique<TForm1>(QString::fromStdString(catalogue.dir.file("vesmer.ini")), &dialogs);
    TForm2 progress;
    form->SetProgressWindow(&progress);
    form->show();
    WaitForPaint(form->PointPanel().Image);
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    form.reset();
  }
}
BENCHMARK(BM_StartUp_ToFirstPreview_40x3Weapons_20Animations)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUp_EmptyQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    auto app = std::make_unique<App>();
    auto window = std::make_unique<QWidget>();
    window->resize(617, 667);
    window->show();
    WaitForPaint(window.get());
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    window.reset();
  }
}
BENCHMARK(BM_StartUp_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- opening a model ---

// A model of `animations` kinds, each a 255-frame sheet and its mask (16320 x 64, 4 MiB each once
// decoded), with one weapon.
struct SheetModel {
  TempDir dir;
  explicit SheetModel(int animations) {
    std::string ini = "[General]\r\nAnimations=" + std::to_string(animations) +
                      "\r\nWeapons=1\r\nSuffixN=1\r\nSuffix0=\r\n[Animations]\r\n";
    std::string model;
    for (int a = 1; a <= animations; ++a) {
      const std::string n = std::to_string(a);
      ini += "A" + n + "ID=Anim" + n + "\r\nA" + n + "Name=Anim " + n + "\r\nA" + n + "ShowWeapon=1\r\n";
      model += "[Anim" + n + "Anim]\r\nresource=s" + n + "\r\nmask=m" + n + "\r\nframes=255\r\n";
      WriteFile(dir.file("s" + n + ".tga"), Tga(64 * 255, 64, static_cast<unsigned char>(a)));
      WriteFile(dir.file("m" + n + ".tga"), Tga(64 * 255, 64, 255));
    }
    ini += "[Weapons]\r\nW1ID=pistol\r\nW1Name=Pistol\r\nW1X=4\r\nW1Y=5\r\n";
    WriteFile(dir.file("Weapons/pistol.tga"), Tga(40, 16, 90));
    WriteFile(dir.file("vesmer.ini"), ini);
    WriteFile(dir.file("m.txt"), model);
  }
};

// From the open command to the preview painted, the window already up: the demo is the anchor.
void OpenToFirstPreview(benchmark::State& state, const std::string& catalogue, const std::string& model) {
  App app;
  SilentDialogs dialogs;
  TForm1 form(QString::fromStdString(catalogue), &dialogs);
  TForm2 progress;
  form.SetProgressWindow(&progress);
  form.show();
  QApplication::processEvents();
  dialogs.Answer = QString::fromStdString(model);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    form.sbMOpenClick();
    form.PointPanel().Image->repaint();
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
  }
}

void BM_Open_ToFirstPreview_Demo(benchmark::State& state) {
  OpenToFirstPreview(state, VESMER_SOURCE_DIR "/data/vesmer.ini", VESMER_SOURCE_DIR "/data/demo/demo.txt");
}
BENCHMARK(BM_Open_ToFirstPreview_Demo)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Open_ToFirstPreview_20Animations255(benchmark::State& state) {
  SheetModel model(20);
  OpenToFirstPreview(state, model.dir.file("vesmer.ini"), model.dir.file("m.txt"));
}
BENCHMARK(BM_Open_ToFirstPreview_20Animations255)->UseManualTime()->Unit(benchmark::kMillisecond);

// The process's peak resident memory with a model of 64 animations of 255-frame sheets open and its
// first animation shown: only the pictures shown are decoded (goal: under 300 MiB).
void BM_Open_64Animations255_PeakMemory(benchmark::State& state) {
  SheetModel model(64);
  App app;
  SilentDialogs dialogs;
  TForm1 form(QString::fromStdString(model.dir.file("vesmer.ini")), &dialogs);
  TForm2 progress;
  form.SetProgressWindow(&progress);
  form.show();
  QApplication::processEvents();
  dialogs.Answer = QString::fromStdString(model.dir.file("m.txt"));
  for (auto _ : state) {
    form.sbMOpenClick();
    form.FramesPanel().ComposeRemaining();
    form.PointPanel().Image->repaint();
  }
  if (form.Model().Animations.size() != 64 || !form.Document().Stores.AnimationSheets[0].Loaded) std::abort();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Open_64Animations255_PeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  // Must come before the first QApplication, which picks its platform plugin as it is constructed.
  // A value set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vesmer::testing::UsePrivateSettings();  // every scene opens a model, which lists it among the recent files
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
