// The background picture command and the colour swatches of the rendering panel.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "background/JpegFiles.h"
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
  // Picks a picture as the user does; the window goes on while it is decoded.
  void PickAndGoOn(const std::string& name) {
    Dialogs.Files.push_back(QPath(name));
    Form->RenderPanel().sbOpenBgPictureClick();
  }
  // Lets the window run until every picture picked is shown or dropped.
  void Settle() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->RenderPanel().BackgroundPending(); }, 120000));
  }
  void Pick(const std::string& name) {
    PickAndGoOn(name);
    Settle();
  }
  std::array<int, 3> Pixel(int x, int y) const {
    const std::uint8_t* p = Form->PreviewCanvas().ScanLine(y) + x * 3;
    return {p[2], p[1], p[0]};
  }
};

TEST_F(WindowBackground, AJpegAfterATgaIsShownAndTheTgaIsKeptButNotDrawn) {
  TForm1& f = *Form;
  Write("bg.tga", testing::SolidTGA(64, 64, 0, 255, 0));
  Pick("bg.tga");
  EXPECT_TRUE(f.Preview().BackgroundIsTGA);
  EXPECT_TRUE(f.RenderPanel().cbBgOnOff->Checked());
  EXPECT_EQ(Pixel(10, 10), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Dialogs.Asked.back(), "opd");

  Write("bg.jpg", SolidJpeg(100, 80, 250, 250, 250));
  Pick("bg.jpg");
  EXPECT_FALSE(f.Preview().BackgroundIsTGA);
  EXPECT_TRUE(f.RenderPanel().BackgroundImage().Loaded);
  EXPECT_GE(Pixel(10, 10)[0], 240);
  // Larger than the frame: whole without the fixed size, cut to 64 x 64 with it.
  f.RenderPanel().cbClip->SetChecked(false);
  EXPECT_EQ(f.PreviewCanvas().Width(), 100);
  EXPECT_EQ(f.PreviewCanvas().Height(), 80);
  f.RenderPanel().cbClip->SetChecked(true);
  EXPECT_EQ(f.PreviewCanvas().Width(), 64);
}

TEST_F(WindowBackground, RefusedPicturesChangeNothing) {
  TForm1& f = *Form;
  Write("bg.tga", testing::SolidTGA(64, 64, 0, 255, 0));
  Pick("bg.tga");
  f.RenderPanel().cbBgOnOff->SetChecked(false);
  std::string damaged = SolidJpeg(64, 64, 1, 2, 3);
  damaged.resize(damaged.size() / 2);
  Write("broken.jpg", damaged);
  struct Case {
    const char* name;
    const char* says;
  } cases[] = {{"broken.jpg", "JPEG error #"}, {"bg", "Unknown picture file extension (.)"}};
  for (const Case& c : cases) {
    Dialogs.Messages.clear();
    Pick(c.name);
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << c.name;
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(c.says)) << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(f.Preview().BackgroundIsTGA) << c.name;
    EXPECT_FALSE(f.RenderPanel().cbBgOnOff->Checked()) << c.name;
    EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 0) << c.name;
  }
}

// A TGA's extension in capitals is a TGA all the same (the name of a file from another system).
TEST_F(WindowBackground, ATgaNamedInCapitalsIsReadAsTga) {
  Write("SKY.TGA", testing::SolidTGA(64, 64, 255, 0, 0));
  Pick("SKY.TGA");
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(Form->Preview().BackgroundIsTGA);
  EXPECT_EQ(Pixel(1, 1), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(WindowBackground, ANameEndingInADotIsReadAsTga) {
  Write("bg.", testing::SolidTGA(64, 64, 0, 0, 255));
  Pick("bg.");
  EXPECT_TRUE(Form->Preview().BackgroundIsTGA);
  EXPECT_EQ(Pixel(1, 1), (std::array<int, 3>{0, 0, 255}));
  // A missing TGA still takes the TGA path: the colour shows behind the model, with no message.
  Pick("gone.tga");
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(Form->Preview().BackgroundIsTGA);
  EXPECT_FALSE(Form->RenderPanel().BackgroundImage().Loaded);
}

TEST_F(WindowBackground, PicturesAreDecodedBesideTheWindowAndOnlyTheLastPickIsShown) {
  TForm1& f = *Form;
  // About a second of decoding (64 passes over 2^20 blocks), made in a moment.
  Write("slow.jpg", testing::FlatProgressiveJpeg(16384, 4096, 1, testing::FinestProgression(64)));
  Write("small.jpg", SolidJpeg(100, 80, 250, 250, 250));
  std::string damaged = SolidJpeg(64, 64, 1, 2, 3);
  damaged.resize(damaged.size() / 2);
  Write("broken.jpg", damaged);

  // The click returns before the picture is decoded; it shows once the window runs on.
  PickAndGoOn("slow.jpg");
  EXPECT_TRUE(f.RenderPanel().BackgroundPending());
  EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 0);
  EXPECT_FALSE(f.RenderPanel().cbBgOnOff->Checked());
  // A pick while it is decoded wins, whichever decode ends first.
  PickAndGoOn("small.jpg");
  Settle();
  EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 100);
  EXPECT_TRUE(f.RenderPanel().cbBgOnOff->Checked());
  EXPECT_FALSE(f.Preview().BackgroundIsTGA);
  EXPECT_GE(Pixel(10, 10)[0], 240);
  EXPECT_TRUE(Dialogs.Messages.empty());

  // A bitmap's decode runs to its end once begun; its picture, coming after the later pick's (a
  // tenth of a second of decoding against a moment), is dropped.
  QImage large(4096, 4096, QImage::Format_RGB888);
  large.fill(QColor(10, 20, 30));
  ASSERT_TRUE(large.save(QPath("large.bmp"), "BMP"));
  const unsigned begun = f.RenderPanel().BackgroundDecodesBegun();
  PickAndGoOn("large.bmp");
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.RenderPanel().BackgroundDecodesBegun() > begun; }, 120000));
  PickAndGoOn("small.jpg");
  Settle();
  EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 100);
  EXPECT_TRUE(Dialogs.Messages.empty());

  // A refusal is said, and wins over an earlier pick too: the picture shown stays.
  PickAndGoOn("slow.jpg");
  PickAndGoOn("broken.jpg");
  Settle();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].startsWith("JPEG error #")) << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 100);

  // So does a TGA, read at once.
  Write("bg.tga", testing::SolidTGA(64, 64, 0, 255, 0));
  PickAndGoOn("slow.jpg");
  PickAndGoOn("bg.tga");
  EXPECT_TRUE(f.Preview().BackgroundIsTGA);
  Settle();
  EXPECT_TRUE(f.Preview().BackgroundIsTGA);
  EXPECT_EQ(f.RenderPanel().BackgroundPicture().Width(), 100);
  EXPECT_EQ(Pixel(10, 10), (std::array<int, 3>{0, 255, 0}));

  // A window closed while a picture is decoded waits for nothing it no longer needs.
  PickAndGoOn("slow.jpg");
  Form.reset();
}

TEST_F(WindowBackground, ColourDialogAndRandomSwatchColours) {
  TForm1& f = *Form;
  const TColor before = f.RenderPanel().shaBg->BrushColour();
  f.RenderPanel().btnBgClick();  // cancelled: nothing changes
  EXPECT_EQ(f.RenderPanel().shaBg->BrushColour(), before);
  Dialogs.Colours.push_back(QColor(1, 2, 3));
  QTest::mouseClick(f.RenderPanel().btnBg, Qt::LeftButton);
  EXPECT_EQ(f.RenderPanel().shaBg->BrushColour(), RGBColour(1, 2, 3));
  EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{1, 2, 3}));
  Dialogs.Colours.push_back(QColor(9, 8, 7));
  f.RenderPanel().btnPlayerColorClick();
  EXPECT_EQ(f.RenderPanel().shaPlayer->BrushColour(), RGBColour(9, 8, 7));
  // Any mouse button on a swatch draws a random colour.
  std::set<TColor> seen;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
    QTest::mouseClick(f.RenderPanel().shaBg, b);
    seen.insert(f.RenderPanel().shaBg->BrushColour());
  }
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
}  // namespace vesmer
