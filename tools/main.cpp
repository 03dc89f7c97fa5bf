// vesmer-cli: the command-line face of the editor's core.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h after windows.h
#include <shellapi.h>

#include <cstdlib>
#endif

#include "CliCommon.h"
#include "Commands.h"
#include "platform/Messages.h"
#include "platform/Version.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const vesmer::cli::Args&);
  const char* arguments;
  const char* what;
};

// In the order of a model's life: its pictures made, the model made, looked at, edited, shown, packed,
// unpacked.
const Command kCommands[] = {
    {"convert", vesmer::cli::Convert, "[--mask] [--force] IN OUT.tga | IN... DIR",
     "turn pictures (PNG, BMP, JPEG, any TGA) into the TGA form the game reads"},
    {"new", vesmer::cli::New, "OUT.txt", "write a new default model"},
    {"show", vesmer::cli::Show, "MODEL.txt", "print the model as JSON"},
    {"check", vesmer::cli::Check, "MODEL.txt|FOLDER... [--json] [--strict]",
     "list what would fail or look wrong, for one model or every model of a mod"},
    {"resave", vesmer::cli::Resave, "MODEL.txt OUT.txt", "save the model again, as the editor does"},
    {"track", vesmer::cli::Track, "MODEL.txt --animation ID --weapon ID --frame F --out OUT.txt",
     "find grip points by following the hand (or from --marker PICTURE.tga)"},
    {"render", vesmer::cli::Render, "MODEL.txt --out FILE.png", "compose a preview frame"},
    {"export", vesmer::cli::Export, "MODEL.txt --animation ID --out FILE.png|FILE.gif",
     "every frame as a strip, or the animation as a GIF"},
    {"pack", vesmer::cli::Pack, "MODEL.txt OUT.wad", "pack the model into a QVPAK archive"},
    {"list", vesmer::cli::List, "ARCHIVE.wad [--json] [--sizes]", "list an archive's records"},
    {"extract", vesmer::cli::Extract, "ARCHIVE.wad DIR [--force]", "unpack an archive's resources"},
};

void PrintHelp() {
  std::printf("Usage: vesmer-cli COMMAND [ARGS]\n\nCommands:\n");
  for (const Command& c : kCommands) std::printf("  %s %s\n      %s\n", c.name, c.arguments, c.what);
  std::printf(
      "\nCommands that read a model take --catalogue FILE (default: vesmer.ini beside the program).\n"
      "vesmer-cli COMMAND --help shows a command's options.\n"
      "Exit status: 0 success, 1 failure, 2 usage error.\n");
}

#ifdef _WIN32
// The arguments as UTF-8, from the wide command line: argv holds them in the ANSI code page, which
// cannot name every file.
std::vector<std::string> WideArguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
    arg.pop_back();  // the terminating zero
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  return args;
}

// What is printed is the same bytes as on Linux: "\n" stays "\n" (text mode would make it "\r\n",
// in files and pipes too), and a console is told the text is UTF-8, until the program ends.
UINT consoleCodePage = 0;
void PrintAsOnLinux() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit([] { SetConsoleOutputCP(consoleCodePage); });
}
#endif
}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  // The core's messages (the packer's, the catalogue's) are the program's too: named as its own are.
  vesmer::SetMessageSink([](const std::string& text) { std::fprintf(stderr, "vesmer-cli: %s\n", text.c_str()); });
#ifdef _WIN32
  PrintAsOnLinux();
  const std::vector<std::string> arguments = WideArguments();
#else
  // Arguments are taken as the bytes they are: UTF-8 names on the systems the program runs on.
  const std::vector<std::string> arguments(argv, argv + argc);
#endif
  if (arguments.size() < 2) {
    PrintHelp();
    return vesmer::cli::kUsage;
  }
  const std::string& command = arguments[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return vesmer::cli::kOk;
  }
  if (command == "--version" || command == "-v") {
    std::printf("vesmer-cli %s\n", vesmer::Version());
    return vesmer::cli::kOk;
  }
  for (const Command& c : kCommands)
    if (command == c.name) {
      try {
        return c.run(vesmer::cli::Args(arguments.begin() + 2, arguments.end()));
      } catch (const vesmer::cli::HelpShown&) {
        return vesmer::cli::kOk;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vesmer-cli: %s\n", e.what());
        return vesmer::cli::kFailure;
      }
    }
  std::fprintf(stderr, "vesmer-cli: unknown command '%s'; see vesmer-cli --help\n", command.c_str());
  return vesmer::cli::kUsage;
}
