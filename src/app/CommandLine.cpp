/*
 * Turns the editor's arguments into one decision before any window exists. The parser walks them
 * once from left to right and stops at the first that settles the outcome, a request for help or
 * version or a mistake; otherwise it collects the paths and leaves the action at Run. The other
 * two functions build text for the caller to print, the display check after reading the
 * environment.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace vesmer::app {

EditorArgs ParseEditorArgs(const std::vector<std::string>& args) {
  EditorArgs r;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The first deciding argument wins: "--help --bad" shows the help, "--bad --help" reports the
    // unknown option.
    if (!optionsEnd && (a == "--help" || a == "-h")) {
      r.What = EditorArgs::Action::Help;
      return r;
    }
    if (!optionsEnd && (a == "--version" || a == "-v")) {
      r.What = EditorArgs::Action::Version;
      return r;
    }
    // After "--" every argument is a file name, so a model whose name begins with a dash can be
    // opened.
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
      continue;
    }
    if (!optionsEnd && (a == "--catalogue" || a.rfind("--catalogue=", 0) == 0)) {
      // "--catalogue FILE" or "--catalogue=FILE"; a missing or empty name is a mistake either way.
      r.CataloguePath.clear();
      // From "--catalogue=a.ini" the 12 characters of the prefix are cut, leaving "a.ini". The
      // separate form takes the next argument whatever it looks like, and ++i keeps the loop from
      // reading it again.
      if (a != "--catalogue")
        r.CataloguePath = a.substr(std::string_view("--catalogue=").size());
      else if (i + 1 < args.size())
        r.CataloguePath = args[++i];
      if (r.CataloguePath.empty()) {
        r.What = EditorArgs::Action::Usage;
        r.Problem = "--catalogue needs a file";
        return r;
      }
      continue;
    }
    // A lone "-" is too short to be an option and is taken as a file name.
    if (!optionsEnd && a.size() > 1 && a[0] == '-') {
      r.What = EditorArgs::Action::Usage;
      r.Problem = "unknown option " + a;
      return r;
    }
    if (!r.ModelPath.empty()) {
      r.What = EditorArgs::Action::Usage;
      r.Problem = "one model description file at a time";
      return r;
    }
    r.ModelPath = a;
  }
  return r;
}

std::string EditorHelp(const std::string& program) {
  return "Usage: " + program +
         " [--catalogue FILE] [MODEL.txt]\n"
         "The Kelvrane model editor: opens MODEL.txt (a model description file) or a new model.\n"
         "\n"
         "  --catalogue FILE  read the catalogue from FILE (such as vesmer-en.ini for an English\n"
         "                    interface) instead of vesmer.ini beside the program\n"
         "  -h, --help        show this text\n"
         "  -v, --version     show the version\n"
         "\n"
         "The command-line tool is vesmer-cli.\n";
}

std::optional<std::string> MissingDisplay(const std::string& program) {
#if defined(_WIN32) || defined(__APPLE__)
  (void)program;
  return std::nullopt;
#else
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v;
  };
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string p = platform ? platform : "";
  // Another platform chosen by hand (offscreen, vnc, eglfs...) needs no window server.
  if (!p.empty() && p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0) return std::nullopt;
  if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return std::nullopt;
  return "No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set, so the editor's window "
         "cannot be shown.\n"
         "Start it from a desktop session, or without a screen under Xvfb (Debian package xvfb):\n"
         "  xvfb-run -a " +
         program +
         " [MODEL.txt]\n"
         "The command-line tool vesmer-cli needs no display.\n";
#endif
}

}  // namespace vesmer::app
