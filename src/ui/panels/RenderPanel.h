#pragma once
// [3] pRenderOpts: how the preview shows the model, none of it stored in the model: playback
// (sbAnimOnOff with its Timer), the zoom, the background picture and colour, the player colour, and
// whether the weapon shows and the frame is clipped to 64 x 64.
#include <QObject>
#include <atomic>
#include <memory>
#include <random>
#include <stop_token>
#include <string>

#include "preview/Compose.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"
#include "ui/panels/Panel.h"

class QThreadPool;
class QTimer;

namespace vesmer::ui {

class RenderPanel final : public Panel {
 public:
  // What playback and the background ask of the rest of the window.
  class Window {
   public:
    // The controls that edit what playback shows are locked while it runs, and unlocked again.
    virtual void PlaybackLocks(bool playing) = 0;
    // Playback has moved to another frame: the frame box follows.
    virtual void ShowPlayedFrame() = 0;
    // Another background picture was picked: the file to watch.
    virtual void BackgroundPicked() = 0;
    // The zoom was switched or its factor changed: kept for the next run.
    virtual void ZoomChanged() = 0;

   protected:
    ~Window() = default;
  };

  RenderPanel(PanelHost& host, Window& window, ControlMaker& make, QWidget* client, QWidget* parent);
  ~RenderPanel() override;
  TPanel* Frame() const override { return pRenderOpts; }
  void Refresh() override;

  TPanel* pRenderOpts;
  TLabel *Label2, *Label1;
  TSpeedButton *sbAnimOnOff, *sbZoom, *sbOpenBgPicture;
  TCheckBox *cbBgOnOff, *cbShowWeapon, *cbClip;
  TSpinEdit* seZoom;
  TButton *btnBg, *btnPlayerColor;
  TColourShape *shaBg, *shaPlayer;
  QTimer* Timer;       // the playback's tick
  FileDialogSpec opd;  // the background picture's dialog

  // The options this panel sets, into what the next composition shows.
  void Settings(PreviewSettings& settings) const;
  // The background picture as a TGA (shown when the last pick was one) or decoded from BMP or JPEG.
  const TTGAFile& BackgroundImage() const { return backgroundImage_; }
  const Canvas& BackgroundPicture() const { return backgroundPicture_; }
  void ClearBackground();
  // The background picture's file (absolute), "" before one was picked; and reading it again.
  const std::string& BackgroundPath() const { return backgroundPath_; }
  void ReloadBackground();
  // Counts the background's changes: what was composed over an older one is out of date.
  unsigned BackgroundVersion() const { return backgroundVersion_; }
  // A background decoded elsewhere, shown as if picked (the check box is left as it is).
  void UseBackground(TTGAFile image);
  void UseBackground(Canvas picture);
  // Whether a picked BMP or JPEG background is still being decoded (or its result not yet taken).
  bool BackgroundPending() const { return backgroundPending_ > 0; }
  // How many such decodes have begun on their thread (a pick replaced before its thread starts
  // never begins).
  unsigned BackgroundDecodesBegun() const { return backgroundBegun_.load(); }
  // The random numbers of the random colours (the catalogue's too).
  std::mt19937& Random() { return random_; }

  void StopPlayback();
  void sbAnimOnOffClick();
  void TimerTimer();
  void sbZoomClick();
  void seZoomChange();
  // Steps the zoom factor and switches the zoom on (Ctrl+wheel over the preview).
  void ZoomBy(int steps);
  void sbOpenBgPictureClick();
  void cbBgOnOffClick();
  void cbBgOnOffExit();
  void cbBgOnOffKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void cbShowWeaponClick();
  void cbShowWeaponExit();
  void cbShowWeaponKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void cbClipClick();
  void cbClipExit();
  void cbClipKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void btnBgClick();
  void shaBgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void btnPlayerColorClick();
  void shaPlayerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  // A random player colour (the R key).
  void RandomPlayerColour() { RandomColour(shaPlayer); }

 private:
  void Changed(const DocumentChange&) override {}
  // A random colour for a swatch: blue, green, red drawn in that order.
  void RandomColour(TColourShape* swatch);
  // The colour dialog for a swatch.
  void PickColour(TColourShape* swatch);
  // BMP and JPEG backgrounds are decoded on these threads while the window goes on; only the
  // latest pick is shown, and a pick stops the decode of the one before.
  struct DecodedBackground;
  void BackgroundDecoded(unsigned pick, DecodedBackground& decoded);

  // Reads the background from path: a TGA at once, a BMP or JPEG on a thread.
  void LoadBackground(const std::string& path);
  Window& window_;
  std::string backgroundPath_;
  TTGAFile backgroundImage_;
  Canvas backgroundPicture_;
  std::unique_ptr<QThreadPool> pictureThreads_;
  std::stop_source backgroundStop_;
  unsigned backgroundPick_ = 0;  // counts the picks
  int backgroundPending_ = 0;    // decodes whose result the window has not taken yet
  std::atomic<unsigned> backgroundBegun_{0};
  std::mt19937 random_;
  unsigned backgroundVersion_ = 0;
};

}  // namespace vesmer::ui
