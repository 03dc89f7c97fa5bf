#include "CliCommon.h"
#include "Commands.h"

namespace vesmer::cli {
int Render(const QStringList&) {
  PrintError("render is not available in this build yet");
  return kFailure;
}
}  // namespace vesmer::cli
