#include "tests/support/pseudo_language.h"

#include <cctype>

#include "platform/ui/ui.h"

namespace lumoria_test {

namespace {

// An accented look-alike of each ASCII letter.
const char* Accented(char c) {
  static const char* lower[26] = {"á", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ĺ", "ɱ",
                                  "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "ü", "ṽ", "ŵ", "ẋ", "ý", "ž"};
  static const char* upper[26] = {"Å", "Ɓ", "Ç", "Ð", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
                                  "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ţ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
  if (c >= 'a' && c <= 'z') return lower[c - 'a'];
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  return nullptr;
}

}  // namespace

std::string PseudoLanguage(const std::string& text) {
  std::string out;
  int inWord = 0;  // letters of the word so far
  for (char c : text) {
    const char* a = Accented(c);
    if (!a) {
      inWord = 0;
      out += c;
      continue;
    }
    out += a;
    // Two of every five letters come twice: a word grows by about 40 %.
    if (inWord % 5 == 1 || inWord % 5 == 3) out += a;
    ++inWord;
  }
  return out;
}

PseudoLanguageOn::PseudoLanguageOn() {
  platform::SetShownTextFilter(PseudoLanguage);
}

PseudoLanguageOn::~PseudoLanguageOn() {
  platform::SetShownTextFilter(nullptr);
}

}  // namespace lumoria_test
