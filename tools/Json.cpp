#include "Json.h"

#include <algorithm>

namespace vesmer::cli {

Json& Json::Append(Json value) {
  items_.push_back(std::move(value));
  return *this;
}

Json& Json::Set(const std::string& key, Json value) {
  // UTF-8 bytes compare as the characters they encode: the keys sort by character.
  const auto at = std::lower_bound(members_.begin(), members_.end(), key,
                                   [](const auto& member, const std::string& k) { return member.first < k; });
  if (at != members_.end() && at->first == key)
    at->second = std::move(value);
  else
    members_.insert(at, {key, std::move(value)});
  return *this;
}

namespace {
// The string between quotes: quote, backslash and the control characters escaped, everything
// else as its UTF-8 bytes; a byte that is not part of valid UTF-8 becomes U+FFFD.
void WriteString(std::string& out, const std::string& s) {
  static const char* const kHex = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // The length the lead byte announces, and whether the bytes after it make a valid character.
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    bool valid = n > 0 && c < 0xF5 && i + n <= s.size();
    for (std::size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (valid && n >= 3) {
      const auto c1 = static_cast<unsigned char>(s[i + 1]);
      valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) && !(c == 0xF0 && c1 < 0x90) &&
              !(c == 0xF4 && c1 >= 0x90);
    }
    if (valid) {
      out.append(s, i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
}
}  // namespace

void Json::Write(std::string& out, int depth) const {
  const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
  switch (kind_) {
    case Null: out += "null"; break;
    case Number: out += std::to_string(number_); break;
    case String: WriteString(out, text_); break;
    case ArrayKind:
      out += "[\n";
      for (std::size_t i = 0; i < items_.size(); ++i) {
        out += inner;
        items_[i].Write(out, depth + 1);
        out += i + 1 < items_.size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<std::size_t>(depth) * 4, ' ') + "]";
      break;
    case ObjectKind:
      out += "{\n";
      for (std::size_t i = 0; i < members_.size(); ++i) {
        out += inner;
        WriteString(out, members_[i].first);
        out += ": ";
        members_[i].second.Write(out, depth + 1);
        out += i + 1 < members_.size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<std::size_t>(depth) * 4, ' ') + "}";
      break;
  }
}

std::string Json::Indented() const {
  std::string out;
  Write(out, 0);
  return out + "\n";
}

}  // namespace vesmer::cli
