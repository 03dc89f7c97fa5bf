// Any bytes as a point list and as integer text. The point list goes through the description reader
// (its parser lives there) and must come out as the plain rule says: the list read as if one ","
// were appended, per frame X the text before the next ":" and Y the text from there to the next ",";
// an item that is not an integer, or is missing, is 0. The integer parser's shortcut for short
// decimals must agree with the full parser, and every integer it reads must read back from its
// decimal text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "model/ModelDescription.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"

namespace {
void CheckInteger(std::string_view s) {
  const std::optional<std::int32_t> full = vesmer::ParseIntegerText(s);
  if (vesmer::IntegerOr(s, -7) != full.value_or(-7)) std::abort();
  if (vesmer::IntegerOr(s, 7) != full.value_or(7)) std::abort();
  if (full && vesmer::ParseIntegerText(std::to_string(*full)) != full) std::abort();
}

const vesmer::EditorCatalogue& Catalogue() {
  static const vesmer::EditorCatalogue cat = [] {
    vesmer::EditorCatalogue c;
    c.AnimationKinds = {{"Walk", "Walk", 0, true}};
    c.WeaponKinds.resize(1);
    c.WeaponKinds[0].ID = "Gun";
    return c;
  }();
  return cat;
}

// The rule, spelt out on the text with the "," appended.
std::vector<vesmer::TPoint> Expected(std::string_view list, std::size_t frames) {
  std::string r(list);
  r += ',';
  std::string_view rest = r;
  std::vector<vesmer::TPoint> out(frames);
  for (vesmer::TPoint& p : out) {
    if (std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
      p.X = vesmer::IntegerOr(rest.substr(0, colon), 0);
      rest.remove_prefix(colon + 1);
    }
    if (std::size_t comma = rest.find(','); comma != std::string_view::npos) {
      p.Y = vesmer::IntegerOr(rest.substr(0, comma), 0);
      rest.remove_prefix(comma + 1);
    }
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  if (size == 0) return 0;
  const std::size_t frames = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  CheckInteger(text);
  for (std::size_t b = 0, e; b <= text.size(); b = e + 1) {
    e = text.find_first_of(":,", b);
    if (e == std::string_view::npos) e = text.size();
    CheckInteger(text.substr(b, e - b));
  }

  // One line: a line end in the text would end the value early, which is the INI layer's business.
  std::string value(text);
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  const std::string file = "[WalkAnim]\r\nframes=" + std::to_string(frames) + "\r\nGun_points=" + value + "\r\n";
  // What the reader sees is the value as the INI layer gives it (trimmed, unquoted, cut).
  const std::string seen(vesmer::IniFile::Parse(file).ReadView("WalkAnim", "Gun_points", "N/A"));

  vesmer::TModel model;
  vesmer::NullProgress progress;
  vesmer::ReadModelDescription(vesmer::fuzz::WriteTemp("points.txt", file), Catalogue(), model, progress);
  const vesmer::TModelAnimation& a = model.Animations.at(0);
  if (a.Frames != frames || a.Points.at(0) != Expected(seen, frames)) std::abort();
  return 0;
}
