#include "ui/panels/RenderPanel.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <exception>
#include <memory>

#include "background/Background.h"
#include "platform/Paths.h"
#include "preview/Playback.h"

namespace vesmer::ui {

RenderPanel::RenderPanel(PanelHost& host, Window& window, ControlMaker& make, QWidget* client, QWidget* parent)
    : Panel(host), window_(window) {
  pRenderOpts = make.Panel(client, "pRenderOpts", 0, 408, 305, 121, 1);
  Label2 = make.Label(pRenderOpts, "Label2", 8, 4, 83, 13, "[3] Рендеринг", true);
  sbAnimOnOff = make.Speed(pRenderOpts, "sbAnimOnOff", 4, 17, 23, 22, Glyph::Play, "Анимация вкл/выкл", true);
  sbZoom = make.Speed(pRenderOpts, "sbZoom", 28, 17, 23, 22, Glyph::Zoom, "Зум вкл/выкл", true);
  sbOpenBgPicture = make.Speed(pRenderOpts, "sbOpenBgPicture", 236, 17, 23, 22, Glyph::Open, "Открыть");
  cbBgOnOff = make.Check(pRenderOpts, "cbBgOnOff", 82, 22, 137, 17, "Фоновое изображение", false);
  Label1 = make.Label(pRenderOpts, "Label1", 1, 42, 26, 13, "Зум=");
  cbShowWeapon = make.Check(pRenderOpts, "cbShowWeapon", 82, 46, 145, 17, "Показывать оружие", true);
  seZoom = make.Spin(pRenderOpts, "seZoom", 2, 57, 49, 22, 1, 8, 2);
  cbClip = make.Check(pRenderOpts, "cbClip", 82, 62, 137, 25, "Фиксированный размер (64х64)", true, true);
  btnBg = make.Button(pRenderOpts, "btnBg", 2, 94, 119, 25, "Цвет фона");
  shaBg = make.Shape(pRenderOpts, "shaBg", 122, 94, 25, 25, kFuchsia);
  btnPlayerColor = make.Button(pRenderOpts, "btnPlayerColor", 146, 94, 127, 25, "Цвет игрока");
  shaPlayer = make.Shape(pRenderOpts, "shaPlayer", 274, 94, 25, 25, 0);
  opd = {"opd", "JPG, BMP, TGA|*.jpg;*.jpeg;*.bmp;*.tga|All|*.*", "", {}};

  // Two: a bitmap's decode cannot be stopped, and the next pick should not wait for it.
  pictureThreads_ = std::make_unique<QThreadPool>();
  pictureThreads_->setMaxThreadCount(2);
  Timer = new QTimer(parent);
  Timer->setObjectName("Timer");
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(kTickMilliseconds);
  connect(Timer, &QTimer::timeout, this, [this] { RunEvent([this] { TimerTimer(); }); });

  sbAnimOnOff->OnClick = [this] { sbAnimOnOffClick(); };
  sbZoom->OnClick = [this] { sbZoomClick(); };
  sbOpenBgPicture->OnClick = [this] { sbOpenBgPictureClick(); };
  cbBgOnOff->OnClick = [this] { cbBgOnOffClick(); };
  cbBgOnOff->OnExit = [this] { cbBgOnOffExit(); };
  cbBgOnOff->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbBgOnOffKeyDown(k, m); };
  cbShowWeapon->OnClick = [this] { cbShowWeaponClick(); };
  cbShowWeapon->OnExit = [this] { cbShowWeaponExit(); };
  cbShowWeapon->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbShowWeaponKeyDown(k, m); };
  seZoom->OnChange = [this] { seZoomChange(); };
  cbClip->OnClick = [this] { cbClipClick(); };
  cbClip->OnExit = [this] { cbClipExit(); };
  cbClip->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbClipKeyDown(k, m); };
  btnBg->OnClick = [this] { btnBgClick(); };
  shaBg->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { shaBgMouseDown(b, m, x, y); };
  btnPlayerColor->OnClick = [this] { btnPlayerColorClick(); };
  shaPlayer->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    shaPlayerMouseDown(b, m, x, y);
  };
}

RenderPanel::~RenderPanel() {
  // A picture still being decoded is of no use now; what it posts back goes with this panel.
  backgroundStop_.request_stop();
  pictureThreads_->waitForDone();
  Timer->stop();
}

void RenderPanel::Refresh() { sbAnimOnOff->SetDown(false); }

void RenderPanel::Settings(PreviewSettings& settings) const {
  settings.BackgroundColour = shaBg->BrushColour();
  settings.PlayerColour = shaPlayer->BrushColour();
  settings.BackgroundOn = cbBgOnOff->Checked();
  settings.ShowWeapon = cbShowWeapon->Checked();
  settings.Clip = cbClip->Checked();
}

void RenderPanel::ClearBackground() {
  ++backgroundVersion_;
  backgroundPicture_ = Canvas();
  backgroundImage_.Clear();
}

void RenderPanel::UseBackground(TTGAFile image) {
  backgroundImage_ = std::move(image);
  ++backgroundVersion_;
  Preview().BackgroundIsTGA = true;
}

void RenderPanel::UseBackground(Canvas picture) {
  backgroundPicture_ = std::move(picture);
  ++backgroundVersion_;
  Preview().BackgroundIsTGA = false;
}

// ---------------------------------------------------------------------------------------------
// The background picture

struct RenderPanel::DecodedBackground {
  Canvas Picture;
  std::optional<std::string> Error;  // the loader's message
  std::exception_ptr Failure;        // what it threw (no memory), for the window's guard
};

void RenderPanel::sbOpenBgPictureClick() {
  const std::optional<QString> chosen = host_.Dialogs().PickPicture(opd);
  if (!chosen || chosen->isEmpty()) return;
  opd.FileName = *chosen;
  backgroundPath_ = AbsolutePath(chosen->toStdString());
  LoadBackground(backgroundPath_);
  window_.BackgroundPicked();
}

void RenderPanel::ReloadBackground() {
  if (!backgroundPath_.empty()) LoadBackground(backgroundPath_);
}

void RenderPanel::LoadBackground(const std::string& path) {
  // Whatever an earlier pick is still decoding will not be shown.
  backgroundStop_.request_stop();
  backgroundStop_ = std::stop_source();
  const unsigned pick = ++backgroundPick_;
  if (IsTgaBackgroundName(path)) {
    // Read here: the reader refuses a file shorter than its pixels, so a TGA costs no more than its
    // bytes, and it reports through the window's message sink. The store is shown whether the load
    // succeeded or not (the reader reports format errors).
    backgroundImage_.LoadFromFile(path);
    ++backgroundVersion_;
    Preview().BackgroundIsTGA = true;
    cbBgOnOff->SetChecked(true);  // raises its click, which redraws when the state changes
    host_.RedrawPreview();
    return;
  }
  // A small BMP or JPEG may take a second to decode: that happens beside the window, which shows
  // the picture when it comes (BackgroundDecoded).
  auto decoded = std::make_shared<DecodedBackground>();
  decoded->Picture.BrushColour = backgroundPicture_.BrushColour;
  ++backgroundPending_;
  pictureThreads_->start([this, path, pick, decoded, stop = backgroundStop_.get_token()] {
    if (!stop.stop_requested()) {  // a later pick may have come while this one waited for a thread
      ++backgroundBegun_;
      try {
        decoded->Error = LoadBackgroundPicture(path, decoded->Picture, stop);
      } catch (...) {
        decoded->Failure = std::current_exception();
      }
    }
    // The panel outlives this: it waits for these threads before it goes.
    QMetaObject::invokeMethod(
        this, [this, pick, decoded] { RunEvent([&] { BackgroundDecoded(pick, *decoded); }); }, Qt::QueuedConnection);
  });
}

void RenderPanel::BackgroundDecoded(unsigned pick, DecodedBackground& decoded) {
  --backgroundPending_;
  if (pick != backgroundPick_) return;  // a later pick replaced this one
  if (decoded.Failure) std::rethrow_exception(decoded.Failure);
  // A failed load changes nothing: store, choice of store, check box and preview stay.
  if (decoded.Error) {
    host_.Dialogs().ShowMessage(ToQt(*decoded.Error));
    return;
  }
  backgroundPicture_ = std::move(decoded.Picture);
  ++backgroundVersion_;
  Preview().BackgroundIsTGA = false;
  cbBgOnOff->SetChecked(true);  // raises its click, which redraws when the state changes
  host_.RedrawPreview();
}

// The check boxes only change what the next composition shows.
void RenderPanel::cbBgOnOffClick() { host_.RedrawPreview(); }
void RenderPanel::cbBgOnOffExit() { host_.RedrawPreview(); }
void RenderPanel::cbBgOnOffKeyDown(int, Qt::KeyboardModifiers) { host_.RedrawPreview(); }
void RenderPanel::cbShowWeaponClick() { host_.RedrawPreview(); }
void RenderPanel::cbShowWeaponExit() { host_.RedrawPreview(); }
void RenderPanel::cbShowWeaponKeyDown(int, Qt::KeyboardModifiers) { host_.RedrawPreview(); }
void RenderPanel::cbClipClick() { host_.RedrawPreview(); }
void RenderPanel::cbClipExit() { host_.RedrawPreview(); }
void RenderPanel::cbClipKeyDown(int, Qt::KeyboardModifiers) { host_.RedrawPreview(); }

// ---------------------------------------------------------------------------------------------
// Colours

void RenderPanel::PickColour(TColourShape* swatch) {
  const TColor current = swatch->BrushColour();
  const std::optional<QColor> chosen =
      host_.Dialogs().PickColour(QColor(RedOf(current), GreenOf(current), BlueOf(current)));
  if (!chosen) return;
  swatch->SetBrushColour(RGBColour(static_cast<std::uint8_t>(chosen->red()), static_cast<std::uint8_t>(chosen->green()),
                                   static_cast<std::uint8_t>(chosen->blue())));
  host_.RedrawPreview();
}

void RenderPanel::RandomColour(TColourShape* swatch) {
  std::uniform_int_distribution<int> byte(0, 255);
  // Drawn in this order: blue, green, red.
  const auto b = static_cast<std::uint8_t>(byte(random_));
  const auto g = static_cast<std::uint8_t>(byte(random_));
  const auto r = static_cast<std::uint8_t>(byte(random_));
  swatch->SetBrushColour(RGBColour(r, g, b));
  host_.RedrawPreview();
}

void RenderPanel::btnBgClick() { PickColour(shaBg); }
void RenderPanel::btnPlayerColorClick() { PickColour(shaPlayer); }
void RenderPanel::shaBgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { RandomColour(shaBg); }
void RenderPanel::shaPlayerMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { RandomColour(shaPlayer); }

// ---------------------------------------------------------------------------------------------
// Playback (sbAnimOnOff, Timer) and the zoom (sbZoom, seZoom)

void RenderPanel::StopPlayback() {
  sbAnimOnOff->SetDown(false);
  Timer->stop();
  window_.PlaybackLocks(false);
}

void RenderPanel::sbAnimOnOffClick() {
  if (!sbAnimOnOff->Down()) {
    StopPlayback();
    return;
  }
  window_.PlaybackLocks(true);
  Timer->start();
}

void RenderPanel::TimerTimer() {
  const TModelAnimation* a = CurrentAnimation(Model(), Preview());
  if (!a || Preview().CurrentWeapon < 0) return;
  if (!PlaybackTick(Preview(), *a)) return;
  window_.ShowPlayedFrame();
  host_.RedrawPreview();
}

void RenderPanel::sbZoomClick() {
  // The factor is also the divisor of mouse positions: a typed 0 or a huge value is kept in range.
  Preview().ZoomFactor = sbZoom->Down() ? seZoom->Clamp(seZoom->Value()) : 1;
  window_.ZoomChanged();
  host_.RedrawPreview();
}

void RenderPanel::seZoomChange() {
  if (sbZoom->Down()) Preview().ZoomFactor = seZoom->Clamp(seZoom->Value());
  window_.ZoomChanged();
  host_.RedrawPreview();
}

// Ctrl+wheel over the preview steps the zoom factor and switches the zoom on, so the user never
// leaves the preview while placing points.
void RenderPanel::ZoomBy(int steps) {
  seZoom->SetValue(seZoom->Clamp(std::int64_t(seZoom->Value()) + steps));  // raises seZoomChange
  if (!sbZoom->Down()) {
    sbZoom->SetDown(true);
    sbZoomClick();
  }
}

}  // namespace vesmer::ui
