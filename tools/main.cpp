// vesmer-cli: the command-line face of the editor's core.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "CliCommon.h"
#include "Commands.h"
#include "platform/Messages.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const QStringList&);
  const char* usage;
};

const Command kCommands[] = {
    {"show", vesmer::cli::Show, "show MODEL.txt [--catalogue FILE]          print the model as JSON"},
    {"resave", vesmer::cli::Resave, "resave MODEL.txt OUT.txt [--catalogue FILE] save the model again, as the editor does"},
    {"new", vesmer::cli::New, "new OUT.txt [--catalogue FILE]              write a new default model"},
    {"render", vesmer::cli::Render, "render MODEL.txt --out FILE.png [options]   compose a preview frame"},
    {"export", vesmer::cli::Export, "export MODEL.txt --animation ID --out FILE.png|FILE.gif [options]\n"
                                    "                                            every frame as a strip, or the animation as a GIF"},
    {"pack", vesmer::cli::Pack, "pack MODEL.txt OUT.wad [--catalogue FILE]   pack the model into a QVPAK archive"},
    {"check", vesmer::cli::Check, "check MODEL.txt [--strict]                 list what would fail or look wrong"},
    {"list", vesmer::cli::List, "list ARCHIVE.wad [--json]                   list an archive's records"},
    {"extract", vesmer::cli::Extract, "extract ARCHIVE.wad DIR                    unpack an archive's resources"},
    {"track", vesmer::cli::Track, "track MODEL.txt --out OUT.txt [options]     find grip points by following the hand"},
};

void PrintHelp() {
  std::printf("Usage: vesmer-cli COMMAND [ARGS]\n\nCommands:\n");
  for (const Command& c : kCommands) std::printf("  %s\n", c.usage);
  std::printf("\nvesmer-cli COMMAND --help shows a command's options.\n"
              "Exit status: 0 success, 1 failure, 2 usage error.\n");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("vesmer-cli");
  QCoreApplication::setApplicationVersion(VESMER_VERSION);
  vesmer::SetMessageSink([](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
  });
  QStringList args = app.arguments();
  if (args.size() < 2) {
    PrintHelp();
    return vesmer::cli::kUsage;
  }
  const QString command = args[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return vesmer::cli::kOk;
  }
  if (command == "--version" || command == "-v") {
    std::printf("vesmer-cli %s\n", VESMER_VERSION);
    return vesmer::cli::kOk;
  }
  for (const Command& c : kCommands)
    if (command == c.name) {
      try {
        return c.run(args.mid(2));
      } catch (const vesmer::cli::HelpShown&) {
        return vesmer::cli::kOk;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vesmer-cli: %s\n", e.what());
        return vesmer::cli::kFailure;
      }
    }
  std::fprintf(stderr, "vesmer-cli: unknown command '%s'; see vesmer-cli --help\n", command.toUtf8().constData());
  return vesmer::cli::kUsage;
}
