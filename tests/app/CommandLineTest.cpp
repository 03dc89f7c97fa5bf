// The editor's command line: help and version without a display, a model to open, and a clear
// word when no display is there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CommandLine.h"
#include "support/RunTool.h"

namespace vesmer::app {
namespace {

// Feeds argument lists straight to the parser, without starting a process. The rows also fix what
// remains after an error or a help request: "a.txt", "b.txt" is a usage error that keeps the first
// model, and "hero.txt", "-h" still reports the model.
TEST(EditorArgs, WhatTheCommandLineAsksFor) {
  using A = EditorArgs::Action;
  struct Case {
    std::vector<std::string> args;
    A what;
    std::string model;
    // Rows that leave this out expect an empty catalogue path.
    std::string catalogue = {};
  } cases[] = {
      {{}, A::Run, ""},
      {{"hero.txt"}, A::Run, "hero.txt"},
      {{"--help"}, A::Help, ""},
      {{"hero.txt", "-h"}, A::Help, "hero.txt"},
      {{"--version"}, A::Version, ""},
      {{"--", "-odd name.txt"}, A::Run, "-odd name.txt"},
      {{"--bogus"}, A::Usage, ""},
      {{"a.txt", "b.txt"}, A::Usage, "a.txt"},
      {{"--catalogue", "en.ini", "hero.txt"}, A::Run, "hero.txt", "en.ini"},
      {{"hero.txt", "--catalogue=en.ini"}, A::Run, "hero.txt", "en.ini"},
      {{"--catalogue"}, A::Usage, ""},
      {{"--catalogue="}, A::Usage, ""},
  };
  for (const Case& c : cases) {
    const EditorArgs r = ParseEditorArgs(c.args);
    EXPECT_EQ(r.What, c.what) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.ModelPath, c.model);
    EXPECT_EQ(r.CataloguePath, c.catalogue);
    // A problem text must be there exactly when the action is Usage, so the other actions must
    // leave it empty.
    EXPECT_EQ(r.What == A::Usage, !r.Problem.empty());
  }
}

// Runs the editor with the given display settings, as a shell would.
testing::ToolResult Editor(const std::string& env, std::initializer_list<std::string> args) {
  return testing::RunTool("/usr/bin/env", [&] {
    // Each -u makes env drop a variable, so the display settings of the machine running the tests
    // cannot leak in. The optional assignment follows the removals and so takes effect for the
    // editor.
    std::vector<std::string> all = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    if (!env.empty()) all.push_back(env);
    all.push_back(VESMER_EDITOR);
    all.insert(all.end(), args);
    return all;
  }());
}

TEST(EditorProcess, HelpAndVersionAnswerWithoutADisplayAndNoDisplayIsSaid) {
  const auto help = Editor("", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("[MODEL.txt]"), std::string::npos) << help.out;
  const auto version = Editor("", {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(version.out.rfind("vesmer ", 0), 0u) << version.out;
  const auto bad = Editor("", {"--bogus"});
  // Status 2 marks a wrong command line, while the missing display and the missing catalogue below
  // give 1.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("unknown option --bogus"), std::string::npos) << bad.err;
  const auto none = Editor("", {});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("No display is available"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("xvfb-run"), std::string::npos) << none.err;
  // Qt's own message about a platform plugin that failed to start suggests reinstalling; its
  // absence shows that the editor answered before Qt gave up.
  EXPECT_EQ(none.err.find("Reinstalling"), std::string::npos) << none.err;
  // A catalogue named that is not there is said before anything else.
  const auto missing = Editor("QT_QPA_PLATFORM=offscreen", {"--catalogue", "/nonexistent/vesmer-en.ini"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no catalogue file /nonexistent/vesmer-en.ini"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vesmer::app
