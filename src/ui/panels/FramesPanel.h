#pragma once
// [7] pFrames: every frame of the shown animation and weapon side by side, each composed as the
// preview composes it; the shown frame framed, a click shows that frame. Frames whose grip point
// nobody placed (equal to the frame before) and the frame where following the hand last stopped are
// marked. A point change recomposes one thumbnail; the rest only when what they show changed.
#include <QTimer>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "preview/Compose.h"
#include "ui/panels/Panel.h"

namespace vesmer::ui {

class FramesPanel final : public Panel {
 public:
  FramesPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  TPanel* Frame() const override { return pFrames; }
  // A new model: everything is composed again, and no tracking has stopped in it.
  void Refresh() override {
    stale_ = true;
    stopped_ = {};
  }

  TPanel* pFrames;
  TLabel* Label28;
  TScrollBox* ScrollBox3;
  TFrameStrip* FrameStrip1;
  // A click on a thumbnail: the window shows that frame (stopping playback).
  std::function<void(int frame)> OnSelect;

  // What the preview shows now: the thumbnails follow (recomposed only when what they show
  // changed) and the shown frame is framed. backgroundVersion counts the background's changes.
  void Show(const PreviewSettings& settings, const PreviewPictures& pictures, unsigned backgroundVersion);
  // Where following the hand stopped (the frame marked until another tracking or a new model).
  void TrackingStopped(int animation, int weapon, int frame);
  // How many thumbnails were composed since the panel was made (for the tests and the benchmark).
  long long Composed() const { return composed_; }
  // The thumbnails not composed yet are composed now (they come when scrolled into view, or a few
  // at a time while the window is idle).
  void ComposeRemaining();

 private:
  void Changed(const DocumentChange& change) override;
  void ComposeThumb(int frame, const PreviewSettings& settings, const PreviewPictures& pictures);
  void ShowMarks();
  // Composes the waiting thumbnails the strip's box shows now.
  void ComposeVisible();
  // Composes the frame's thumbnail when it waits; whether it did.
  bool ComposeIfWaiting(std::size_t frame);
  // Composes a few waiting thumbnails; again at the next idle moment while any wait.
  void ComposeSome();
  std::vector<bool> waiting_;  // per frame: its thumbnail is out of date
  std::optional<PreviewSettings> settings_;
  std::optional<PreviewPictures> pictures_;
  QTimer* idle_ = nullptr;

  // What the thumbnails were composed for.
  using Key = std::tuple<int, int, int, TColor, TColor, bool, bool, bool, unsigned>;
  Key shownFor_{};
  bool stale_ = true;
  // Single frames to recompose at the next Show (a point moved).
  std::vector<int> staleFrames_;
  struct {
    int Animation = -1, Weapon = -1, Frame = -1;
  } stopped_;
  Canvas thumb_, gibs_;
  long long composed_ = 0;
};

}  // namespace vesmer::ui
