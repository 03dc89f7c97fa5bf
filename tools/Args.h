#pragma once
// A command's own arguments (after its name), parsed as the commands have always taken them:
// --name VALUE or --name=VALUE, a single dash as well (-catalogue FILE), switches, -h and --help,
// positional arguments anywhere, and "--" before arguments that are not options. Every text is UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace vesmer::cli {

// The arguments a command is given, without the program's and the command's names.
using Args = std::vector<std::string>;

class ArgParser {
 public:
  // An option with a value when valueName is given ("--out FILE.png"), else a switch. "h" and
  // "help" are one option.
  void AddOption(std::string name, std::string help, std::string valueName = "");
  void AddPositional(std::string name, std::string help);

  // False, with ErrorText set, for an unknown option, a value missing or given to a switch.
  bool Parse(const Args& args);
  const std::string& ErrorText() const { return error_; }

  bool IsSet(std::string_view name) const;
  // The value given last to the option; "" when it was not given.
  std::string Value(std::string_view name) const;
  const std::vector<std::string>& Positional() const { return positional_; }

  // "Usage: vesmer-cli COMMAND [options] ARGS", then the options and the arguments in two columns,
  // the second wrapped within 79 columns.
  std::string HelpText(const std::string& command) const;

 private:
  struct Option {
    std::vector<std::string> names;
    std::string help, valueName;
    std::vector<std::string> values;
    bool set = false;
  };
  Option* Find(std::string_view name);
  const Option* Find(std::string_view name) const;

  std::vector<Option> options_;
  std::vector<std::pair<std::string, std::string>> positionalHelp_;
  std::vector<std::string> positional_;
  std::string error_;
};

// Whole numbers as a command takes them: blanks around allowed, an optional sign, decimal digits,
// within int. false otherwise.
bool ParseInt(std::string_view text, int& value);
// A decimal number with an optional fraction and exponent (blanks around allowed); false otherwise.
bool ParseDouble(std::string_view text, double& value);

// Whether text ends with suffix, letter case of ASCII aside.
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace vesmer::cli
