#include "app/Unit2.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

namespace {
constexpr int kWidth = 289;
constexpr int kHeight = 48;
// Repaints during a run of steps are spaced out; a bar that moves faster than the screen is waste.
constexpr qint64 kPaintIntervalMs = 30;

QProgressBar* MakeBar(QWidget* parent, const char* name, int top, int height) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setGeometry(0, top, kWidth, height);
  bar->setTextVisible(false);
  // A range of 0..0 would make Qt draw a busy indicator; the window shows an empty bar instead.
  bar->setRange(0, 1);
  bar->setValue(0);
  return bar;
}

void ShowOnBar(QProgressBar* bar, int position, int maximum) {
  bar->setRange(0, maximum > 0 ? maximum : 1);
  bar->setValue(std::clamp(position, 0, maximum > 0 ? maximum : 0));
}
}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Form2");
  setWindowTitle("Form2");
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_ShowWithoutActivating);
  ProgressBar1 = MakeBar(this, "ProgressBar1", 0, 33);
  ProgressBar2 = MakeBar(this, "ProgressBar2", 32, 16);
  ProgressBar2->raise();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  sincePaint_.start();
}

void TForm2::ShowBars() {
  ShowOnBar(ProgressBar1, position1_, maximum1_);
  ShowOnBar(ProgressBar2, position2_, maximum2_);
}

void TForm2::PaintNow(bool force) {
  if (!isVisible()) return;
  if (!force && sincePaint_.elapsed() < kPaintIntervalMs) return;
  sincePaint_.restart();
  // The bars take their values only here: a progress bar repaints itself at once on every change
  // of its value, which would cost a full paint per step.
  ShowBars();
  if (windowTitle() != caption_) setWindowTitle(caption_);
  // Let the window system map and expose the window, but deliver neither input nor timer ticks:
  // the handler that drives the bars is still running.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
  repaint();
}

void TForm2::StartProgress(int total) {
  maximum1_ = total;
  position1_ = 0;
  position2_ = 0;
  const bool wasVisible = isVisible();
  show();
  PaintNow(!wasVisible);
}

void TForm2::StepProgress() {
  ++position1_;
  caption_ = QString("%1/%2").arg(position1_).arg(maximum1_);
  if (position1_ == maximum1_) {
    setWindowTitle(caption_);
    hide();
    return;
  }
  PaintNow(false);
}

void TForm2::EndProgress() { hide(); }

void TForm2::StartSubProgress(int total) {
  maximum2_ = total;
  position2_ = 0;
  PaintNow(false);
}

void TForm2::StepSubProgress() {
  ++position2_;
  // A model's grip points step this bar hundreds of thousands of times: look at the clock only
  // every 64th step.
  if ((position2_ & 63) == 0) PaintNow(false);
}
