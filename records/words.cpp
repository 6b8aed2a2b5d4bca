/*
 * Looks sentences up through one pointer shared by the whole process, falling back to the English
 * itself, and fills their %s places from a list.
 */
#include "records/words.h"

namespace records {
namespace {
Translator g_translate = nullptr;
}

void SetTranslator(Translator translate) {
  g_translate = translate;
}

const char* Tr(const char* english) {
  return g_translate ? g_translate(english) : english;
}

std::string Say(const char* format, std::initializer_list<std::string> values) {
  const std::string text = Tr(format);
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Once the values run out, a further %s stays in the text as written; values left over are
    // dropped.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace records
