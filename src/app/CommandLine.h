#pragma once
// What the editor's command line asks for, read before any window exists: --help and --version
// answer without a display, and a description file named there is opened at start.
#include <optional>
#include <string>
#include <vector>

namespace vesmer::app {

struct EditorArgs {
  enum class Action { Run, Help, Version, Usage } What = Action::Run;
  std::string ModelPath;      // UTF-8; empty: start with a new model
  std::string CataloguePath;  // --catalogue FILE; empty: the one beside the program
  std::string Problem;        // for Usage: what was wrong
};

// args without the program's name.
EditorArgs ParseEditorArgs(const std::vector<std::string>& args);

std::string EditorHelp(const std::string& program);

// On a system with a window server, why no window can be shown (no display to connect to), with
// how to run the editor without a screen; nullopt when a display (or another platform) is set.
std::optional<std::string> MissingDisplay(const std::string& program);

}  // namespace vesmer::app
