#include "platform/IniFile.h"

#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Whether a value written as it is would read back otherwise: blanks at an end are trimmed and one
// pair of enclosing quotes is dropped. The Windows reader trims other white space too (vertical
// tab, form feed, the DOS end-of-file mark, the no-break space), so those ends are kept in quotes
// as well.
bool ReadsOtherwise(std::string_view v) {
  if (v.empty()) return false;
  auto trimmed = [](char c) { return IsBlank(c) || c == '\v' || c == '\f' || c == '\x1A' || c == '\xA0'; };
  if (trimmed(v.front()) || trimmed(v.back())) return true;
  return v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
}
// Whether the last line of a record's text is empty; a record of several lines holds their line ends.
bool EndsBlank(std::string_view text) { return text.empty() || text.back() == '\n' || text.back() == '\r'; }
}  // namespace

std::string NumberedKey(const char* format, int n) {
  char buf[64];
  int len = std::snprintf(buf, sizeof buf, format, n);
  return std::string(buf, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(sizeof buf) - 1)));
}

IniFile IniFile::Load(std::string_view path) { return FromFile(ReadWholeFile(path)); }

IniFile IniFile::LoadReadable(std::string_view path) { return FromFile(ReadFileIfPresent(path)); }

IniFile IniFile::FromFile(std::optional<std::string> data) {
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
  if (e - b >= 2 && IsQuote(t[b]) && t[e - 1] == t[b]) {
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
  std::size_t start = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    file.bom_ = true;
    start = 3;
  }
  // The next CR and LF at or after the current line, each found once with memchr: a 100 MB line
  // costs two scans, not a test per byte.
  const char* base = text.data();
  auto next = [&](char c, std::size_t from) {
    const void* hit = from < text.size() ? std::memchr(base + from, c, text.size() - from) : nullptr;
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : text.size();
  };
  std::size_t nextCr = next('\r', start), nextLf = next('\n', start);
  std::size_t loneCrsEnd = 0;  // CRs before this offset, from the current line on, end lines alone
  std::size_t crlfEnds = 0, lfEnds = 0, crEnds = 0;
  std::size_t current = npos;  // section the following keys belong to
  std::string name;
  for (std::size_t pos = start; pos < text.size();) {
    if (nextCr < pos) nextCr = next('\r', pos);
    if (nextLf < pos) nextLf = next('\n', pos);
    const std::size_t stop = std::min(nextCr, nextLf);
    // The line end: CRs up to an LF all belong to it (CR CR LF is one line end, as a Windows reader
    // sees it, so a save cannot turn it into an extra line); a CR not followed by one ends the line alone.
    std::size_t after = stop;
    if (stop < text.size()) {
      if (stop == nextLf) {
        after = stop + 1;
        ++lfEnds;
      } else {
        // A run of CRs not ended by an LF is scanned once, not once for each of its empty lines.
        std::size_t crs = stop < loneCrsEnd ? loneCrsEnd : stop;
        while (crs < text.size() && text[crs] == '\r') ++crs;
        if (crs < text.size() && text[crs] == '\n') {
          after = crs + 1;
          ++crlfEnds;
        } else {
          loneCrsEnd = crs;
          after = stop + 1;
          ++crEnds;
        }
      }
    }
    Line line;
    line.begin = static_cast<std::uint32_t>(pos);
    line.end = static_cast<std::uint32_t>(stop);
    line.eolBegin = static_cast<std::uint32_t>(stop);
    line.eolLength = static_cast<std::uint32_t>(after - stop);
    ClassifyLine(line, text.substr(pos, stop - pos), name);
    pos = after;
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
    // A run of lines that answer no read (blank lines, comments) is kept as one record over the
    // file's bytes, line ends included, so that a flood of empty lines costs no memory per line.
    if (line.kind == Kind::Other && !file.lines_.empty()) {
      Line& last = file.lines_.back();
      if (last.kind == Kind::Other && last.owned < 0 && last.eolLength != 0 && last.eolLength != kDominantEnd) {
        last.end = line.end;
        last.eolBegin = line.eolBegin;
        last.eolLength = line.eolLength;
        continue;
      }
    }
    file.lines_.push_back(line);
  }
  // New lines take the most common line end; CR LF on a tie, and for a file without any.
  if (lfEnds > crlfEnds && lfEnds >= crEnds)
    file.eol_ = "\n";
  else if (crEnds > crlfEnds && crEnds > lfEnds)
    file.eol_ = "\r";
  return file;
}

bool IniFile::HasSection(std::string_view section) const { return sectionIndex_.count(FoldedCopy(section)) != 0; }

const std::size_t* IniFile::FindKey(std::string_view section, std::string_view key) const {
  auto s = sectionIndex_.find(FoldedCopy(section));
  if (s == sectionIndex_.end()) return nullptr;
  const auto& keys = sections_[s->second].keys;
  auto k = keys.find(FoldedCopy(key));
  return k == keys.end() ? nullptr : &k->second;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const { return FindKey(section, key) != nullptr; }

std::string_view IniFile::WholeValue(std::size_t lineIndex) const {
  const Line& line = lines_[lineIndex];
  return Text(line).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::string_view IniFile::ReadWholeView(std::string_view section, std::string_view key,
                                        std::string_view fallback) const {
  const std::size_t* line = FindKey(section, key);
  return line ? WholeValue(*line) : fallback;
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
  // A value the reading rules would change goes inside one pair of quotes, which the reader drops.
  std::string clean;
  clean.reserve(value.size() + 2);
  clean.append(value);
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  if (ReadsOtherwise(clean)) {
    clean.insert(clean.begin(), '"');
    clean += '"';
  }

  std::string folded = FoldedCopy(section);
  auto s = sectionIndex_.find(folded);
  if (s == sectionIndex_.end()) {
    // A blank line before a new section keeps the file easy to read; readers skip it.
    if (!lines_.empty() && !EndsBlank(Text(lines_.back()))) lines_.push_back(Line{});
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
  const std::string_view bom = bom_ ? "\xEF\xBB\xBF" : "";
  std::size_t size = bom.size();
  for (const Line& line : lines_)
    size += line.end - line.begin + (line.eolLength == kDominantEnd ? eol_.size() : line.eolLength + eol_.size());
  std::string out;
  out.reserve(size);
  out += bom;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    out += Text(line);
    if (line.eolLength == kDominantEnd || (line.eolLength == 0 && i + 1 < lines_.size()))
      out += eol_;
    else
      out.append(buffer_, line.eolBegin, line.eolLength);
  }
  return out;
}

void IniFile::Save(std::string_view path) const { WriteFileAtomic(path, Serialize(), UnableToWrite(path)); }

}  // namespace vesmer
