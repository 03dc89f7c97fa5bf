#pragma once
// The progress operations long core routines report through. The window's progress window
// implements them; the command-line tool and tests pass a null or recording one.
namespace vesmer {

class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void StartProgress(int total) = 0;
  virtual void StepProgress() = 0;
  virtual void StartSubProgress(int total) = 0;
  virtual void StepSubProgress() = 0;
  // The work ended before its last step (it failed): whatever shows the progress goes away.
  virtual void EndProgress() {}
};

class NullProgress final : public IProgress {
 public:
  void StartProgress(int) override {}
  void StepProgress() override {}
  void StartSubProgress(int) override {}
  void StepSubProgress() override {}
};

}  // namespace vesmer
