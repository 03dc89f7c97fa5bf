// convert: pictures from paint programs (PNG, BMP, JPEG, TGA of any common kind) into the one TGA form
// the game reads, read through the picture module.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "CliCommon.h"
#include "Commands.h"
#include "background/Convert.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {

// Shared by the real parser and the probe in PositionalCount: an option known to only one of them
// would make the two disagree on what is positional.
void AddConvertOptions(ArgParser& parser) {
  parser.AddPositional("IN", "The picture: PNG, BMP, JPEG or TGA (several go into a folder).");
  parser.AddPositional("OUT", "The TGA to write (a name ending in .tga), or the folder for every IN.");
  parser.AddOption("mask",
                   "The pictures are masks: one drawn in opaque grey takes its grey as alpha (white where the "
                   "player colour shows fully).");
  parser.AddOption("force", "Replace files that exist.");
}

// How many positional arguments args hold, read with the command's own options.
int PositionalCount(const Args& args) {
  // ParseArgs wants an exact count, but convert takes any number of inputs, so the arguments are
  // parsed once beforehand just to count them. The catalogue option needs its value name here too,
  // or its FILE would be counted as a picture. When parsing fails, 2 is returned and ParseArgs
  // meets the same error and prints it.
  ArgParser probe;
  AddConvertOptions(probe);
  probe.AddOption("catalogue", "", "FILE");
  probe.AddOption("help", "");
  return probe.Parse(args) ? static_cast<int>(probe.Positional().size()) : 2;
}

bool EndsWithSeparator(const std::string& path) { return !path.empty() && (path.back() == '/' || path.back() == '\\'); }

// Only the last extension is cut: "walk.v2.png" gives "walk.v2". A name whose only dot comes
// first, such as ".png", is kept whole.
std::string StemOf(const std::string& path) {
  const std::string name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

int Convert(const Args& args) {
  ArgParser parser;
  AddConvertOptions(parser);
  const int count = PositionalCount(args);
  // At least 2 are demanded: one argument gives max(1, 2) = 2 and a usage error, while five give 5
  // and pass.
  if (!ParseArgs(parser, "convert", args, std::max(count, 2), false)) return kUsage;
  const std::vector<std::string>& given = parser.Positional();
  const std::string target = given.back();
  std::error_code ec;
  // A trailing separator marks a folder even if none exists, so "out/" gets the message about a
  // missing folder below and not the one about the .tga ending.
  const bool intoFolder = std::filesystem::is_directory(NativePath(target), ec) || EndsWithSeparator(target);
  if (!intoFolder && given.size() > 2) {
    PrintError("several pictures go into a folder, and " + target + " is none; see vesmer-cli convert --help");
    return kUsage;
  }
  if (!intoFolder && !EndsWithNoCase(target, ".tga")) {
    PrintError("convert writes TGA pictures: give a name ending in .tga, or a folder (not " + target + ")");
    return kUsage;
  }
  if (intoFolder && !std::filesystem::is_directory(NativePath(target), ec)) {
    PrintError("no such folder: " + target);
    return kFailure;
  }

  // Every input and output is checked before anything is written: a refusal leaves every file as it was.
  struct Job {
    std::string in, out;
  };
  std::vector<Job> jobs;
  std::map<std::string, std::string> outputs;  // each output, with the input it comes from
  bool refused = false;
  // A target "out" is passed as "out/", so that its last part counts as the folder and not as a
  // file name. The output name is appended to the result without adding a separator.
  const std::string folder = intoFolder ? FolderPart(target + (EndsWithSeparator(target) ? "" : "/")) : "";
  // The last argument is the target, so the loop stops before it. A refused input does not end the
  // loop: the problems of the other inputs are printed in the same run.
  for (std::size_t i = 0; i + 1 < given.size(); ++i) {
    const std::optional<std::string> in = ExistingFile(given[i], "picture");
    if (!in) {
      refused = true;
      continue;
    }
    Job job{*in, intoFolder ? folder + StemOf(*in) + ".tga" : target};
    const auto [seen, fresh] = outputs.emplace(job.out, job.in);
    // Inputs from different folders or of different formats can share a stem: a/walk.png and
    // b/walk.jpg both give walk.tga. emplace keeps the first entry, so seen names the earlier
    // input.
    if (!fresh) {
      PrintError(seen->second + " and " + job.in + " would both be written to " + job.out +
                 "; convert them one at a time");
      refused = true;
      continue;
    }
    // symlink_status does not follow links, so a link to nothing counts as an existing file too.
    // Converting a TGA onto itself also needs --force.
    if (!parser.IsSet("force") &&
        std::filesystem::symlink_status(NativePath(job.out), ec).type() != std::filesystem::file_type::not_found) {
      PrintError(job.out + " already exists; --force replaces it");
      refused = true;
      continue;
    }
    jobs.push_back(std::move(job));
  }
  if (refused) return kFailure;

  UsePictureModule();
  ConvertOptions options;
  options.Role = parser.IsSet("mask") ? PictureRole::Mask : PictureRole::Picture;
  options.Replace = true;  // asked above
  int status = kOk;
  for (const Job& job : jobs) {
    ConvertedPicture done;
    // A picture that fails does not stop the others, and those already written stay. One failure
    // is enough to make the exit code kFailure.
    if (const std::optional<std::string> error = ConvertPictureFile(job.in, job.out, options, &done)) {
      PrintError("cannot convert " + job.in + ": " + *error);
      status = kFailure;
      continue;
    }
    std::printf("%s -> %s (%s, %d x %d%s)\n", job.in.c_str(), job.out.c_str(), done.Format.c_str(), done.Width,
                done.Height, done.GreyTakenAsAlpha ? ", its grey taken as the mask's alpha" : "");
  }
  return status;
}

}  // namespace vesmer::cli
