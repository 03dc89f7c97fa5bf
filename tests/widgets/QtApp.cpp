/*
 * Keeps one QApplication alive around all tests of the binary and gives each window test a fresh
 * window, removing the global hooks afterwards.
 */
#include "QtApp.h"

#include <QApplication>
#include <QTest>

#include "support/PrivateSettings.h"
#include "ui/widgets/Events.h"

namespace vesmer::test {

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "widgets_test";
    static char* argv[] = {name, nullptr};
    vesmer::testing::UsePrivateSettings();
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registers before main runs the tests; googletest owns and deletes the environment.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void WindowTest::SetUp() {
  window = std::make_unique<QWidget>();
  window->resize(400, 300);
  SetBeep([this] { ++beeps; });
}

void WindowTest::TearDown() {
  // Both hooks can refer to the fixture or a test's locals, so they go before the window and its
  // controls are destroyed.
  SetBeep({});
  SetEventGuard({});
  window.reset();
}

void WindowTest::ShowWindow() {
  window->show();
  QApplication::setActiveWindow(window.get());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

}  // namespace vesmer::test
