/*
 * Checks how the preview widget draws a canvas, sizes itself and passes on mouse events, along
 * with the scroll box around it and the button glyphs. The drawing tests paint known colours into
 * a canvas, grab or render the widget into an image and compare pixels, so the expected values
 * rest on the small colour helpers at the top. The widget works on the test's own canvas through a
 * pointer, which is why changes to that canvas are followed by Refresh. The last test compares
 * nothing and writes pictures on request.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <QTest>

#include "QtApp.h"
#include "raster/Canvas.h"
#include "ui/widgets/Widgets.h"

namespace vesmer::test {
namespace {

// Pixels are three bytes each in the order blue, green, red, so x = 2 starts at byte 6 of its row.
// Nothing checks the range: x and y must lie inside the canvas.
void Put(Canvas& canvas, int x, int y, TColor c) {
  std::uint8_t* p = canvas.ScanLine(y) + 3 * x;
  p[0] = BlueOf(c);
  p[1] = GreenOf(c);
  p[2] = RedOf(c);
}

QColor ColourOf(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A canvas whose every pixel has its own colour.
Canvas Distinct(int w, int h) {
  // Red encodes the column and green the row: pixel (2, 1) gets red 90 and green 80. The values
  // fit a byte up to 7 columns and 4 rows; a larger canvas needs smaller steps.
  Canvas canvas(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(canvas, x, y, RGBColour(40 * x + 10, 60 * y + 20, 200));
  return canvas;
}

class PreviewTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // No canvas is set here; a test that looks at pixels supplies its own.
    image = new TPreviewImage(window.get(), "Image");
    ShowWindow();
  }
  TPreviewImage* image = nullptr;
};

TEST_F(PreviewTest, ShowsTheCanvasStretchedNearestNeighbour) {
  Canvas canvas = Distinct(3, 2);
  image->SetCanvas(&canvas);
  for (int zoom : {1, 2, 3}) {
    image->resize(3 * zoom, 2 * zoom);
    const QImage shown = image->grab().toImage();
    // Integer division maps a widget pixel back to its canvas pixel: at zoom 3, x = 5 comes from
    // column 1 and must show red 50.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        ASSERT_EQ(shown.pixelColor(x, y), ColourOf(RGBColour(40 * (x / zoom) + 10, 60 * (y / zoom) + 20, 200)))
            << "zoom " << zoom << " at " << x << "," << y;
  }
  // Any other size: every pixel is one of the canvas's, nothing blended.
  image->resize(7, 5);
  const QImage shown = image->grab().toImage();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const QColor c = shown.pixelColor(x, y);
      EXPECT_EQ(c.blue(), 200);
      // Canvas reds are 10, 50 and 90, so an unblended red leaves no remainder; a mix of the first
      // two, 30, would leave 20.
      EXPECT_EQ((c.red() - 10) % 40, 0) << x << "," << y;
      EXPECT_EQ((c.green() - 20) % 60, 0) << x << "," << y;
    }

  // Drawing on the canvas shows after Refresh; no copy is kept.
  Put(canvas, 0, 0, RGBColour(1, 2, 3));
  image->Refresh();
  EXPECT_EQ(image->grab().toImage().pixelColor(0, 0), QColor(1, 2, 3));
}

TEST_F(PreviewTest, SourceRectCoversOnlyTheExposedPart) {
  Canvas big(64, 64, 0);
  image->SetCanvas(&big);
  image->resize(640, 640);
  // The scale is 10 widget pixels to one canvas pixel. An exposed strip from 105 up to 115 touches
  // columns 10 and 11, so its source is two wide although it is only ten pixels across.
  const struct {
    QRect exposed;
    QRect source;
  } cases[] = {
      {QRect(100, 100, 10, 10), QRect(10, 10, 1, 1)},
      {QRect(105, 0, 10, 640), QRect(10, 0, 2, 64)},
      {QRect(0, 0, 640, 640), QRect(0, 0, 64, 64)},
      {QRect(630, 630, 50, 50), QRect(63, 63, 1, 1)},  // clipped to the widget
      {QRect(700, 0, 10, 10), QRect()},
  };
  for (const auto& c : cases) EXPECT_EQ(image->SourceRect(c.exposed), c.source) << c.exposed.x();

  Canvas small(3, 3, 0);
  image->SetCanvas(&small);
  image->resize(7, 7);
  EXPECT_EQ(image->SourceRect(QRect(3, 3, 1, 1)), QRect(1, 1, 1, 1));
  // At 7 widget pixels for 3 canvas pixels the edges fall between pixels, and the source must
  // cover each one touched: left 2 * 3 / 7 = 0.86 goes down to 0, right 5 * 3 / 7 = 2.14 goes up
  // to 3, giving a width of 3.
  EXPECT_EQ(image->SourceRect(QRect(2, 0, 3, 1)), QRect(0, 0, 3, 1));

  // A partial paint shows the exposed part's pixels and touches nothing else.
  Put(big, 10, 10, RGBColour(1, 2, 3));
  image->SetCanvas(&big);
  image->resize(640, 640);
  // Larger than the 10 x 10 exposed part and filled with white, so that anything painted beyond
  // that part stands out.
  QImage target(40, 40, QImage::Format_RGB32);
  target.fill(Qt::white);
  image->render(&target, QPoint(), QRegion(100, 100, 10, 10));  // lands at the target's top-left
  // Grows into the bounding box of the pixels that are no longer white; one stray pixel is enough
  // to enlarge it.
  QRect painted;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x)
      if (target.pixelColor(x, y) != QColor(Qt::white)) painted |= QRect(x, y, 1, 1);
  EXPECT_EQ(painted, QRect(0, 0, 10, 10));
  EXPECT_EQ(target.pixelColor(5, 5), QColor(1, 2, 3));
}

TEST_F(PreviewTest, AutoSizeFollowsTheCanvas) {
  Canvas canvas(81, 49, 0);
  image->SetAutoSize(true);
  image->SetCanvas(&canvas);
  EXPECT_EQ(image->size(), QSize(81, 49));
  // The canvas changes size behind the widget's back; the widget follows at the next Refresh.
  canvas.SetSize(32, 32);
  image->Refresh();
  EXPECT_EQ(image->size(), QSize(32, 32));
}

TEST_F(PreviewTest, ForwardsMouseEventsInWidgetPixelsAndClicksBeforeUp) {
  image->setGeometry(0, 0, 128, 128);
  std::vector<std::string> log;
  auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  image->OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    log.push_back((b == Qt::LeftButton ? "down L " : "down R ") + at(x, y));
  };
  image->OnMouseMove = [&](Qt::KeyboardModifiers, int x, int y) { log.push_back("move " + at(x, y)); };
  image->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { log.push_back("up " + at(x, y)); };
  image->OnClick = [&] { log.push_back("click"); };

  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(20, 30));
  QTest::mouseMove(image, QPoint(27, 40));
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(27, 40));
  // A right click gives only a down and an up: OnClick belongs to the left button.
  QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 6));
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(1, 1));
  // x = 200 is past the 128-pixel widget, yet the up event still arrives with the real position.
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(200, 1));  // released outside: no click
  EXPECT_EQ(log, (std::vector<std::string>{"down L 20,30", "move 27,40", "click", "up 27,40", "down R 5,6", "up 5,6",
                                           "down L 1,1", "up 200,1"}));
  EXPECT_EQ(image->focusPolicy(), Qt::NoFocus);
}

TEST_F(PreviewTest, ScrollBoxClickOnItsOwnAreaOnly) {
  auto* box = new TScrollBox(window.get(), "ScrollBox2");
  auto* inner = new TPreviewImage(nullptr, "Image");
  inner->resize(64, 64);
  box->SetContent(inner);
  box->FitToContents();
  // The 64-pixel content plus 2 pixels of frame on each side makes 68.
  EXPECT_EQ(box->size(), QSize(68, 68));
  box->resize(100, 100);
  box->show();
  int boxClicks = 0, imageClicks = 0;
  box->OnClick = [&] { ++boxClicks; };
  inner->OnClick = [&] { ++imageClicks; };
  QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(10, 10));
  // The box was enlarged to 100 so that (80, 80) lies beyond the 64-pixel image. One click each
  // shows that a click on the image does not also count for the box.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(80, 80));
  EXPECT_EQ(imageClicks, 1);
  EXPECT_EQ(boxClicks, 1);
}

TEST(Glyphs, EveryGlyphHasAPictureAndAGreyDisabledState) {
  // The loop covers the glyphs from New to Pick and relies on their values being consecutive; one
  // added outside these ends would go untested.
  for (int g = int(Glyph::New); g <= int(Glyph::Pick); ++g) {
    const QImage normal = GlyphPixmap(Glyph(g), true).toImage();
    const QImage disabled = GlyphPixmap(Glyph(g), false).toImage();
    int opaque = 0, coloured = 0;
    for (int y = 0; y < kGlyphSize; ++y)
      for (int x = 0; x < kGlyphSize; ++x) {
        if (qAlpha(normal.pixel(x, y)) > 0) ++opaque;
        const QColor d = disabled.pixelColor(x, y);
        // Grey means equal red, green and blue; pixels that are not fully opaque are left out of
        // the count.
        if (d.alpha() == 255 && (d.red() != d.green() || d.green() != d.blue())) ++coloured;
      }
    EXPECT_GT(opaque, 20) << "glyph " << g;
    EXPECT_EQ(coloured, 0) << "glyph " << g;
  }
}

// With VESMER_WIDGET_SHOTS set to a folder, saves pictures of the controls to look at.
TEST_F(PreviewTest, SaveShotsWhenAsked) {
  const char* folder = std::getenv("VESMER_WIDGET_SHOTS");
  if (!folder) GTEST_SKIP() << "VESMER_WIDGET_SHOTS not set";
  QWidget strip;
  strip.resize(420, 120);
  int x = 2;
  // Buttons 23 wide at steps of 24 leave a one-pixel gap; each glyph appears enabled in the upper
  // row and disabled below it.
  for (int g = int(Glyph::New); g <= int(Glyph::Pick); ++g, x += 24) {
    auto* on = new TSpeedButton(&strip, {}, Glyph(g));
    on->setGeometry(x, 2, 23, 22);
    auto* off = new TSpeedButton(&strip, {}, Glyph(g));
    off->setGeometry(x, 26, 23, 22);
    off->setEnabled(false);
  }
  auto* se = new TSpinEdit(&strip, "se");
  se->setGeometry(2, 54, 57, 22);
  se->SetValue(42);
  auto* cb = new TCheckBox(&strip, "cb", "Фиксированный размер (64х64)");
  cb->SetWordWrap(true);
  cb->SetChecked(true);
  cb->setGeometry(70, 52, 137, 25);
  auto* panel = new TPanel(&strip, "p");
  panel->setGeometry(220, 52, 80, 40);
  auto* shape = new TColourShape(&strip, "sha");
  shape->setGeometry(310, 52, 25, 25);
  shape->SetBrushColour(kFuchsia);
  auto* combo = new TComboBox(&strip, "cb2");
  combo->AddItem("Ходьба");
  combo->setGeometry(2, 82, 137, 21);
  strip.show();
  const QImage shot = strip.grab().toImage();
  // QImage::save does not create folders, so a folder that does not exist fails the test here.
  ASSERT_TRUE(shot.save(QString(folder) + "/controls.png"));
  // The default scaling does not smooth, so the 1260 x 360 copy shows each pixel as a sharp 3 x 3
  // block.
  ASSERT_TRUE(shot.scaled(shot.size() * 3).save(QString(folder) + "/controls-x3.png"));
}

}  // namespace
}  // namespace vesmer::test
