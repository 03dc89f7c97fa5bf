#pragma once
// The progress window: two bars that a long operation drives from inside its handler. The upper
// bar counts the main steps (its count is the caption, "3/10"), the lower one finer steps.
#include <QElapsedTimer>
#include <QWidget>

#include "platform/Progress.h"

class QProgressBar;

class TForm2 final : public QWidget, public vesmer::IProgress {
 public:
  explicit TForm2(QWidget* parent = nullptr);

  void StartProgress(int total) override;
  void StepProgress() override;
  void EndProgress() override;
  void StartSubProgress(int total) override;
  void StepSubProgress() override;

  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;

  // The bars' counts as the operations left them (the bars themselves show them clamped).
  // The "%d/%d" caption of the last step. The window's title follows it whenever the window paints
  // and when it hides: setting a title is a round trip to the window system, too slow for every step.
  const QString& Caption() const { return caption_; }
  int Position1() const { return position1_; }
  int Position2() const { return position2_; }

 private:
  void ShowBars();
  // Paints the window now: the operation runs inside one handler and the event loop waits for it.
  void PaintNow(bool force);

  int position1_ = 0, maximum1_ = 0, position2_ = 0, maximum2_ = 0;
  QElapsedTimer sincePaint_;
  QString caption_ = "Form2";
};
