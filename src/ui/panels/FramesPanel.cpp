/*
 * Shows the current animation's frames as a strip of thumbnails with a mark under some of them.
 * Document changes only note what is out of date; the next Show turns that into flags in waiting_,
 * one per frame. Frames in view are composed at once, the others on scrolling or in small batches
 * from a zero-interval timer. Those later passes use the settings and pictures kept by the last
 * Show, so they do nothing before the first one.
 */
#include "ui/panels/FramesPanel.h"

#include <QImage>
#include <QScrollBar>
#include <algorithm>

#include "preview/Playback.h"

namespace vesmer::ui {

FramesPanel::FramesPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pFrames = make.Panel(client, "pFrames", 312, 416, 305, 121, 2);
  Label28 = make.Label(pFrames, "Label28", 6, 1, 55, 13, "[7] Кадры", true);
  ScrollBox3 = make.Add(new TScrollBox(pFrames, "ScrollBox3"));
  FrameStrip1 = make.Add(new TFrameStrip(nullptr, "FrameStrip1"));
  ScrollBox3->SetContent(FrameStrip1);
  ScrollBox3->setGeometry(3, 17, 299, TFrameStrip::kThumb + 3 * TFrameStrip::kGap + TFrameStrip::kMarkHeight + 4 + 17);
  ScrollBox3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FrameStrip1->OnFrameClick = [this](int frame) {
    if (OnSelect) OnSelect(frame);
  };
  // Only the thumbnails in view are composed at once: 255 frames of a long sheet would cost the
  // first preview several milliseconds. The rest follow when scrolled to, or while the window idles.
  idle_ = new QTimer(this);
  // Fires once per start, so ComposeSome has to start it again while frames are still waiting.
  idle_->setSingleShot(true);
  idle_->setInterval(0);
  connect(idle_, &QTimer::timeout, this, [this] { ComposeSome(); });
  connect(ScrollBox3->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ComposeVisible(); });
}

void FramesPanel::ComposeVisible() {
  if (!settings_ || !pictures_ || waiting_.empty()) return;
  const int step = TFrameStrip::kThumb + TFrameStrip::kGap;
  const int left = ScrollBox3->horizontalScrollBar()->value();
  const int first = std::max(0, left / step);
  // Both ends are clamped to existing frames. If step were 70, a scroll position of 150 and a
  // viewport 299 wide would give frames 2 to 6, the partly visible ones included.
  const int last = std::min(static_cast<int>(waiting_.size()) - 1, (left + ScrollBox3->viewport()->width()) / step);
  for (int f = first; f <= last; ++f) ComposeIfWaiting(static_cast<std::size_t>(f));
}

bool FramesPanel::ComposeIfWaiting(std::size_t frame) {
  if (!waiting_[frame]) return false;
  waiting_[frame] = false;
  ComposeThumb(static_cast<int>(frame), *settings_, *pictures_);
  return true;
}

void FramesPanel::ComposeSome() {
  if (!settings_ || !pictures_ || pFrames->isHidden()) return;
  int done = 0;
  // The bool adds 1 only for a frame really composed, so finished frames do not use up the batch.
  // With 40 waiting, three passes compose 16, 16 and 8, and the window can handle input between
  // them.
  for (std::size_t f = 0; f < waiting_.size() && done < 16; ++f) done += ComposeIfWaiting(f);
  if (std::find(waiting_.begin(), waiting_.end(), true) != waiting_.end()) idle_->start();
}

// Composes every waiting frame before returning, without the batch limit or the check for a hidden
// panel.
void FramesPanel::ComposeRemaining() {
  if (!settings_ || !pictures_) return;
  for (std::size_t f = 0; f < waiting_.size(); ++f) ComposeIfWaiting(f);
}

void FramesPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  switch (c.Kind) {
    case What::Point:
      // One point: its thumbnail, and the marks of it and the frame after it.
      if (c.Animation == Preview().CurrentAnimation && c.Weapon == Preview().CurrentWeapon)
        staleFrames_.push_back(c.Frame);
      return;
    case What::Points:
    case What::Sheet:
    case What::Mask:
    // These can alter more than one thumbnail, so the next Show rebuilds the whole strip.
    case What::FlagPoint: stale_ = true; return;
    default: return;
  }
}

// The place is kept, not just drawn, because ShowMarks runs again at each refresh and shows it
// only for the same animation and weapon.
void FramesPanel::TrackingStopped(int animation, int weapon, int frame) {
  stopped_ = {animation, weapon, frame};
  ShowMarks();
}

void FramesPanel::ComposeThumb(int frame, const PreviewSettings& settings, const PreviewPictures& pictures) {
  // A copy, so that composing another frame does not move the preview's own current frame.
  PreviewState state = Preview();
  state.CurrentFrame = frame;
  ComposePreview(host_.Catalogue(), Model(), pictures, settings, state, thumb_, gibs_);
  ++composed_;
  // The canvas is blue, green, red per pixel, as QImage's BGR888 is.
  const QImage view(thumb_.ScanLine(0), thumb_.Width(), thumb_.Height(), thumb_.Stride(), QImage::Format_BGR888);
  // The view only borrows thumb_'s pixels, which the next thumbnail overwrites, so the strip gets
  // a deep copy.
  FrameStrip1->SetPicture(frame, view.copy());
}

void FramesPanel::Show(const PreviewSettings& shown, const PreviewPictures& pictures, unsigned backgroundVersion) {
  const TModelAnimation* a = CurrentAnimation(Model(), Preview());
  if (!a || Preview().CurrentWeapon < 0) {
    FrameStrip1->SetCount(0);
    stale_ = true;
    return;
  }
  // A hidden strip composes nothing; it catches up when shown again.
  if (pFrames->isHidden()) {
    // Whatever changes meanwhile is covered by a full rebuild at the first Show after the panel is
    // visible again.
    stale_ = true;
    return;
  }
  PreviewSettings settings = shown;
  settings.Clip = true;  // each thumbnail is the frame's 64 x 64
  settings.OnionSkin = false;
  settings.OnionNext = false;
  settings.ShowFlag = false;
  // Everything here that makes all thumbnails out of date when it differs. The current frame is
  // left out, so stepping through frames keeps the pictures already composed.
  const Key key{Preview().CurrentAnimation, Preview().CurrentWeapon,   EffectiveFrames(*a),
                settings.BackgroundColour,  settings.PlayerColour,     settings.BackgroundOn,
                settings.ShowWeapon,        Preview().BackgroundIsTGA, backgroundVersion};
  const int frames = EffectiveFrames(*a);
  settings_ = settings;
  pictures_.reset();
  pictures_.emplace(pictures);
  if (stale_ || key != shownFor_) {
    FrameStrip1->SetCount(frames);
    for (int f = 0; f < frames; ++f) FrameStrip1->SetPicture(f, QImage());
    waiting_.assign(static_cast<std::size_t>(frames), true);
    shownFor_ = key;
    stale_ = false;
  } else {
    // A recorded frame may lie beyond the present frame count, hence the range check.
    for (int f : staleFrames_)
      if (f >= 0 && f < frames) waiting_[static_cast<std::size_t>(f)] = true;
  }
  staleFrames_.clear();
  ShowMarks();
  FrameStrip1->SetCurrent(Preview().CurrentFrame);
  ScrollBox3->ensureVisible(FrameStrip1->ThumbRect(Preview().CurrentFrame).center().x(), 0,
                            TFrameStrip::kThumb / 2 + TFrameStrip::kGap, 0);
  // The scrolling above comes first, so that the frames composed now are the ones in view; the
  // timer takes the rest.
  ComposeVisible();
  if (std::find(waiting_.begin(), waiting_.end(), true) != waiting_.end()) idle_->start();
}

void FramesPanel::ShowMarks() {
  const TModelAnimation* a = CurrentAnimation(Model(), Preview());
  const int weapon = Preview().CurrentWeapon;
  if (!a || weapon < 0 || weapon >= static_cast<int>(a->Points.size())) return;
  const std::vector<TPoint>& points = a->Points[static_cast<std::size_t>(weapon)];
  for (int f = 0; f < FrameStrip1->Count(); ++f) {
    TFrameStrip::Mark mark = TFrameStrip::Mark::None;
    // The stopped mark wins over the unplaced one. A frame counts as unplaced when its point
    // equals the one before: with points (5,5), (5,5), (8,5) only frame 1 is marked, and frame 0
    // never is.
    if (stopped_.Animation == Preview().CurrentAnimation && stopped_.Weapon == weapon && stopped_.Frame == f)
      mark = TFrameStrip::Mark::Stopped;
    else if (f > 0 && static_cast<std::size_t>(f) < points.size() &&
             points[static_cast<std::size_t>(f)] == points[static_cast<std::size_t>(f) - 1])
      mark = TFrameStrip::Mark::Unplaced;
    FrameStrip1->SetMark(f, mark);
  }
}

}  // namespace vesmer::ui
