// The background picture command and the colour swatches of the rendering panel.
#include <gtest/gtest.h>

#include <set>

#include "picture/JpegFiles.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

std::string SolidJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < w * h; ++i) samples.insert(samples.end(), {r, g, b});
  return testing::EncodeJpeg(w, h, samples);
}

class WindowBackground : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override { Start(); }
  void Pick(const std::string& name) {
    Dialogs.Files.push_back(QPath(name));
    Form->sbOpenBgPictureClick();
  }
  std::array<int, 3> Pixel(int x, int y) const {
    const std::uint8_t* p = Form->PreviewCanvas.ScanLine(y) + x * 3;
    return {p[2], p[1], p[0]};
  }
};

TEST_F(WindowBackground, AJpegAfterATgaIsShownAndTheTgaIsKeptButNotDrawn) {
  TForm1& f = *Form;
  Write("bg.tga", testing::SolidTGA(64, 64, 0, 255, 0));
  Pick("bg.tga");
  EXPECT_TRUE(f.Preview.BackgroundIsTGA);
  EXPECT_TRUE(f.cbBgOnOff->Checked());
  EXPECT_EQ(Pixel(10, 10), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Dialogs.Asked.back(), "opd");

  Write("bg.jpg", SolidJpeg(100, 80, 250, 250, 250));
  Pick("bg.jpg");
  EXPECT_FALSE(f.Preview.BackgroundIsTGA);
  EXPECT_TRUE(f.BackgroundImage.Loaded);
  EXPECT_GE(Pixel(10, 10)[0], 240);
  // Larger than the frame: whole without the fixed size, cut to 64 x 64 with it.
  f.cbClip->SetChecked(false);
  EXPECT_EQ(f.PreviewCanvas.Width(), 100);
  EXPECT_EQ(f.PreviewCanvas.Height(), 80);
  f.cbClip->SetChecked(true);
  EXPECT_EQ(f.PreviewCanvas.Width(), 64);
}

TEST_F(WindowBackground, RefusedPicturesChangeNothing) {
  TForm1& f = *Form;
  Write("bg.tga", testing::SolidTGA(64, 64, 0, 255, 0));
  Pick("bg.tga");
  f.cbBgOnOff->SetChecked(false);
  Write("BG.TGA", testing::SolidTGA(64, 64, 255, 0, 0));
  std::string damaged = SolidJpeg(64, 64, 1, 2, 3);
  damaged.resize(damaged.size() / 2);
  Write("broken.jpg", damaged);
  struct Case {
    const char* name;
    const char* says;
  } cases[] = {{"BG.TGA", "Unknown picture file extension (.TGA)"},
               {"broken.jpg", "JPEG error #"},
               {"bg", "Unknown picture file extension (.)"}};
  for (const Case& c : cases) {
    Dialogs.Messages.clear();
    Pick(c.name);
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.name;
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(c.says)) << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(f.Preview.BackgroundIsTGA) << c.name;
    EXPECT_FALSE(f.cbBgOnOff->Checked()) << c.name;
    EXPECT_EQ(f.BackgroundPicture.Width(), 0) << c.name;
  }
}

TEST_F(WindowBackground, ANameEndingInADotIsReadAsTga) {
  Write("bg.", testing::SolidTGA(64, 64, 0, 0, 255));
  Pick("bg.");
  EXPECT_TRUE(Form->Preview.BackgroundIsTGA);
  EXPECT_EQ(Pixel(1, 1), (std::array<int, 3>{0, 0, 255}));
  // A missing TGA still takes the TGA path: the colour shows behind the model, with no message.
  Pick("gone.tga");
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(Form->Preview.BackgroundIsTGA);
  EXPECT_FALSE(Form->BackgroundImage.Loaded);
}

TEST_F(WindowBackground, ColourDialogAndRandomSwatchColours) {
  TForm1& f = *Form;
  const TColor before = f.shaBg->BrushColour();
  f.btnBgClick();  // cancelled: nothing changes
  EXPECT_EQ(f.shaBg->BrushColour(), before);
  Dialogs.Colours.push_back(QColor(1, 2, 3));
  QTest::mouseClick(f.btnBg, Qt::LeftButton);
  EXPECT_EQ(f.shaBg->BrushColour(), RGBColour(1, 2, 3));
  EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{1, 2, 3}));
  Dialogs.Colours.push_back(QColor(9, 8, 7));
  f.btnPlayerColorClick();
  EXPECT_EQ(f.shaPlayer->BrushColour(), RGBColour(9, 8, 7));
  // Any mouse button on a swatch draws a random colour.
  std::set<TColor> seen;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
    QTest::mouseClick(f.shaBg, b);
    seen.insert(f.shaBg->BrushColour());
  }
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace vesmer
