// A long pseudo-language for layout checks: every word stretched by about 40 % and its letters
// accented ("Shop" becomes "Šĥĥööþþ"), as translations into longer languages and their accents would
// stretch it. Digits, punctuation and spaces stay, so numbers and line breaks still read.
#pragma once
#include <string>

namespace lumoria_test {

std::string PseudoLanguage(const std::string& text);

// Shows every text of the game in the pseudo-language while alive.
class PseudoLanguageOn {
 public:
  PseudoLanguageOn();
  ~PseudoLanguageOn();
  PseudoLanguageOn(const PseudoLanguageOn&) = delete;
  PseudoLanguageOn& operator=(const PseudoLanguageOn&) = delete;
};

}  // namespace lumoria_test
