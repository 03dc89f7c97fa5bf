#include "platform/Cp1251.h"

#include <array>
#include <unordered_map>

namespace vesmer {

namespace {
// Unicode code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

constexpr char32_t CodePoint(unsigned char b) { return b < 0x80 ? b : kHigh[b - 0x80]; }

// The lower-case letter of an upper-case one among the letters Windows-1251 has; u itself otherwise.
constexpr char32_t FoldLetter(char32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 32;
  if (u >= 0x0410 && u <= 0x042F) return u + 0x20;  // А..Я
  if (u >= 0x0400 && u <= 0x040F) return u + 0x50;  // Ѐ..Џ: Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ
  if (u == 0x0490) return 0x0491;                   // Ґ
  return u;
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Decodes the character at s[i]: its code point and length, or length 0 when the bytes there are not
// valid UTF-8 (overlong forms and surrogates included, so no byte can sneak in under another form).
struct Decoded {
  char32_t u = 0;
  std::size_t n = 0;
};
Decoded DecodeAt(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  char32_t u;
  std::size_t n;
  char32_t least;
  if ((b & 0xE0) == 0xC0) {
    u = b & 0x1F;
    n = 2;
    least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    u = b & 0x0F;
    n = 3;
    least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    u = b & 0x07;
    n = 4;
    least = 0x10000;
  } else
    return {};
  if (i + n > s.size()) return {};
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {};
    u = (u << 6) | (c & 0x3F);
  }
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return {};
  return {u, n};
}

const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (unsigned i = 0; i < kHigh.size(); ++i) m.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
    return m;
  }();
  return table;
}

// The byte form of FoldLetter: every Windows-1251 letter's byte to the byte of its lower case. Made
// at compile time, since INI parsing folds every key name it meets.
constexpr std::array<char, 256> kByteFold = [] {
  std::array<char, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    t[b] = static_cast<char>(b);
    const char32_t lower = FoldLetter(CodePoint(static_cast<unsigned char>(b)));
    if (lower < 0x80) t[b] = static_cast<char>(lower);
    for (unsigned i = 0; lower >= 0x80 && i < kHigh.size(); ++i)
      if (kHigh[i] == lower) t[b] = static_cast<char>(0x80 + i);
  }
  return t;
}();

// Walks text as Windows-1251 would need it; returns the offset of the first character it cannot
// hold (npos when all fit), appending the bytes of those before it to out when out is given.
std::size_t Encode(std::string_view s, std::string* out) {
  const auto& rev = ReverseTable();
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    if (d.n == 0) return i;
    unsigned char byte;
    if (d.u < 0x80) {
      byte = static_cast<unsigned char>(d.u);
    } else {
      auto it = rev.find(d.u);
      if (it == rev.end()) return i;
      byte = it->second;
    }
    if (out) *out += static_cast<char>(byte);
    i += d.n;
  }
  return std::string_view::npos;
}
}  // namespace

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, kHigh[b - 0x80]);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  if (Encode(s, &out) != std::string_view::npos) return std::nullopt;
  return out;
}

bool FitsCp1251(std::string_view s) { return Encode(s, nullptr) == std::string_view::npos; }

std::string FirstCharacterNotInCp1251(std::string_view s) {
  const std::size_t at = Encode(s, nullptr);
  if (at == std::string_view::npos) return {};
  const Decoded d = DecodeAt(s, at);
  return std::string(s.substr(at, d.n == 0 ? 1 : d.n));
}

char FoldCase(char c) { return kByteFold[static_cast<unsigned char>(c)]; }

std::string FoldedCopy(std::string_view s) {
  std::string out(s);
  const auto& fold = kByteFold;
  for (char& c : out) c = fold[static_cast<unsigned char>(c)];
  return out;
}

std::string FoldedUtf8(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b < 0x80) {
      if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
      ++i;
      continue;
    }
    const Decoded d = DecodeAt(out, i);
    if (d.n == 0) {
      ++i;  // not UTF-8: compared as it is
      continue;
    }
    // Every letter folded here and its lower case take two bytes in UTF-8.
    if (const char32_t lower = FoldLetter(d.u); lower != d.u) {
      out[i] = static_cast<char>(0xC0 | (lower >> 6));
      out[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
    }
    i += d.n;
  }
  return out;
}

bool EqualsNoCaseUtf8(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a == b || FoldedUtf8(a) == FoldedUtf8(b));
}

}  // namespace vesmer
