// [3] pRenderOpts: sbAnimOnOff with playback (Timer), sbZoom and seZoom, sbOpenBgPicture, cbBgOnOff,
// cbShowWeapon, seZoom, cbClip, btnBg, shaBg, btnPlayerColor, shaPlayer; RedrawPreview and the preview sizes.
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "background/Background.h"
#include "preview/Compose.h"
#include "preview/Playback.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

namespace {
// The scroll box around the preview is the image plus its 2-pixel frame on each side.
constexpr int kBoxFrame = 4;
// The box never gets smaller than the unzoomed frame's, the window's designed size; past that it
// stops where the screen ends and scrolls.
constexpr int kMinPreviewBoxCap = kFrameSide + kBoxFrame;
// The gibs box stops above the labels below it and scrolls a larger picture.
constexpr int kGibsBoxMaxWidth = 295;
constexpr int kGibsBoxMaxHeight = 68;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Preview

PreviewSettings TForm1::CurrentPreviewSettings() const {
  PreviewSettings settings;
  settings.BackgroundColour = shaBg->BrushColour();
  settings.PlayerColour = shaPlayer->BrushColour();
  settings.BackgroundOn = cbBgOnOff->Checked();
  settings.ShowWeapon = cbShowWeapon->Checked();
  settings.Clip = cbClip->Checked();
  settings.SelectedAnimation = cbAnimations->ItemIndex();
  settings.SelectedWeapon = cbWeapons->ItemIndex();
  settings.OnionSkin = acOnionSkin && acOnionSkin->isChecked();
  return settings;
}

void TForm1::RedrawPreview() {
  const PreviewSettings settings = CurrentPreviewSettings();
  const PreviewPictures pictures{Stores, GibsImage, GibsMaskImage, BackgroundImage, BackgroundPicture};
  const bool framed = ComposePreview(Catalogue, Model, pictures, settings, Preview, PreviewCanvas, GibsCanvas);
  if (framed) {
    const int zoom = sbZoom->Down() ? Preview.ZoomFactor : 1;
    Image->resize(PreviewCanvas.Width() * zoom, PreviewCanvas.Height() * zoom);
  }
  // The gibs picture sizes itself to its canvas first: the boxes are sized from the pictures.
  iGibs->Refresh();
  ShowPreviewSizes();
  Image->Refresh();
}

void TForm1::ShowPreviewSizes() {
  // The box is the image plus its frame; a preview larger than the screen leaves scroll bars.
  int capW = kMinPreviewBoxCap, capH = kMinPreviewBoxCap;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QPoint boxInClient = pSprite->pos() + ScrollBox2->pos();
    const int chromeH = menuBar()->sizeHint().height() + (frameGeometry().height() - geometry().height());
    // The panel ends one pixel below the box (FitToChildren's margin), the window with the panel.
    capW = std::max(capW, area.width() - boxInClient.x() - 16);
    capH = std::max(capH, area.height() - boxInClient.y() - chromeH - 1);
  }
  const QSize box(std::min(Image->width() + kBoxFrame, capW), std::min(Image->height() + kBoxFrame, capH));
  const QSize gibsBox(std::min(iGibs->width() + kBoxFrame, kGibsBoxMaxWidth),
                      std::min(iGibs->height() + kBoxFrame, kGibsBoxMaxHeight));
  if (ScrollBox2->size() == box && ScrollBox1->size() == gibsBox) return;
  ScrollBox2->resize(box);
  ScrollBox1->resize(gibsBox);
  pSprite->FitToChildren(1);
  pGibs->FitToChildren(1);
  FitToPanels();
}


struct TForm1::DecodedBackground {
  Canvas Picture;
  std::optional<std::string> Error;  // the loader's message
  std::exception_ptr Failure;        // what it threw (no memory), for the window's guard
};

void TForm1::sbOpenBgPictureClick() {
  const std::optional<QString> chosen = Dialogs().PickPicture(opd);
  if (!chosen || chosen->isEmpty()) return;
  opd.FileName = *chosen;
  const std::string path = chosen->toStdString();
  // Whatever an earlier pick is still decoding will not be shown.
  backgroundStop_.request_stop();
  backgroundStop_ = std::stop_source();
  const unsigned pick = ++backgroundPick_;
  if (IsTgaBackgroundName(path)) {
    // Read here: the reader refuses a file shorter than its pixels, so a TGA costs no more than its
    // bytes, and it reports through the window's message sink. The store is shown whether the load
    // succeeded or not (the reader reports format errors).
    BackgroundImage.LoadFromFile(path);
    Preview.BackgroundIsTGA = true;
    cbBgOnOff->SetChecked(true);  // raises its click, which redraws when the state changes
    RedrawPreview();
    return;
  }
  // A small BMP or JPEG may take a second to decode: that happens beside the window, which shows
  // the picture when it comes (BackgroundDecoded).
  auto decoded = std::make_shared<DecodedBackground>();
  decoded->Picture.BrushColour = BackgroundPicture.BrushColour;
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
    // The window outlives this: it waits for these threads before it goes.
    QMetaObject::invokeMethod(
        this, [this, pick, decoded] { RunEvent([&] { BackgroundDecoded(pick, *decoded); }); }, Qt::QueuedConnection);
  });
}

void TForm1::BackgroundDecoded(unsigned pick, DecodedBackground& decoded) {
  --backgroundPending_;
  if (pick != backgroundPick_) return;  // a later pick replaced this one
  if (decoded.Failure) std::rethrow_exception(decoded.Failure);
  // A failed load changes nothing: store, choice of store, check box and preview stay.
  if (decoded.Error) {
    Dialogs().ShowMessage(ToQt(*decoded.Error));
    return;
  }
  BackgroundPicture = std::move(decoded.Picture);
  Preview.BackgroundIsTGA = false;
  cbBgOnOff->SetChecked(true);  // raises its click, which redraws when the state changes
  RedrawPreview();
}

// The check boxes only change what the next composition shows.
void TForm1::cbBgOnOffClick() { RedrawPreview(); }
void TForm1::cbBgOnOffExit() { RedrawPreview(); }
void TForm1::cbBgOnOffKeyDown(int, Qt::KeyboardModifiers) { RedrawPreview(); }
void TForm1::cbShowWeaponClick() { RedrawPreview(); }
void TForm1::cbShowWeaponExit() { RedrawPreview(); }
void TForm1::cbShowWeaponKeyDown(int, Qt::KeyboardModifiers) { RedrawPreview(); }
void TForm1::cbClipClick() { RedrawPreview(); }
void TForm1::cbClipExit() { RedrawPreview(); }
void TForm1::cbClipKeyDown(int, Qt::KeyboardModifiers) { RedrawPreview(); }

// Ctrl+wheel over the preview steps the zoom factor and switches the zoom on, so the user never
// leaves the preview while placing points.
void TForm1::ImageWheel(int steps) {
  seZoom->SetValue(seZoom->Clamp(std::int64_t(seZoom->Value()) + steps));  // raises seZoomChange
  if (!sbZoom->Down()) {
    sbZoom->SetDown(true);
    sbZoomClick();
  }
}

// ---------------------------------------------------------------------------------------------
// Colours

void TForm1::PickColour(TColourShape* swatch) {
  const TColor current = swatch->BrushColour();
  const std::optional<QColor> chosen = Dialogs().PickColour(QColor(RedOf(current), GreenOf(current), BlueOf(current)));
  if (!chosen) return;
  swatch->SetBrushColour(RGBColour(static_cast<std::uint8_t>(chosen->red()), static_cast<std::uint8_t>(chosen->green()),
                                   static_cast<std::uint8_t>(chosen->blue())));
  RedrawPreview();
}

void TForm1::RandomColour(TColourShape* swatch) {
  std::uniform_int_distribution<int> byte(0, 255);
  // Drawn in this order: blue, green, red.
  const auto b = static_cast<std::uint8_t>(byte(random_));
  const auto g = static_cast<std::uint8_t>(byte(random_));
  const auto r = static_cast<std::uint8_t>(byte(random_));
  swatch->SetBrushColour(RGBColour(r, g, b));
  RedrawPreview();
}

void TForm1::btnBgClick() { PickColour(shaBg); }
void TForm1::btnPlayerColorClick() { PickColour(shaPlayer); }
void TForm1::shaBgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { RandomColour(shaBg); }
void TForm1::shaPlayerMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { RandomColour(shaPlayer); }

// ---------------------------------------------------------------------------------------------
// Playback (sbAnimOnOff, Timer) and the zoom (sbZoom, seZoom)

void TForm1::StopPlayback() {
  edAnimFile->setEnabled(true);
  edAnimMask->setEnabled(true);
  sbAnimOnOff->SetDown(false);
  Timer->stop();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(true);
  // The point edits follow the frame now shown, so that editing them changes what the user sees.
  ShowCurrentPoint();
}

void TForm1::sbAnimOnOffClick() {
  if (!sbAnimOnOff->Down()) {
    StopPlayback();
    return;
  }
  // Disabling the focused control would make Qt hand the focus to the next control (the gibs name
  // edit, where typing would then edit it): the window itself takes the keyboard instead.
  const std::initializer_list<QWidget*> stopped{edAnimFile, edAnimMask, seAnimDelay, cbBackAnim,
                                                seFrame,    seWeapX,    seWeapY,     sbWeapPick};
  if (QWidget* focus = QApplication::focusWidget();
      focus && std::find(stopped.begin(), stopped.end(), focus) != stopped.end())
    setFocus(Qt::OtherFocusReason);
  edAnimFile->setEnabled(false);
  edAnimMask->setEnabled(false);
  Timer->start();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(false);
}

void TForm1::TimerTimer() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  if (!PlaybackTick(Preview, *a)) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a));
    seFrame->SetValue(Preview.CurrentFrame);
  }
  RedrawPreview();
}

void TForm1::sbZoomClick() {
  // The factor is also the divisor of mouse positions: a typed 0 or a huge value is kept in range.
  Preview.ZoomFactor = sbZoom->Down() ? seZoom->Clamp(seZoom->Value()) : 1;
  RedrawPreview();
}

void TForm1::seZoomChange() {
  if (sbZoom->Down()) Preview.ZoomFactor = seZoom->Clamp(seZoom->Value());
  RedrawPreview();
}
