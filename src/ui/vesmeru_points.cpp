// [4] pSprite: seWeapX, seWeapY, sbWeapPick, ScrollBox2, Image; the selection strip (cbAnimations, cbWeapons,
// seFrame), playback (sbAnimOnOff, sbZoom, seZoom, Timer) and the window's keys.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "preview/Playback.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::ShowCurrentPoint() {
  if (const TPoint* p = CurrentPoint(Model, Preview)) {
    GuardScope guard(Preview.UpdatingControls);
    seWeapX->SetValue(p->X);
    seWeapY->SetValue(p->Y);
  }
}

// ---------------------------------------------------------------------------------------------
// Selection, frames and playback

void TForm1::cbAnimationsChange() {
  if (Preview.UpdatingControls) return;
  Preview.CurrentAnimation = cbAnimations->ItemIndex();
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) {
    seFrame->SetMaxValue(0);
    return;
  }
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    edAnimFile->SetText(ToQt(a->Resource));
    edAnimMask->SetText(ToQt(a->Mask));
    edAnimFrames->SetText(QString::number(a->Frames));
    StopPlayback();
    seAnimDelay->SetValue(a->WaitCount);
    lbAnimDelay->SetCaption(QString::fromUtf8("= %1 мс.").arg(DelayMilliseconds(a->WaitCount)));
    lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), lbAnimDelay->height());
    // Raises cbBackAnimClick when the state changes, which stores 1 or 0 despite the guard.
    cbBackAnim->SetChecked(a->BackAnim == 1);
  }
  Preview.CurrentFrame = 0;  // seFrame keeps the number it shows
  cbWeaponsChange();
}

void TForm1::cbWeaponsChange() {
  if (Preview.UpdatingControls) return;
  Preview.CurrentWeapon = cbWeapons->ItemIndex();
  if (Preview.CurrentWeapon < 0) return;
  ShowCurrentPoint();
  RedrawPreview();
}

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

void TForm1::seFrameChange() {
  if (Preview.UpdatingControls) return;
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    const int last = EffectiveFrames(*a) - 1;
    seFrame->SetMaxValue(last);
    // A negative number typed in is taken as frame 0, as one beyond the end is taken as the last.
    const int typed = seFrame->Value();
    if (typed > last || typed < 0) seFrame->SetValue(ClampFrame(typed, *a));
    Preview.CurrentFrame = ClampFrame(seFrame->Value(), *a);
    if (const TPoint* p = CurrentPoint(Model, Preview)) {
      seWeapX->SetValue(p->X);
      seWeapY->SetValue(p->Y);
    }
  }
  RedrawPreview();
}

void TForm1::seWeapXChange() {
  if (Preview.UpdatingControls) return;
  TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  p->X = seWeapX->Value();
  RedrawPreview();
}

void TForm1::seWeapYChange() {
  if (Preview.UpdatingControls) return;
  TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  p->Y = seWeapY->Value();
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


// ---------------------------------------------------------------------------------------------
// Window keys and the exit command.

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The window sees keys only while no control holds the focus.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == this || focus == Client) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    RunEvent([this, key, modifiers] { FormKeyDown(key, modifiers); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}


void TForm1::ScrollBox2Click() {}
void TForm1::ImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::FormKeyDown(int, Qt::KeyboardModifiers) {}
