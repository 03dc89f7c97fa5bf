#include "Json.h"

#include <algorithm>

namespace vesmer::cli {

Json Json::Points(const std::vector<TPoint>& points) {
  Json list(PointsKind);
  list.points_ = &points;
  return list;
}

// The text made so far; with a file, handed on whenever a piece of it is ready.
struct Json::Output {
  std::string text;
  std::FILE* file = nullptr;
  void Flush(bool all) {
    if (!file || (!all && text.size() < (std::size_t(64) << 10))) return;
    std::fwrite(text.data(), 1, text.size(), file);
    text.clear();
  }
};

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

void Json::Write(Output& output, int depth) const {
  std::string& out = output.text;
  auto indent = [&](int d) { out.append(static_cast<std::size_t>(d) * 4, ' '); };
  switch (kind_) {
    case Null: out += "null"; break;
    case Number: out += std::to_string(number_); break;
    case String: WriteString(out, text_); break;
    case ArrayKind:
      out += "[\n";
      for (std::size_t i = 0; i < items_.size(); ++i) {
        indent(depth + 1);
        items_[i].Write(output, depth + 1);
        out += i + 1 < items_.size() ? ",\n" : "\n";
        output.Flush(false);
      }
      indent(depth);
      out += "]";
      break;
    case PointsKind:
      // As an array of two-number arrays is written.
      out += "[\n";
      for (std::size_t i = 0; i < points_->size(); ++i) {
        const TPoint& p = (*points_)[i];
        indent(depth + 1);
        out += "[\n";
        indent(depth + 2);
        out += std::to_string(p.X);
        out += ",\n";
        indent(depth + 2);
        out += std::to_string(p.Y);
        out += "\n";
        indent(depth + 1);
        out += i + 1 < points_->size() ? "],\n" : "]\n";
        output.Flush(false);
      }
      indent(depth);
      out += "]";
      break;
    case ObjectKind:
      out += "{\n";
      for (std::size_t i = 0; i < members_.size(); ++i) {
        indent(depth + 1);
        WriteString(out, members_[i].first);
        out += ": ";
        members_[i].second.Write(output, depth + 1);
        out += i + 1 < members_.size() ? ",\n" : "\n";
        output.Flush(false);
      }
      indent(depth);
      out += "}";
      break;
  }
}

std::string Json::Indented() const {
  Output out;
  Write(out, 0);
  return out.text + "\n";
}

void Json::Print(std::FILE* file) const {
  Output out;
  out.file = file;
  Write(out, 0);
  out.text += "\n";
  out.Flush(true);
}

}  // namespace vesmer::cli
