#pragma once
// The INI layer for the catalogue and the model description files. A file is parsed once and every
// key is answered from memory; writes change the memory copy and Save writes the whole file at once.
//
// A byte layer: section names, key names and values are the file's own bytes (Windows-1251 in the
// catalogue and description files); its callers convert them to and from UTF-8. Paths are UTF-8.
//
// Reading: section and key names match regardless of letter case (FoldCase over the bytes); a value is the text after the
// first "=", blanks trimmed, one pair of enclosing quotes dropped, cut to 2047 characters; a missing
// file, section or key gives the default; an empty value is "" for a string and the default for an
// integer. Where a section or key appears twice, the first one counts. Lines the rules do not cover
// (comments, lines without "=", text before the first section) are kept as they are by a save.
//
// Line ends: LF, CR LF and a lone CR each end a line, mixed in one file too, as the Windows reader
// takes them; CRs before an LF belong to its line end (CR CR LF is one). A UTF-8 byte order mark at
// the start is skipped. A save keeps both: each line keeps its own line end, new lines take the
// file's most common one (CR LF for a new file).
//
// Writing: a value that the reading rules would change (blanks at either end, or enclosed in
// quotes) is written inside one pair of double quotes, so that it reads back exactly as written;
// any other value is written as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesmer {

// A key built from a printf format with one number, such as "pain%d" or "A%dID".
std::string NumberedKey(const char* format, int n);

class IniFile {
 public:
  static constexpr std::size_t kMaxValueLength = 2047;

  IniFile() = default;
  // Parses the file; a missing or unreadable file gives an empty one.
  static IniFile Load(std::string_view path);
  // The same, but a file that is there and cannot be read throws EReadError (platform/FileIO.h):
  // for files whose content matters more than going on (a model's description file).
  static IniFile LoadReadable(std::string_view path);
  static IniFile Parse(std::string_view text);

  bool Exists() const { return exists_; }
  // The file starts with a UTF-8 byte order mark: Windows then reads its texts as UTF-8.
  bool HasUtf8Bom() const { return bom_; }
  bool HasSection(std::string_view section) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The same without a copy; the view lives until the file is changed or destroyed.
  std::string_view ReadView(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value as the file holds it, before the cut a read makes: to tell what a read loses.
  std::string_view ReadWholeView(std::string_view section, std::string_view key, std::string_view fallback) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;

  // A missing section is added at the end of the file, a missing key at the end of its section, an
  // existing key gets its value in place.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);

  std::string Serialize() const;
  // Writes the whole file through a temporary file renamed over the target. Throws EWriteError with
  // the text "Unable to write to <path>: <reason>" on failure; the target is then left as it was.
  void Save(std::string_view path) const;

 private:
  enum class Kind : std::uint8_t { Other, Section, Key };
  static constexpr std::uint32_t kDominantEnd = static_cast<std::uint32_t>(-1);
  // A line as it stands in the file, without its line end: a range of the file's bytes, or, once
  // written, a text of its own. A run of lines that answer no read is one record whose range holds
  // the line ends between them. Offsets rather than pointers keep copies and moves safe.
  struct Line {
    std::uint32_t begin = 0, end = 0;  // in buffer_, or in owned_[owned]
    std::int32_t owned = -1;
    Kind kind = Kind::Other;
    std::uint32_t valueBegin = 0, valueEnd = 0;  // the trimmed, unquoted value inside the line
    // The line end: kDominantEnd for a line written since (the file's most common one), 0 for the
    // file's last line when it had none, else that many bytes of buffer_ from eolBegin.
    std::uint32_t eolBegin = 0, eolLength = kDominantEnd;
  };
  struct Section {
    std::size_t header;                                 // index of the [name] line; npos for none
    std::size_t lastKey;                                // index of the last key line (or the header)
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> first line
  };

  static IniFile ParseOwned(std::string buffer);
  static IniFile FromFile(std::optional<std::string> data);  // nullopt: no file
  std::string_view Text(const Line& line) const;
  void SetText(Line& line, std::string text);
  static void ClassifyLine(Line& line, std::string_view text, std::string& name);
  std::string_view WholeValue(std::size_t lineIndex) const;
  std::string_view Value(std::size_t lineIndex) const { return WholeValue(lineIndex).substr(0, kMaxValueLength); }
  const std::size_t* FindKey(std::string_view section, std::string_view key) const;
  void ReindexAfterInsert(std::size_t at);

  std::string buffer_;              // the file as read
  std::vector<std::string> owned_;  // texts of lines written since
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // folded name -> first section
  std::string_view eol_ = "\r\n";                              // the most common line end, for new lines
  bool exists_ = false;
  bool bom_ = false;
};

}  // namespace vesmer
