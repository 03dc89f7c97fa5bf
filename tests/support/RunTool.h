/*
 * Joins the quoted words into one shell command, reads stdout through a pipe to its end, then
 * reads stderr back from a file. With only one pipe to drain, a program writing much to both
 * streams cannot block.
 */
#pragma once
// Runs a command line and collects its exit status and output.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vesmer::testing {

struct ToolResult {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so the string is closed and reopened
  // around it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// args are quoted for the shell; stderr goes through a temporary file.
inline ToolResult RunTool(const std::string& program, const std::vector<std::string>& args) {
  char errName[] = "/tmp/vesmer-tool-err-XXXXXX";
  int fd = mkstemp(errName);
  if (fd >= 0) close(fd);
  std::string errFile = errName;
  std::string cmd = Quote(program);
  for (const auto& a : args) cmd.append(1, ' ').append(Quote(a));
  cmd.append(" 2>").append(Quote(errFile)).append(" </dev/null");
  ToolResult r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Waits for the shell to end, so the error file is read only afterwards. status stays -1 when
    // popen fails.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  if (FILE* e = std::fopen(errFile.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
    std::fclose(e);
  }
  std::remove(errFile.c_str());
  return r;
}

inline ToolResult RunTool(const std::string& program, std::initializer_list<std::string> args) {
  return RunTool(program, std::vector<std::string>(args));
}

}  // namespace vesmer::testing
