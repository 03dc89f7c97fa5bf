/*
 * Turns a command's argument list into options and positionals, builds its help text, and parses
 * numbers strictly. The options and positionals are declared first, because Parse refuses a name
 * that AddOption has not registered and HelpText prints what was declared, in that order. Parse
 * stores its results in the option records and the positional list, which IsSet and Value then
 * read. The free functions at the end keep no state of their own.
 */
#include "Args.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vesmer::cli {

void ArgParser::AddOption(std::string name, std::string help, std::string valueName) {
  Option o;
  // The short form goes in first, so the help shows "-h, --help".
  if (name == "help") o.names.push_back("h");
  o.names.push_back(std::move(name));
  o.help = std::move(help);
  o.valueName = std::move(valueName);
  options_.push_back(std::move(o));
}

void ArgParser::AddPositional(std::string name, std::string help) {
  positionalHelp_.emplace_back(std::move(name), std::move(help));
}

ArgParser::Option* ArgParser::Find(std::string_view name) {
  for (Option& o : options_)
    if (std::find(o.names.begin(), o.names.end(), name) != o.names.end()) return &o;
  return nullptr;
}

const ArgParser::Option* ArgParser::Find(std::string_view name) const {
  return const_cast<ArgParser*>(this)->Find(name);
}

// Stops at the first error with error_ set; options and positionals taken before it stay recorded.
// The number of positionals is not checked here.
bool ArgParser::Parse(const Args& args) {
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty argument count as positionals, as does everything after "--".
    if (optionsEnd || a.size() < 2 || a[0] != '-') {
      positional_.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // One dash or two are accepted alike, so "-force" and "--force" find the same option.
    // "--out=a=b" splits at the first "=" into "out" and "a=b".
    const std::string_view body = std::string_view(a).substr(a[1] == '-' ? 2 : 1);
    const std::size_t equals = body.find('=');
    const std::string name(body.substr(0, equals));
    Option* o = Find(name);
    if (!o) {
      error_ = "Unknown option '" + name + "'.";
      return false;
    }
    o->set = true;
    if (o->valueName.empty()) {
      if (equals != std::string_view::npos) {
        error_ = "Unexpected value after '" + a.substr(0, a.size() - body.size()) + name + "'.";
        return false;
      }
      continue;
    }
    if (equals != std::string_view::npos) {
      o->values.emplace_back(body.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it stands, even when it starts with a dash.
      o->values.push_back(args[++i]);
    } else {
      error_ = "Missing value after '" + a + "'.";
      return false;
    }
  }
  return true;
}

// A name that was never declared gives false, just like an option not given, so a misspelling here
// goes unnoticed.
bool ArgParser::IsSet(std::string_view name) const {
  const Option* o = Find(name);
  return o && o->set;
}

// When an option is repeated the last value wins. An empty result can mean not given or given as
// "name=".
std::string ArgParser::Value(std::string_view name) const {
  const Option* o = Find(name);
  return o && !o->values.empty() ? o->values.back() : std::string();
}

namespace {
// The width of text in columns: one per character (UTF-8 continuation bytes take none).
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// One entry of the help: the names in a column of width, the text beside them, broken at blanks so
// that no line passes 79 columns.
std::string Entry(const std::string& names, const std::string& text, std::size_t width) {
  // The 4 is the indent of two and the gap of two: a width of 20 leaves 55 columns for the text.
  const std::size_t room = width + 4 < 79 ? 79 - width - 4 : 20;
  // width must be at least the columns of names, or the unsigned subtraction wraps; HelpText
  // passes the maximum over options and arguments.
  std::string out = "  " + names + std::string(width - Columns(names) + 2, ' ');
  std::string line;
  std::size_t start = 0;
  auto flush = [&](bool last) {
    out += line + "\n";
    if (!last) out += std::string(width + 4, ' ');
    line.clear();
  };
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // A word longer than room is not split; it gets a line to itself and runs past the limit.
    if (!line.empty() && Columns(line) + 1 + Columns(word) > room) flush(false);
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  flush(true);
  return out;
}
}  // namespace

std::string ArgParser::HelpText(const std::string& command) const {
  std::string usage = "Usage: vesmer-cli " + command + " [options]";
  for (const auto& p : positionalHelp_) usage += " " + p.first;
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const Option& o : options_) {
    std::string n;
    for (const std::string& name : o.names)
      n += (n.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
    if (!o.valueName.empty()) n += " <" + o.valueName + ">";
    width = std::max(width, Columns(n));
    names.push_back(std::move(n));
  }
  for (const auto& p : positionalHelp_) width = std::max(width, Columns(p.first));
  std::string text = usage + "\n\nOptions:\n";
  for (std::size_t i = 0; i < options_.size(); ++i) text += Entry(names[i], options_[i].help, width);
  if (!positionalHelp_.empty()) {
    text += "\nArguments:\n";
    for (const auto& p : positionalHelp_) text += Entry(p.first, p.second, width);
  }
  return text;
}

namespace {
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}
}  // namespace

// On failure value is left untouched.
bool ParseInt(std::string_view text, int& value) {
  const std::string s(Trimmed(text));
  if (s.empty() || s.find_first_not_of("+-0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // The end check refuses "5-3", where strtoll stops after the 5, and "+-5", where it converts
  // nothing. "3000000000" fits a long long but is above INT_MAX.
  if (errno != 0 || end != s.c_str() + s.size() || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseDouble(std::string_view text, double& value) {
  const std::string s(Trimmed(text));
  // Decimal only: no "0x", "inf" or "nan", and a point for the fraction whatever the locale.
  if (s.empty() || s.find_first_not_of("+-0123456789.eE") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // "1e999" overflows, sets errno and is refused; "1e" stops before the "e" and fails the end
  // check.
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  value = v;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // Without this the start position below would fall before the text. An empty suffix matches
  // every text.
  if (suffix.size() > text.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace vesmer::cli
