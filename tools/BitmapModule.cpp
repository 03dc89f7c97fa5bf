// BMP backgrounds through the module beside the program, loaded at the first bitmap asked for:
// linking Qt's picture library into the command line would double the start-up of every command.
#include <QCoreApplication>
#include <QLibrary>

#include "CliCommon.h"
#include "background/Background.h"

namespace vesmer::cli {

namespace {
using Entry = const char* (*)(const std::uint8_t* data, std::size_t size, Canvas* out);

// Beside the program (a build), else where an installation puts it: <prefix>/lib/vesmer.
Entry FindModule(QString& problem) {
  static QLibrary module;
  for (const QString& place : {QString("/vesmer_bmp"), QString("/../lib/vesmer/vesmer_bmp")}) {
    module.setFileName(QCoreApplication::applicationDirPath() + place);
    if (auto entry = reinterpret_cast<Entry>(module.resolve("VesmerLoadBitmap"))) return entry;
    if (problem.isEmpty()) problem = module.errorString();
  }
  return nullptr;
}

std::optional<std::string> ModuleBitmap(const std::uint8_t* data, std::size_t size, Canvas& out) {
  static QString problem;
  static const Entry entry = FindModule(problem);
  if (!entry)
    return "BMP pictures are read by the module vesmer_bmp beside vesmer-cli, which could not be loaded (" +
           problem.toStdString() + ")";
  if (const char* error = entry(data, size, &out)) return std::string(error);
  return std::nullopt;
}
}  // namespace

void UseBitmapModule() { SetBitmapDecoder(&ModuleBitmap); }

}  // namespace vesmer::cli
