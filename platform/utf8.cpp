// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8: decoding, encoding, walking by characters, and the Latin-1 names.
#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// The caller keeps i below s.size(), since s[i] is read unchecked. Every return moves i forward,
// so a loop over malformed text still ends.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 0;
  char32_t cp = 0, min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + len > s.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
    // continuation.
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

int CharCount(std::string_view s) {
  // Each character has exactly one byte that is not a continuation, so counting those needs no
  // decoding.
  return int(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

std::size_t ByteOfChar(std::string_view s, int chars) {
  std::size_t i = 0;
  // A zero or negative count gives offset 0.
  for (int n = 0; n < chars && i < s.size(); ++n) i = NextChar(s, i);
  return i;
}

std::size_t PrevChar(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  // Steps back at least one byte, then over continuations to a lead byte or the start; i may be
  // s.size() but not more.
  --i;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

std::size_t NextChar(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() * 2);
  // Without the cast, a byte above 127 would turn negative where char is signed and widen to a
  // huge code point.
  for (char ch : latin1) AppendUtf8(out, static_cast<std::uint8_t>(ch));
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    // Latin-1 bytes equal the first 256 code points, so the value is stored as it is; one unfit
    // character rejects the whole text.
    if (!cp || *cp > 0xFF) return std::nullopt;
    out += static_cast<char>(*cp);
  }
  return out;
}

}  // namespace platform
