// The editor's entry: the command line first (help and version need no display), then the main
// window (it is the application's main window), the hidden progress window it reports long
// operations to, the model named on the command line, and the event loop.
#include <QApplication>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Unit2.h"
#include "platform/Paths.h"
#include "platform/Version.h"
#include "ui/QtLanguage.h"
#include "ui/vesmeru.h"
#include "ui/widgets/Events.h"

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "vesmer";
  const vesmer::app::EditorArgs args = vesmer::app::ParseEditorArgs(std::vector<std::string>(argv + 1, argv + argc));
  switch (args.What) {
    case vesmer::app::EditorArgs::Action::Help: std::fputs(vesmer::app::EditorHelp(program).c_str(), stdout); return 0;
    case vesmer::app::EditorArgs::Action::Version: std::printf("vesmer %s\n", vesmer::Version()); return 0;
    case vesmer::app::EditorArgs::Action::Usage:
      std::fprintf(stderr, "%s: %s\n%s", program.c_str(), args.Problem.c_str(),
                   vesmer::app::EditorHelp(program).c_str());
      return 2;
    case vesmer::app::EditorArgs::Action::Run: break;
  }
  // A catalogue asked for by name must be there: without it the window would show no kinds at all.
  if (!args.CataloguePath.empty() && !vesmer::FileExists(args.CataloguePath)) {
    std::fprintf(stderr, "%s: no catalogue file %s\n", program.c_str(), args.CataloguePath.c_str());
    return 1;
  }

  if (const auto problem = vesmer::app::MissingDisplay(program)) {
    std::fputs(problem->c_str(), stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("vesmer");
  QApplication::setApplicationVersion(vesmer::Version());
  // Until the catalogue says otherwise the interface is Russian, and so are Qt's dialog buttons.
  vesmer::ui::UseQtLanguage("ru");
  TForm1 form1(args.CataloguePath.empty() ? QString() : QString::fromLocal8Bit(args.CataloguePath.c_str()));
  TForm2 form2;
  form1.SetProgressWindow(&form2);
  form1.show();  // the first show initialises: catalogue, new model, first preview
  if (!args.ModelPath.empty()) {
    // After the first show, as a model opened from the menu; the same guard around it.
    const std::string path = QString::fromLocal8Bit(args.ModelPath.c_str()).toStdString();
    vesmer::RunEvent([&] { form1.OpenModelFile(path); });
  }
  return app.exec();
}
