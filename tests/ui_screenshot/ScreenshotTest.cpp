// The editor on a real X server: starts Xvfb on a free display, shows the window with the bundled
// catalogue and a small model, grabs the screen and checks the preview is there. The PNG is kept
// in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/Unit2.h"
#include "support/PrivateSettings.h"
#include "support/TempDir.h"
#include "support/TgaHeader.h"
#include "ui/Dialogs.h"
#include "ui/vesmeru.h"

namespace {

// Asks Xvfb for a free display number through -displayfd; the display is ":" + the number.
struct Xvfb {
  pid_t pid = -1;
  std::string display;
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) return false;
    char buf[32] = {};
    std::size_t got = 0;
    while (got < sizeof buf - 1) {
      const ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
      if (n <= 0 || buf[got + n - 1] == '\n') {
        if (n > 0) got += n;
        break;
      }
      got += n;
    }
    close(fds[0]);
    std::string number(buf, got);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

class NoDialogs final : public vesmer::ui::IDialogs {
 public:
  std::optional<QString> Model;
  std::vector<QString> Messages;
  std::optional<QString> OpenFile(const vesmer::ui::FileDialogSpec&) override { return Model; }
  std::optional<QString> SaveFile(const vesmer::ui::FileDialogSpec&) override { return std::nullopt; }
  std::optional<QString> PickPicture(const vesmer::ui::FileDialogSpec&) override { return std::nullopt; }
  std::optional<QColor> PickColour(const QColor&) override { return std::nullopt; }
  void ShowMessage(const QString& t) override { Messages.push_back(t); }
};

std::string Tga(int w, int h, auto pixel) {
  std::string t = vesmer::testing::TgaHeader32(w, h);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const std::array<unsigned char, 4> p = pixel(x, y);  // B, G, R, A
      t.append(reinterpret_cast<const char*>(p.data()), 4);
    }
  return t;
}

TEST(Screenshot, WindowComesUpWithThePreview) {
  Xvfb xvfb;
  if (!xvfb.Start()) GTEST_SKIP() << "Xvfb cannot start here";
  qputenv("DISPLAY", QByteArray::fromStdString(xvfb.display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  int argc = 1;
  char name[] = "ui_screenshot";
  char* argv[] = {name, nullptr};
  vesmer::testing::UsePrivateSettings();  // opening the model lists it among the recent files
  QApplication app(argc, argv);
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");

  // A model of the bundled catalogue's Stand animation: a yellow body, 20 x 40, in a 64 x 64 frame.
  vesmer::testing::TempDir dir;
  const auto body = [](int x, int y) {
    const bool in = x >= 22 && x < 42 && y >= 20 && y < 60;
    return std::array<unsigned char, 4>{0, 220, 240, static_cast<unsigned char>(in ? 255 : 0)};
  };
  vesmer::testing::WriteFile(dir.file("stand.tga"), Tga(64, 64, body));
  vesmer::testing::WriteFile(dir.file("model.txt"),
                             "[Model]\r\nname=Screenshot\r\nauthor=vesmer\r\n[StandAnim]\r\nresource=stand\r\n"
                             "frames=1\r\npistol_points=40:40\r\n");
  NoDialogs dialogs;
  dialogs.Model = QString::fromStdString(qEnvironmentVariableIsSet("VESMER_SCREENSHOT_MODEL")
                                             ? qEnvironmentVariable("VESMER_SCREENSHOT_MODEL").toStdString()
                                             : dir.file("model.txt"));

  TForm1 form(QString(VESMER_SOURCE_DIR "/data/vesmer.ini"), &dialogs);
  TForm2 progress;
  form.SetProgressWindow(&progress);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 5000));
  form.sbMOpenClick();
  if (qEnvironmentVariableIsSet("VESMER_SCREENSHOT_ZOOM")) {
    form.RenderPanel().seZoom->SetValue(qEnvironmentVariable("VESMER_SCREENSHOT_ZOOM").toInt());
    form.RenderPanel().sbZoom->SetDown(true);
    form.RenderPanel().sbZoomClick();
  }
  QTest::qWait(300);
  QApplication::processEvents();

  const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
  const QString out = QString(VESMER_BINARY_DIR "/ui_screenshot.png");
  shot.save(out);
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), form.ClientArea()->width());

  // The preview, in window pixels: the background colour around the body of the model.
  const QPoint image = form.PointPanel().Image->mapTo(&form, QPoint(0, 0));
  const QRect area(image, form.PointPanel().Image->size());
  ASSERT_TRUE(shot.rect().contains(area)) << "preview outside the grabbed window";
  const QColor bg(96, 128, 160);  // bg_R, bg_G, bg_B of data/vesmer.ini
  const QColor corner = shot.pixelColor(area.topLeft() + QPoint(2, 2));
  const QColor centre = shot.pixelColor(area.topLeft() + QPoint(area.width() / 2, area.height() * 40 / 64));
  EXPECT_EQ(corner, bg) << "the preview area is blank or not the background colour";
  if (!qEnvironmentVariableIsSet("VESMER_SCREENSHOT_MODEL")) {
    EXPECT_EQ(centre, QColor(240, 220, 0)) << "the model's frame is not shown";
  }
  EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.Messages.front().toStdString();
}

}  // namespace
