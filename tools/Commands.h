#pragma once
// The commands of vesmer-cli. Each takes its own arguments (after the command name) and returns the
// process's exit code: 0 success, 1 failure (message on stderr), 2 usage error.
#include "Args.h"

namespace vesmer::cli {

constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

int Convert(const Args& args);
int Show(const Args& args);
int Resave(const Args& args);
int New(const Args& args);
int Render(const Args& args);
int Export(const Args& args);
int Pack(const Args& args);
int Check(const Args& args);
int List(const Args& args);
int Extract(const Args& args);
int Track(const Args& args);

}  // namespace vesmer::cli
