// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one UTF-8 codec: labels, text input and the name field speak UTF-8, the
// high-score file keeps names as single-byte Latin-1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Decodes the code point at s[i] and advances i past it. Malformed bytes (stray
// continuations, overlong forms, surrogates, values past U+10FFFF, cut-off sequences) give
// nothing and skip one byte.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i);
// Appends the UTF-8 form of cp (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Length in characters of well-formed UTF-8 text.
int CharCount(std::string_view s);
// The byte offset of character number chars, clamped to the text.
std::size_t ByteOfChar(std::string_view s, int chars);
// The start of the character before, and after, the one at byte offset i.
std::size_t PrevChar(std::string_view s, std::size_t i);
std::size_t NextChar(std::string_view s, std::size_t i);

// C0 controls, DEL and the C1 controls.
bool IsControl(char32_t cp);

// Every Latin-1 byte becomes its UTF-8 form (bytes above 127 take two bytes).
std::string Latin1ToUtf8(std::string_view latin1);
// Decodes well-formed UTF-8; nullopt when the text is malformed or holds a character above
// U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);

}  // namespace platform
