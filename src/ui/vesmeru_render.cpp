// The preview: composing it from the document and panel [3]'s options, its sizes, and what playback
// (panel [3]'s) locks and shows in the rest of the window.
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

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
  renderPanel_->Settings(settings);
  settings.SelectedAnimation = strip_.cbAnimations->ItemIndex();
  settings.SelectedWeapon = strip_.cbWeapons->ItemIndex();
  settings.OnionSkin = menu_.acOnionSkin && menu_.acOnionSkin->isChecked();
  settings.OnionNext = menu_.acOnionNext && menu_.acOnionNext->isChecked();
  settings.ShowFlag = modelPanel_->sbFlagPick->Down();
  return settings;
}

void TForm1::RedrawPreview() {
  const PreviewSettings settings = CurrentPreviewSettings();
  ModelDocument& document = editor_.Document();
  // The shown animation's pictures are decoded when it is first shown, not at open.
  document.EnsureDecoded(settings.SelectedAnimation);
  const PreviewPictures pictures{document.Stores, document.GibsImage, document.GibsMaskImage,
                                 renderPanel_->BackgroundImage(), renderPanel_->BackgroundPicture()};
  const bool framed =
      ComposePreview(catalogue_, document.Model, pictures, settings, preview_, previewCanvas_, gibsCanvas_);
  TPreviewImage* image = pointPanel_->Image;
  if (framed) {
    const int zoom = renderPanel_->sbZoom->Down() ? preview_.ZoomFactor : 1;
    image->resize(previewCanvas_.Width() * zoom, previewCanvas_.Height() * zoom);
  }
  // The gibs picture sizes itself to its canvas first: the boxes are sized from the pictures.
  gibsPanel_->iGibs->Refresh();
  ShowPreviewSizes();
  image->Refresh();
  framesPanel_->Show(settings, pictures, renderPanel_->BackgroundVersion());
}

void TForm1::ShowPreviewSizes() {
  TPanel* pSprite = pointPanel_->pSprite;
  TScrollBox* box2 = pointPanel_->ScrollBox2;
  TScrollBox* box1 = gibsPanel_->ScrollBox1;
  // The box is the image plus its frame; a preview larger than the screen leaves scroll bars.
  int capW = kMinPreviewBoxCap, capH = kMinPreviewBoxCap;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QPoint boxInClient = pSprite->pos() + box2->pos();
    const int chromeH = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                        (frameGeometry().height() - geometry().height());
    // The panel ends one pixel below the box (FitToChildren's margin), the window with the panel.
    capW = std::max(capW, area.width() - boxInClient.x() - 16);
    capH = std::max(capH, area.height() - boxInClient.y() - chromeH - 1);
  }
  const TPreviewImage* image = pointPanel_->Image;
  const TPreviewImage* gibs = gibsPanel_->iGibs;
  const QSize box(std::min(image->width() + kBoxFrame, capW), std::min(image->height() + kBoxFrame, capH));
  const QSize gibsBox(std::min(gibs->width() + kBoxFrame, kGibsBoxMaxWidth),
                      std::min(gibs->height() + kBoxFrame, kGibsBoxMaxHeight));
  if (box2->size() == box && box1->size() == gibsBox) return;
  box2->resize(box);
  box1->resize(gibsBox);
  pSprite->FitToChildren(1);
  gibsPanel_->pGibs->FitToChildren(1);
  FitToPanels();
}

void TForm1::StopPlayback() { renderPanel_->StopPlayback(); }

void TForm1::ZoomChanged() {
  if (restoringZoom_) return;
  StoreSetting("zoomOn", renderPanel_->sbZoom->Down());
  StoreSetting("zoomFactor", renderPanel_->seZoom->Value());
}

void TForm1::RestoreZoom() {
  const QSettings stored = ui::EditorSettings();
  if (!stored.contains("zoomFactor")) return;
  restoringZoom_ = true;
  renderPanel_->seZoom->SetValue(renderPanel_->seZoom->Clamp(stored.value("zoomFactor").toInt()));
  renderPanel_->sbZoom->SetDown(stored.value("zoomOn", false).toBool());
  renderPanel_->sbZoomClick();
  restoringZoom_ = false;
}

void TForm1::ShowAnimationMarks() {
  const std::vector<TModelAnimation>& animations = Model().Animations;
  for (int i = 0; i < strip_.cbAnimations->Count(); ++i) {
    const bool drawn = static_cast<std::size_t>(i) < animations.size() &&
                       Document().PictureExists(animations[static_cast<std::size_t>(i)].Resource);
    QFont font = strip_.cbAnimations->font();
    font.setBold(drawn);
    strip_.cbAnimations->setItemData(i, font, Qt::FontRole);
  }
}

void TForm1::PlaybackLocks(bool playing) {
  const std::initializer_list<QWidget*> locked{animPanel_->edAnimFile, animPanel_->edAnimMask, animPanel_->seAnimDelay,
                                               animPanel_->cbBackAnim, strip_.seFrame,         pointPanel_->seWeapX,
                                               pointPanel_->seWeapY,   pointPanel_->sbWeapPick};
  if (playing) {
    // Disabling the focused control would make Qt hand the focus to the next control (the gibs name
    // edit, where typing would then edit it): the window itself takes the keyboard instead.
    if (QWidget* focus = QApplication::focusWidget();
        focus && std::find(locked.begin(), locked.end(), focus) != locked.end())
      setFocus(Qt::OtherFocusReason);
  }
  for (QWidget* w : locked) w->setEnabled(!playing);
  // The point edits follow the frame now shown, so that editing them changes what the user sees.
  if (!playing) ShowCurrentPoint();
}

void TForm1::ShowPlayedFrame() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a) return;
  GuardScope guard(preview_.UpdatingControls);
  strip_.seFrame->SetMaxValue(EffectiveFrames(*a));
  strip_.seFrame->SetValue(preview_.CurrentFrame);
}
