#include "model/ModelDescription.h"

#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "catalogue/EditorCatalogue.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"
#include "platform/Paths.h"

namespace vesmer {

namespace {
// A text value of the file as UTF-8. Every fallback given is ASCII, which reads the same either way.
std::string ReadText(const IniFile& ini, std::string_view section, std::string_view key, std::string_view fallback) {
  return Cp1251ToUtf8(ini.ReadView(section, key, fallback));
}

// Reads a sound list up to and including its first "N/A" entry, then adds the empty entry the
// editor always kept after it. Returns the number of sounds before the "N/A" entry.
std::uint8_t ReadSounds(const IniFile& ini, const char* nameFormat, const char* levelFormat,
                        std::vector<TSoundRec>& list) {
  list.clear();
  for (int n = 1;; ++n) {
    TSoundRec rec;
    rec.FileName = ReadText(ini, "Sound", NumberedKey(nameFormat, n), kNoFile);
    rec.Level = static_cast<std::uint8_t>(ini.ReadInteger("Sound", NumberedKey(levelFormat, n), 1));
    list.push_back(std::move(rec));
    if (list.back().FileName == kNoFile) break;
  }
  std::size_t sounds = list.size() - 1;
  list.push_back(TSoundRec{"", 0});
  // The count is a byte; a list of more than 255 sounds keeps its first 255 in the count.
  return static_cast<std::uint8_t>(std::min<std::size_t>(sounds, 255));
}

// Reads the integer text of r up to the first stop character into out (0 when it is not an
// integer) and removes it with the stop; returns false, changing nothing, when there is no stop.
// The common item, a short decimal number right before its stop, is read in the same pass.
bool TakeNumber(std::string_view& r, char stop, std::int32_t& out) {
  const char* b = r.data();
  const char* e = b + r.size();
  const char* p = b;
  const bool negative = p < e && *p == '-';
  if (negative) ++p;
  const char* digits = p;
  std::int32_t v = 0;
  while (p < e && p - digits < 9 && static_cast<unsigned>(*p - '0') <= 9) v = v * 10 + (*p++ - '0');
  if (p < e && *p == stop && p > digits) {
    out = negative ? -v : v;
    r.remove_prefix(static_cast<std::size_t>(p - b) + 1);
    return true;
  }
  const void* hit = p < e ? std::memchr(p, stop, static_cast<std::size_t>(e - p)) : nullptr;
  if (!hit) return false;
  std::size_t n = static_cast<std::size_t>(static_cast<const char*>(hit) - b);
  out = IntegerOr(r.substr(0, n), 0);
  r.remove_prefix(n + 1);
  return true;
}

// "x:y" with X from the text before the first ":" and Y from the rest; no ":" gives X = 0.
TPoint ParsePoint(std::string_view text) {
  TPoint p;
  std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    p.X = IntegerOr(text.substr(0, colon), 0);
    text.remove_prefix(colon + 1);
  }
  p.Y = IntegerOr(text, 0);
  return p;
}
}  // namespace

void ReadModelDescription(const std::string& path, const EditorCatalogue& cat, TModel& m, IProgress& progress) {
  ReadModelDescription(IniFile::LoadReadable(path), cat, m, progress);
}

void ReadModelDescription(const IniFile& ini, const EditorCatalogue& cat, TModel& m, IProgress& progress) {
  // Sections and keys named by a kind's ID that Windows-1251 cannot hold cannot be in the file.
  static const IniFile none;

  m.Name = ReadText(ini, "Model", "Name", kNoFile);
  m.Author = ReadText(ini, "Model", "author", kNoFile);
  m.Description = ReadText(ini, "Model", "Description", kNoFile);
  m.Version = ini.ReadInteger("Model", "Version", 1);
  m.FlagPoint = ParsePoint(ini.ReadString("Model", "flag_point", "0:0"));
  m.FlagAngle = ini.ReadInteger("Model", "flag_angle", 0);

  // The counts follow the lists, so every sound read is also written and packed again.
  m.PainCount = ReadSounds(ini, "pain%d", "painlevel%d", m.PainSounds);
  m.DieCount = ReadSounds(ini, "die%d", "dielevel%d", m.DieSounds);

  m.GibsResource = ReadText(ini, "Gibs", "Resource", kNoFile);
  m.GibsMask = ReadText(ini, "Gibs", "Mask", kNoFile);
  m.GibsCount = ini.ReadInteger("Gibs", "Count", 1);
  m.GibsOnce = ini.ReadInteger("Gibs", "Once", -1);

  const std::size_t A = cat.AnimationKinds.size();
  const std::size_t W = cat.WeaponKinds.size();
  m.Animations.resize(A);
  std::vector<std::optional<std::string>> pointKeys(W);
  for (std::size_t w = 0; w < W; ++w) pointKeys[w] = Utf8ToCp1251(cat.WeaponKinds[w].ID + "_points");
  progress.StartProgress(static_cast<int>(A));
  for (std::size_t i = 0; i < A; ++i) {
    const std::optional<std::string> name = Utf8ToCp1251(cat.AnimationKinds[i].ID + "Anim");
    const IniFile& in = name ? ini : none;
    const std::string section = name.value_or("");
    TModelAnimation& a = m.Animations[i];
    a.Resource = ReadText(in, section, "resource", kNoFile);
    a.Mask = ReadText(in, section, "mask", kNoFile);
    a.Frames = static_cast<std::uint8_t>(in.ReadInteger(section, "frames", 1));
    a.WaitCount = static_cast<std::uint16_t>(in.ReadInteger(section, "waitcount", 1));
    a.BackAnim = static_cast<std::uint8_t>(in.ReadInteger(section, "backanim", 0));
    progress.StartSubProgress(a.Frames * static_cast<int>(W));
    a.Points.resize(W);
    for (std::size_t w = 0; w < W; ++w) {
      std::vector<TPoint>& points = a.Points[w];
      points.assign(a.Frames, TPoint{});
      // The list is read as if one "," were appended to it, so the last item ends like the others.
      // Its digits and separators are ASCII: read as the file's bytes.
      std::string_view r = pointKeys[w] ? in.ReadView(section, *pointKeys[w], kNoFile) : kNoFile;
      bool commaLeft = true;  // the appended ","
      for (std::size_t f = 0; f < a.Frames; ++f) {
        // X is the text before the first ":", Y the text from there to the next ",".
        if (!TakeNumber(r, ':', points[f].X)) {
          // No ":" left: X stays 0 and nothing is removed.
        }
        if (!TakeNumber(r, ',', points[f].Y) && commaLeft) {
          points[f].Y = IntegerOr(r, 0);
          r = {};
          commaLeft = false;
        }
        progress.StepSubProgress();
      }
    }
    progress.StepProgress();
  }
}

std::string FormatPointList(const std::vector<TPoint>& points, std::size_t count) {
  std::string out;
  count = std::min(count, points.size());
  out.reserve(count * 8);
  char buf[16];
  for (std::size_t f = 0; f < count; ++f) {
    if (f) out += ',';
    out.append(buf, std::to_chars(buf, buf + sizeof buf, points[f].X).ptr);
    out += ':';
    out.append(buf, std::to_chars(buf, buf + sizeof buf, points[f].Y).ptr);
  }
  return out;
}

namespace {
// The model's texts on their way into the file: each converted to Windows-1251, or the whole save
// refused, naming the field and the value, before anything is written.
class FileTexts {
 public:
  FileTexts(IniFile& ini, const std::string& path) : ini_(ini), path_(path) {}

  // A section or key name, from a kind's ID.
  std::string Name(std::string_view utf8, const std::string& what) const { return Encode(utf8, what); }

  void Text(std::string_view section, std::string_view sectionUtf8, std::string_view key, std::string_view utf8) {
    ini_.WriteString(section, key, Encode(utf8, "[" + std::string(sectionUtf8) + "] " + std::string(key)));
  }
  void Text(std::string_view section, std::string_view key, std::string_view utf8) {
    Text(section, section, key, utf8);
  }

 private:
  std::string Encode(std::string_view utf8, const std::string& what) const {
    if (auto bytes = Utf8ToCp1251(utf8)) return std::move(*bytes);
    throw ENotCp1251Error("Unable to save " + path_ + ": " + what + " would be \"" + std::string(utf8) +
                          "\", which holds \"" + FirstCharacterNotInCp1251(utf8) +
                          "\", a character Windows-1251 cannot hold. Nothing was saved.");
  }

  IniFile& ini_;
  const std::string& path_;
};

// Writes the named entries among the first count, in order, then one "N/A" terminator. The reader
// stops at the first "N/A", so a placeholder ("N/A", or a name left empty) written before a named
// sound would hide it; the terminator also keeps a longer list left in the file by an earlier save
// from coming back.
void WriteSounds(IniFile& ini, FileTexts& texts, const char* nameFormat, const char* levelFormat,
                 const std::vector<TSoundRec>& list, std::size_t count) {
  count = std::min(count, list.size());
  int n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i].FileName == kNoFile || list[i].FileName.empty()) continue;
    ++n;
    texts.Text("Sound", NumberedKey(nameFormat, n), ResourceName(list[i].FileName));
    ini.WriteInteger("Sound", NumberedKey(levelFormat, n), list[i].Level);
  }
  ini.WriteString("Sound", NumberedKey(nameFormat, n + 1), kNoFile);
  ini.WriteInteger("Sound", NumberedKey(levelFormat, n + 1), 1);
}
}  // namespace

std::string WriteModelDescription(const std::string& path, const EditorCatalogue& cat, const TModel& m,
                                  const std::optional<std::string>& startFrom) {
  IniFile ini = IniFile::Load(path);
  std::error_code ec;
  // A file that is there but could not be read would be replaced by the model alone: refused.
  if (!ini.Exists() && std::filesystem::exists(NativePath(path), ec))
    throw EWriteError(UnableToWrite(path) + ": the file could not be read, so its other keys would be lost");
  if (!ini.Exists() && startFrom) ini = IniFile::Parse(*startFrom);
  FileTexts texts(ini, path);

  texts.Text("Model", "name", m.Name);
  texts.Text("Model", "author", m.Author);
  texts.Text("Model", "description", m.Description);
  ini.WriteInteger("Model", "version", m.Version);
  ini.WriteString("Model", "flag_point", FormatPointList({m.FlagPoint}, 1));
  ini.WriteInteger("Model", "flag_angle", m.FlagAngle);

  WriteSounds(ini, texts, "pain%d", "painlevel%d", m.PainSounds, m.PainCount);
  WriteSounds(ini, texts, "die%d", "dielevel%d", m.DieSounds, m.DieCount);

  texts.Text("Gibs", "Resource", ResourceName(m.GibsResource));
  texts.Text("Gibs", "Mask", ResourceName(m.GibsMask));
  ini.WriteInteger("Gibs", "Count", m.GibsCount);
  if (m.GibsOnce != -1) ini.WriteInteger("Gibs", "Once", m.GibsOnce);

  std::vector<std::string> pointKeys;  // made when the first kind showing the weapon needs them
  const std::size_t n = std::min(cat.AnimationKinds.size(), m.Animations.size());
  for (std::size_t i = 0; i < n; ++i) {
    const AnimationKind& kind = cat.AnimationKinds[i];
    const TModelAnimation& a = m.Animations[i];
    const std::string sectionUtf8 = kind.ID + "Anim";
    const std::string section = texts.Name(sectionUtf8, "the section named by animation kind " + kind.ID);
    texts.Text(section, sectionUtf8, "resource", ResourceName(a.Resource));
    texts.Text(section, sectionUtf8, "mask", ResourceName(a.Mask));
    ini.WriteInteger(section, "frames", a.Frames);
    ini.WriteInteger(section, "waitcount", a.WaitCount);
    ini.WriteInteger(section, "backanim", a.BackAnim);
    if (!kind.ShowWeapon) continue;
    if (pointKeys.empty())
      for (const WeaponKind& w : cat.WeaponKinds)
        pointKeys.push_back(texts.Name(w.ID + "_points", "the key named by weapon kind " + w.ID));
    for (std::size_t w = 0; w < cat.WeaponKinds.size(); ++w) {
      static const std::vector<TPoint> none;
      const auto& points = w < a.Points.size() ? a.Points[w] : none;
      ini.WriteString(section, pointKeys[w], FormatPointList(points, a.Frames));
    }
  }
  std::string bytes = ini.Serialize();
  WriteFileAtomic(path, bytes, UnableToWrite(path));
  return bytes;
}

std::string ResourceName(std::string_view path) {
  if (path == kNoFile) return std::string(path);
  // A resource name travels between systems: a path typed or stored on Windows ("C:walk.tga",
  // "D:\models\walk.tga") must give the same name here, so every system's separator counts.
  const std::size_t cut = path.find_last_of("\\/:");
  std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) return name.substr(0, dot);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace vesmer
