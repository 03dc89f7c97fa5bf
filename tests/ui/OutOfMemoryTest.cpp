// The window when memory runs out in the middle of a command: the command ends with its message and
// the window is left as it was, the busy cursor included. A program of its own: it replaces the
// allocator (FailingAllocation.cpp).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "platform/Paths.h"
#include "ui/FailingAllocation.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

class WindowOutOfMemory : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Path("Weapons"));
    Write("Weapons/pistol.tga", testing::SolidTGA(8, 4, 90, 90, 90));
    Start();
    Write("stand.tga", testing::SolidTGA(64, 64, 200, 40, 40));
    // A grip point far to the right: unclipped, the frame grows to 3000 x 64 pixels.
    Write("far.txt", "[StandAnim]\r\nresource=stand.tga\r\nframes=1\r\npistol_points=3000:20\r\n");
    Open("far.txt");
    Form->RenderPanel().cbClip->SetChecked(false);
  }
  void TearDown() override {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
};

TEST_F(WindowOutOfMemory, AnExportThatThrowsLeavesNoBusyCursor) {
  // The GIF's colour indices of the grown frame (192,000 bytes) are the export's first allocation
  // that large.
  Dialogs.Files.push_back(QPath("stand.gif"));
  testing::FailNextAllocationOfAtLeast(150000);
  Form->Menu().acExport->trigger();  // through the window's guard, as the menu runs it
  ASSERT_FALSE(testing::AllocationFailurePending());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.Messages.back(), QString::fromUtf8("Недостаточно памяти"));
  EXPECT_FALSE(FileExists(Path("stand.gif")));

  // With the memory back the same export is written, and the cursor is back too.
  Dialogs.Files.push_back(QPath("stand.gif"));
  Form->Menu().acExport->trigger();
  EXPECT_EQ(testing::ReadFile(Path("stand.gif")).substr(0, 6), "GIF89a");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vesmer
