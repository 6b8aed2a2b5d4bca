// gettext behind _(), and a reader of compiled catalogs for the tools.
#include "platform/i18n.h"

#include <libintl.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/system.h"

namespace platform {

void OpenCatalog(const std::string& localeDir) {
  sys::TakeLanguagesFromSystem();
  // Unqualified: Windows' libintl.h puts its own setlocale and printf family in their place.
  setlocale(LC_MESSAGES, "");
  sys::BindCatalogFolder(kTextDomain, localeDir);
  // The faces take UTF-8 whatever the locale's character set.
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

const char* Translate(const char* english) {
  // An empty msgid would give the catalog's header.
  return *english ? dgettext(kTextDomain, english) : english;
}

std::string Formatted(const char* format, const std::string& value) {
  const int length = snprintf(nullptr, 0, format, value.c_str());
  if (length < 0) return format;
  std::string text(std::size_t(length) + 1, '\0');
  snprintf(text.data(), text.size(), format, value.c_str());
  text.pop_back();
  return text;
}

std::string CatalogLanguage() {
  const std::string header = dgettext(kTextDomain, "");
  const std::string key = "\nLanguage: ";
  const std::size_t at = ("\n" + header).find(key);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + key.size() - 1;
  return header.substr(begin, header.find('\n', begin) - begin);
}

std::map<std::string, std::string> ReadCatalogFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&](std::size_t at, bool swap) -> std::uint64_t {
    if (at + 4 > mo.size()) return UINT64_MAX;
    std::uint32_t w;
    std::memcpy(&w, mo.data() + at, 4);
    return swap ? __builtin_bswap32(w) : w;
  };
  std::map<std::string, std::string> messages;
  if (mo.size() < 28) return messages;
  const std::uint32_t magic = std::uint32_t(word(0, false));
  if (magic != 0x950412de && magic != 0xde120495) return messages;
  const bool swap = magic == 0xde120495;
  const std::uint64_t count = word(8, swap), originals = word(12, swap),
                      translations = word(16, swap);
  // A string's entry is its length and offset; anything outside the file makes it damaged.
  const auto text = [&](std::uint64_t table, std::uint64_t i, std::string& out) {
    const std::uint64_t length = word(table + 8 * i, swap), offset = word(table + 8 * i + 4, swap);
    if (length == UINT64_MAX || offset == UINT64_MAX || offset + length > mo.size()) return false;
    out.assign(mo, offset, length);
    return true;
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string english, translated;
    if (!text(originals, i, english) || !text(translations, i, translated)) return {};
    messages.emplace(std::move(english), std::move(translated));
  }
  return messages;
}

}  // namespace platform
