#pragma once
// The model check: every problem that would stop packing, or that packs but will likely look wrong
// in the game, found at once. The command-line check prints it; the window can show the same list.
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "platform/Wording.h"

namespace vesmer {

struct TModelProblem {
  // Errors stop packing or cannot be read; warnings pack but will likely look wrong.
  enum Severity { Error, Warning } Kind = Error;
  std::string Text;  // UTF-8, one line, naming the file or animation concerned: Words in English
  // What the line says, for the window to word it in the interface's language (InterfaceWording in
  // archive/CheckTexts.h); its keys are those of CheckPatterns.
  Wording Words;
  // Where the problem is, for a window to go there: animation kind, weapon kind and frame indices
  // (from 0), -1 where the problem has none.
  int Animation = -1;
  int Weapon = -1;
  int Frame = -1;
};

// Checks the files the model names, found the way packing finds them (descriptionPath is the
// description file packed as MODEL, "" when none was saved):
// errors: a counted sound, gibs picture, sheet or mask that cannot be found (with the paths tried)
//   or opened, a counted sound that cannot be read or is not a RIFF WAVE file, a picture the TGA reader refuses (with its message), a missing description file, a
//   resource name the archive cannot hold (a character Windows-1251 lacks);
// warnings: a sheet narrower than 64 pixels or not a multiple of 64 wide, a frame count other than
//   the sheet's width / 64, a mask whose size differs from its picture's, grip points outside the
//   64 x 64 frame in animation kinds that show the weapon (frames counted from 1); and, in the
//   description file, what the game reads otherwise than the file holds: a UTF-8 byte order mark
//   (the texts then read as UTF-8), a model text or a weapon's grip point list longer than the 2047
//   characters a read keeps (from which frame on the points read otherwise).
// Problems come in the archive's order. Shows nothing: the TGA reader's messages are captured.
std::vector<TModelProblem> CheckModel(const std::string& descriptionPath, const std::string& modelFolder,
                                      const EditorCatalogue& catalogue, const TModel& model);

// Whether packing itself fails on the problem (a file it must add cannot be found or opened, or its
// name cannot be written), rather than packing something the game may show wrongly.
bool StopsPacking(const TModelProblem& problem);

}  // namespace vesmer
