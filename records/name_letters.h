// SPDX-License-Identifier: GPL-3.0-or-later
// The letters of a name. The high-score file keeps names in Latin-1; a letter it cannot hold is
// written as the nearest letter it can, as the player types it, so the name keeps its sense:
// ł → l, ș → s, č → c, ő → ö, and Cyrillic and Greek in Latin letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace records {

// How Cyrillic is written in Latin letters: Russian by the scheme of its passports (ж zh,
// х kh, ц ts, щ shch, ю iu, я ia, й i, ь left out), Ukrainian by its national one (г h, и y,
// і i, є ye at the start of a word and ie inside, ь and the apostrophe left out). Letters of
// one language only follow their own language's scheme under either.
enum class CyrillicScheme { Russian, Ukrainian };

// The Latin-1 characters that stand for c in a name, typed after the character before (0 at
// the start of the field) and before the character after (0 when none follows yet): c itself
// when a name may hold it (IsLatin1Name), the nearest letters otherwise, none for a letter
// the scheme leaves out (ь), and no value when nothing stands for c (a control, a Chinese
// character, an emoji, €). An upper-case letter written as two or more gives the first
// upper-case, or all of them in a run of capitals: when the character before is an
// upper-case letter or the one after is a capital.
std::optional<std::u32string> NameLetters(char32_t c, char32_t before, char32_t after,
                                          CyrillicScheme scheme);

// A whole text as the name field takes it, character by character (for pasted text and the
// checks).
std::u32string NameOfText(std::u32string_view typed, CyrillicScheme scheme);

}  // namespace records
