// The panels menu: hiding and showing panels re-stacks both columns; the about box.
#include <gtest/gtest.h>

#include "support/RunTool.h"
#include "ui/PanelStack.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using ui::PanelSlot;
using ui::StackedTops;

TEST(PanelStack, VisiblePanelsCloseUpFromTheTopOfTheirColumn) {
  // The design: four panels on the left, two on the right.
  std::vector<PanelSlot> panels = {{1, 40, 209},  {1, 256, 145}, {1, 408, 121},
                                   {1, 536, 114}, {2, 40, 168},  {2, 216, 193}};
  panels[0].Visible = false;
  panels[0].Top = 0;
  EXPECT_EQ(StackedTops(panels), (std::vector<int>{0, 40, 193, 322, 40, 216}));
  panels[0].Visible = true;
  panels[0].Top = 40;
  EXPECT_EQ(StackedTops(panels), (std::vector<int>{40, 257, 410, 539, 40, 216}));
  panels[4].Visible = panels[5].Visible = false;
  EXPECT_EQ(StackedTops(panels)[4], 40);  // hidden panels keep where they are
  EXPECT_TRUE(StackedTops({}).empty());
}

class WindowPanels : public ::testing::Test, public testing::WindowFixture {
 protected:
  void SetUp() override { Start(); }
  std::vector<int> Tops() {
    std::vector<int> tops;
    for (TPanel* p : Form->Panels()) tops.push_back(p->y());
    return tops;
  }
};

TEST_F(WindowPanels, CtrlDigitsHideAndShowPanelsAndTheWindowFollows) {
  TForm1& f = *Form;
  ASSERT_EQ(f.Panels(), (std::vector<TPanel*>{f.ModelPanel().pModel, f.AnimationPanel().pAnim,
                                              f.RenderPanel().pRenderOpts, f.PointPanel().pSprite, f.GibsPanel().pGibs,
                                              f.SoundsPanel().pSounds, f.FramesPanel().pFrames}));
  const QSize full = f.size();
  Shortcut(Qt::Key_1, Qt::ControlModifier);
  EXPECT_TRUE(f.ModelPanel().pModel->isHidden());
  EXPECT_FALSE(f.Menu().N9->isChecked());
  const int gibs = f.GibsPanel().pGibs->height(), sounds = f.SoundsPanel().pSounds->height();
  EXPECT_EQ(Tops(), (std::vector<int>{0, 40, 193, 322, 40, 40 + gibs + 8, 40 + gibs + 8 + sounds + 8}));
  EXPECT_LT(f.height(), full.height());
  Shortcut(Qt::Key_1, Qt::ControlModifier);
  EXPECT_FALSE(f.ModelPanel().pModel->isHidden());
  EXPECT_EQ(f.ModelPanel().pModel->pos(), QPoint(0, 40));
  EXPECT_EQ(Tops(), (std::vector<int>{40, 257, 410, 539, 40, 40 + gibs + 8, 40 + gibs + 8 + sounds + 8}));

  // Ctrl+5 is the sounds panel, Ctrl+6 the gibs panel and Ctrl+7 the frames; with the three gone the
  // window is one column.
  Shortcut(Qt::Key_5, Qt::ControlModifier);
  EXPECT_TRUE(f.SoundsPanel().pSounds->isHidden());
  Shortcut(Qt::Key_6, Qt::ControlModifier);
  EXPECT_TRUE(f.GibsPanel().pGibs->isHidden());
  EXPECT_EQ(f.FramesPanel().pFrames->y(), 40);  // closed up to the top of its column
  Shortcut(Qt::Key_7, Qt::ControlModifier);
  EXPECT_TRUE(f.FramesPanel().pFrames->isHidden());
  EXPECT_EQ(f.ClientArea()->width(), 305);

  // Without the preview's panel, playback and editing go on unseen.
  Shortcut(Qt::Key_4, Qt::ControlModifier);
  EXPECT_TRUE(f.PointPanel().pSprite->isHidden());
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  f.RenderPanel().TimerTimer();
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(WindowPanels, AboutBoxShowsItsFourLines) {
  Form->Menu().N15->trigger();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const QStringList lines = Dialogs.Messages[0].split("\n\r");
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Kelvrane");
  EXPECT_EQ(lines[1], "Model Editor");
  EXPECT_EQ(lines[2], "");
  EXPECT_TRUE(lines[3].startsWith("Vesmer 0.")) << lines[3].toStdString();  // credits with the version
}

// The editor's --version, the command line's and the about box's credits name one version.
TEST_F(WindowPanels, BothProgramsAndTheAboutBoxSayOneVersion) {
  const testing::ToolResult editor = testing::RunTool(VESMER_EDITOR, {"--version"});
  const testing::ToolResult cli = testing::RunTool(VESMER_CLI, {"--version"});
  ASSERT_EQ(editor.status, 0);
  ASSERT_EQ(cli.status, 0);
  ASSERT_EQ(editor.out.rfind("vesmer ", 0), 0u) << editor.out;
  ASSERT_EQ(cli.out.rfind("vesmer-cli ", 0), 0u) << cli.out;
  const std::string version = editor.out.substr(7, editor.out.size() - 8);
  EXPECT_EQ(editor.out, "vesmer " + version + "\n");
  EXPECT_EQ(cli.out, "vesmer-cli " + version + "\n");
  Form->Menu().N15->trigger();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].split("\n\r")[3].startsWith(QString::fromStdString("Vesmer " + version + ":")))
      << Dialogs.Messages[0].toStdString();
}

TEST(AboutBox, SaysWhenNoCatalogueWasFound) {
  testing::WindowFixture w;
  w.Start(nullptr);  // no catalogue file at all
  w.Form->Menu().N15->trigger();
  ASSERT_EQ(w.Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(w.Dialogs.Messages[0].contains(QString::fromUtf8("каталог не найден")))
      << w.Dialogs.Messages[0].toStdString();
  EXPECT_TRUE(w.Dialogs.Messages[0].contains("vesmer.ini"));
}

}  // namespace
}  // namespace vesmer
