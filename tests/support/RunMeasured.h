#pragma once
// Runs a program as a user runs it, its peak memory measured by the system.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vesmer::testing {

struct MeasuredRun {
  int status = -1;       // the exit status, -1 when it did not exit
  long residentKiB = 0;  // the peak resident set
};

// argv[0] is the program. stdin is empty; stdout goes to outFile and stderr to errFile (the same
// name for both is one file; "" throws the output away). folder, when given, is its current folder.
inline MeasuredRun RunMeasured(std::vector<std::string> argv, const std::string& outFile, const std::string& errFile,
                               const std::string& folder = "") {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto sink = [](const std::string& name) {
      return name.empty() ? ::open("/dev/null", O_WRONLY) : ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    };
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = sink(outFile);
    const int err = errFile == outFile ? ::dup(out) : sink(errFile);
    if (in < 0 || out < 0 || err < 0 || (!folder.empty() && ::chdir(folder.c_str()) != 0)) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  MeasuredRun m;
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.residentKiB = usage.ru_maxrss;
  }
  return m;
}

}  // namespace vesmer::testing
