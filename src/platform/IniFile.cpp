#include "platform/IniFile.h"

#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/IntText.h"

namespace vesmer {

namespace {
constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}
}  // namespace

std::string NumberedKey(const char* format, int n) {
  char buf[64];
  int len = std::snprintf(buf, sizeof buf, format, n);
  return std::string(buf, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(sizeof buf) - 1)));
}

IniFile IniFile::Load(std::string_view path) {
  auto data = ReadWholeFile(path);
  if (!data) return IniFile();
  IniFile file = ParseOwned(std::move(*data));
  file.exists_ = true;
  return file;
}

std::string_view IniFile::Text(const Line& line) const {
  const std::string& base = line.owned < 0 ? buffer_ : owned_[static_cast<std::size_t>(line.owned)];
  return std::string_view(base).substr(line.begin, line.end - line.begin);
}

void IniFile::SetText(Line& line, std::string text) {
  if (line.owned < 0) {
    line.owned = static_cast<std::int32_t>(owned_.size());
    owned_.emplace_back();
  }
  std::string& own = owned_[static_cast<std::size_t>(line.owned)];
  own = std::move(text);
  line.begin = 0;
  line.end = static_cast<std::uint32_t>(own.size());
}

void IniFile::ClassifyLine(Line& line, std::string_view t, std::string& name) {
  std::size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  line.kind = Kind::Other;
  if (i == t.size() || t[i] == ';') return;
  if (t[i] == '[') {
    std::size_t close = t.find(']', i + 1);
    if (close == std::string_view::npos) close = t.size();
    name = FoldedCopy(Trim(t.substr(i + 1, close - i - 1)));
    line.kind = Kind::Section;
    return;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return;
  name = FoldedCopy(key);
  std::size_t b = eq + 1, e = t.size();
  while (b < e && IsBlank(t[b])) ++b;
  while (e > b && IsBlank(t[e - 1])) --e;
  if (e - b >= 2 && (t[b] == '"' || t[b] == '\'') && t[e - 1] == t[b]) {
    ++b;
    --e;
  }
  line.kind = Kind::Key;
  line.valueBegin = static_cast<std::uint32_t>(b);
  line.valueEnd = static_cast<std::uint32_t>(e);
}

IniFile IniFile::Parse(std::string_view text) { return ParseOwned(std::string(text)); }

IniFile IniFile::ParseOwned(std::string source) {
  IniFile file;
  file.buffer_ = std::move(source);
  std::string_view text = file.buffer_;
  std::size_t nl = text.find('\n');
  if (nl != std::string_view::npos) file.crlf_ = nl > 0 && text[nl - 1] == '\r';
  std::size_t current = npos;  // section the following keys belong to
  std::string name;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    while (stop > pos && text[stop - 1] == '\r') --stop;  // CR LF, and the CR CR LF of broken copies
    Line line;
    line.begin = static_cast<std::uint32_t>(pos);
    line.end = static_cast<std::uint32_t>(stop);
    ClassifyLine(line, text.substr(pos, stop - pos), name);
    pos = end + 1;
    std::size_t index = file.lines_.size();
    if (line.kind == Kind::Section) {
      auto [it, fresh] = file.sectionIndex_.try_emplace(name, file.sections_.size());
      // Keys under a repeated section header are kept in the file but never answer a read.
      current = fresh ? file.sections_.size() : npos;
      if (fresh) file.sections_.push_back(Section{index, index, {}});
    } else if (line.kind == Kind::Key) {
      if (current == npos) {
        line.kind = Kind::Other;  // text before the first section, or in a repeated one
      } else {
        Section& s = file.sections_[current];
        s.keys.try_emplace(name, index);
        s.lastKey = index;
      }
    }
    file.lines_.push_back(line);
  }
  return file;
}

bool IniFile::HasSection(std::string_view section) const {
  return sectionIndex_.count(FoldedCopy(section)) != 0;
}

const std::size_t* IniFile::FindKey(std::string_view section, std::string_view key) const {
  auto s = sectionIndex_.find(FoldedCopy(section));
  if (s == sectionIndex_.end()) return nullptr;
  const auto& keys = sections_[s->second].keys;
  auto k = keys.find(FoldedCopy(key));
  return k == keys.end() ? nullptr : &k->second;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string_view IniFile::Value(std::size_t lineIndex) const {
  const Line& line = lines_[lineIndex];
  std::string_view v = Text(line).substr(line.valueBegin, line.valueEnd - line.valueBegin);
  return v.substr(0, kMaxValueLength);
}

std::string_view IniFile::ReadView(std::string_view section, std::string_view key, std::string_view fallback) const {
  const std::size_t* line = FindKey(section, key);
  return line ? Value(*line) : fallback;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return std::string(ReadView(section, key, fallback));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
  const std::size_t* line = FindKey(section, key);
  if (!line) return fallback;
  std::string_view v = Value(*line);
  if (v.empty()) return fallback;
  return IntegerOr(v, fallback);
}

void IniFile::ReindexAfterInsert(std::size_t at) {
  for (Section& s : sections_) {
    if (s.header >= at) ++s.header;
    if (s.lastKey >= at) ++s.lastKey;
    for (auto& [name, index] : s.keys)
      if (index >= at) ++index;
  }
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside a value would start a new line of the file: write it as a blank instead.
  std::string clean(value);
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';

  std::string folded = FoldedCopy(section);
  auto s = sectionIndex_.find(folded);
  if (s == sectionIndex_.end()) {
    // A blank line before a new section keeps the file easy to read; readers skip it.
    if (!lines_.empty() && !Text(lines_.back()).empty()) lines_.push_back(Line{});
    Line header;
    std::string text;
    text.reserve(section.size() + 2);
    text.append(1, '[').append(section).append(1, ']');
    SetText(header, std::move(text));
    header.kind = Kind::Section;
    lines_.push_back(header);
    s = sectionIndex_.emplace(folded, sections_.size()).first;
    sections_.push_back(Section{lines_.size() - 1, lines_.size() - 1, {}});
  }
  Section& sec = sections_[s->second];
  std::string foldedKey = FoldedCopy(key);
  std::string name;
  auto k = sec.keys.find(foldedKey);
  if (k != sec.keys.end()) {
    Line& line = lines_[k->second];
    std::string_view old = Text(line);
    std::string text(old.substr(0, old.find('=')));
    text += '=';
    text += clean;
    SetText(line, std::move(text));
    ClassifyLine(line, Text(line), name);
    return;
  }
  Line line;
  std::string text;
  text.reserve(key.size() + 1 + clean.size());
  text.append(key).append(1, '=').append(clean);
  SetText(line, std::move(text));
  ClassifyLine(line, Text(line), name);
  std::size_t at = sec.lastKey + 1;
  if (at < lines_.size()) ReindexAfterInsert(at);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
  sec.keys.emplace(std::move(foldedKey), at);
  sec.lastKey = at;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
  WriteString(section, key, std::to_string(value));
}

std::string IniFile::Serialize() const {
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.end - line.begin + 2;
  std::string out;
  out.reserve(size);
  for (const Line& line : lines_) {
    out += Text(line);
    out += eol;
  }
  return out;
}

void IniFile::Save(std::string_view path) const {
  WriteFileAtomic(path, Serialize(), UnableToWrite(path));
}

}  // namespace vesmer
