#pragma once
// What the window's files share and nothing else uses: the guard scope and the preview box sizes.
namespace vesmer::ui {

// Sets the guard flag for a scope and puts back what it was, also when a handler throws; scopes nest
// (StopPlayback fills the point edits inside the animation change's own scope).
struct GuardScope {
  bool& flag;
  bool previous;
  explicit GuardScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~GuardScope() { flag = previous; }
};

}  // namespace vesmer::ui
