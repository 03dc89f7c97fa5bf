#pragma once
// One QApplication for the whole test binary, and a shown, active top-level window per test
// so that focus moves behave as on a desktop.
#include <memory>

#include <gtest/gtest.h>
#include <QWidget>

namespace vesmer::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Shows the window and waits until it is active; call after adding the controls.
  void ShowWindow();

  std::unique_ptr<QWidget> window;
  int beeps = 0;
};

}  // namespace vesmer::test
