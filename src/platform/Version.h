#pragma once
// The one version both programs and the about box say: the project's, set in the top CMakeLists.txt.

namespace vesmer {

// "0.1.0" and the like.
const char* Version();

}  // namespace vesmer
