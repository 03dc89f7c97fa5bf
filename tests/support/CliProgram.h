#pragma once
// What vesmer-cli's process tests need to know of the program they run (VESMER_CLI): where it names
// a file it made whole, and how it is copied. With VESMER_CLI_UNDER_WINE the program is the Windows
// build's vesmer-cli.exe under Wine, through a launcher.
#include <filesystem>
#include <string>

namespace vesmer::testing {

#ifdef VESMER_CLI_UNDER_WINE
inline constexpr bool kUnderWine = true;
#else
inline constexpr bool kUnderWine = false;
#endif

// What the program says of a write stopped by a file-size limit (Linux's, which Wine words its own way).
inline constexpr const char* kFileTooLarge = kUnderWine ? "General failure" : "File too large";

// A file name as the program gives it when it made it whole itself (a model's folder, and what it
// found there): on Windows a name from "/" is on the drive Wine gives it, with Windows's separators.
inline std::string AsTheProgramNamesIt(const std::string& path) {
  if (!kUnderWine || path.empty() || path[0] != '/') return path;
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

// The program copied to to, as a user would install it elsewhere: under Wine the launcher and the
// vesmer-cli.exe it runs beside it.
inline void CopyProgram(const std::string& to) {
  std::filesystem::copy_file(VESMER_CLI, to);
#ifdef VESMER_CLI_UNDER_WINE
  std::filesystem::copy_file(VESMER_WINDOWS_CLI, std::filesystem::path(to).parent_path() / "vesmer-cli.exe");
#endif
}

}  // namespace vesmer::testing
