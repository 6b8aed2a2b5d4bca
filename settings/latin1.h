// Names are kept as single-byte Latin-1 (ISO-8859-1); labels and text input speak UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// Every Latin-1 byte becomes its UTF-8 form (bytes above 127 take two bytes).
std::string Latin1ToUtf8(std::string_view latin1);

// Decodes well-formed UTF-8; nullopt when the text is malformed or holds a character above U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);

// True for a printable Latin-1 character: not above U+00FF and not a control (U+0000-U+001F,
// U+007F-U+009F). The name field accepts exactly these.
bool IsLatin1Name(char32_t c);

}  // namespace settings
