#pragma once
// A row of frame thumbnails, the current one framed, each with an optional mark below it; a click
// on a thumbnail raises OnFrameClick with its index. The pictures are set from outside (64 x 64
// each, any size works) and only the changed ones are repainted.
#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

namespace vesmer {

class TFrameStrip : public QWidget {
  Q_OBJECT
 public:
  // What a frame's mark says: nothing, a point nobody placed (equal to the frame before), or where
  // the last following of the hand stopped.
  enum class Mark { None, Unplaced, Stopped };
  static constexpr int kThumb = 64;  // a thumbnail's side
  static constexpr int kGap = 4;     // between thumbnails, and around the row
  static constexpr int kMarkHeight = 6;

  explicit TFrameStrip(QWidget* parent = nullptr, const QString& name = {});

  std::function<void(int frame)> OnFrameClick;

  // The number of frames; the widget's width follows. Pictures beyond it are dropped.
  void SetCount(int count);
  int Count() const { return static_cast<int>(frames_.size()); }
  void SetPicture(int frame, QImage picture);
  const QImage& Picture(int frame) const { return frames_[static_cast<std::size_t>(frame)].Picture; }
  void SetMark(int frame, Mark mark);
  Mark MarkOf(int frame) const { return frames_[static_cast<std::size_t>(frame)].Marked; }
  void SetCurrent(int frame);
  int Current() const { return current_; }
  // Where a frame's thumbnail lies in the widget.
  QRect ThumbRect(int frame) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Frame {
    QImage Picture;
    Mark Marked = Mark::None;
  };
  void RepaintFrame(int frame);
  std::vector<Frame> frames_;
  int current_ = -1;
};

}  // namespace vesmer
