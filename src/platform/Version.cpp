/*
 * Returns VESMER_VERSION, which the build must define or this won't compile.
 */
#include "platform/Version.h"

namespace vesmer {

const char* Version() { return VESMER_VERSION; }

}  // namespace vesmer
