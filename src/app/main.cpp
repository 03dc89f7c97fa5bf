// The editor's entry: the main window first (it is the application's main window), then the hidden
// progress window it reports long operations to, then the event loop.
#include <QApplication>

#include "app/Unit2.h"
#include "ui/QtLanguage.h"
#include "ui/vesmeru.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vesmer");
  // The interface is Russian: the buttons of Qt's dialogs and message boxes are too.
  vesmer::ui::InstallQtTranslations(app);
  TForm1 form1;
  TForm2 form2;
  form1.SetProgressWindow(&form2);
  form1.show();  // the first show initialises: catalogue, new model, first preview
  return app.exec();
}
