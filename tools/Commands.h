#pragma once
// The commands of vesmer-cli. Each takes its own arguments (after the command name) and returns the
// process's exit code: 0 success, 1 failure (message on stderr), 2 usage error.
#include <QStringList>

namespace vesmer::cli {

constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

int Convert(const QStringList& args);
int Show(const QStringList& args);
int Resave(const QStringList& args);
int New(const QStringList& args);
int Render(const QStringList& args);
int Export(const QStringList& args);
int Pack(const QStringList& args);
int Check(const QStringList& args);
int List(const QStringList& args);
int Extract(const QStringList& args);
int Track(const QStringList& args);

}  // namespace vesmer::cli
