#include "CliCommon.h"
#include "Commands.h"

namespace vesmer::cli {
namespace {
int NotYet(const char* name) {
  PrintError(QString("%1 is not available in this build yet").arg(name));
  return kFailure;
}
}  // namespace
int Pack(const QStringList&) { return NotYet("pack"); }
int Check(const QStringList&) { return NotYet("check"); }
int List(const QStringList&) { return NotYet("list"); }
int Extract(const QStringList&) { return NotYet("extract"); }
}  // namespace vesmer::cli
