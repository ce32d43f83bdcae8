// The player's language: message catalogues in the GNU gettext .mo format, read by our own small
// reader so the desktop and the browser build share one code path, and the choice of language from the
// command line, the preferences and the environment.
//
// The English text in the code is the key (the msgid): Tr("Daily Gifts") gives the text of the
// language in use, or the English itself when the catalogue has none. Counts go through TrN, which
// picks the plural form by the catalogue's own Plural-Forms rule. Placeholders are named, "{n}", and
// filled by Fill, so a translation can move them and a broken catalogue can never break a format.
//
// Only what is shown is translated: names kept in save files and analytics stay English.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace i18n {

// One .mo file.
class Catalogue {
 public:
  // Reads a .mo file's bytes; false (with why) when they are no catalogue.
  bool Parse(const std::string& bytes, std::string* why = nullptr);
  // The translation of msgid, or null when there is none (or it is empty).
  const std::string* Find(const std::string& msgid) const;
  // The plural form for n of singular/plural, or null.
  const std::string* FindPlural(const std::string& singular, long n) const;
  // The plural form index for n by the header's rule (0 when it has none).
  int PluralIndex(long n) const;
  int pluralCount() const { return nplurals_; }
  size_t size() const { return entries_.size(); }
  // The header field (msgid ""), such as "Language"; empty when missing.
  std::string Header(const std::string& field) const;

 private:
  struct Entry {
    std::vector<std::string> forms;  // one for a plain message, nplurals for a plural one
  };
  std::map<std::string, Entry, std::less<>> entries_;  // by msgid (the singular for plural ones)
  std::string header_;
  int nplurals_ = 1;
  std::string pluralRule_;  // the C expression of Plural-Forms, over n
};

// Evaluates a Plural-Forms expression (C syntax over n: ?: || && == != < > <= >= + - * / % ! and
// parentheses); none when it does not parse.
std::optional<long> EvaluatePlural(const std::string& expression, long n);

// A language the game ships, named in itself ("Deutsch").
struct Language {
  const char* code;    // the catalogue's name: "de", "pt_BR"; "en" for the English of the code
  const char* native;  // as its speakers write it
};
// Every language, English first.
const std::vector<Language>& Languages();
// The shipped code for a locale name ("de_AT.UTF-8" → "de", "pt" → "pt_BR", "zh_SG" → "zh_CN",
// "C" → "en"); empty when the game has no catalogue for it.
std::string Match(const std::string& locale);
// The language the environment asks for: the first shipped one of LANGUAGE's list, else of LC_ALL,
// LC_MESSAGES and LANG (the first of those that is set); "en" when none matches.
std::string FromEnvironment();
// The language to use: the command line's, else the player's choice from the preferences, else the
// environment's. A flag or a choice the game has no catalogue for is passed over.
std::string Choose(const std::string& flag, const std::string& preference, const std::string& environment);

// The language in use ("en" until Use is called).
const std::string& Current();
// Switches language, loading Resources/locale/<code>/LC_MESSAGES/lumoria.mo ("en" needs none). False
// (and English) when the code is not shipped or its catalogue is missing or broken.
bool Use(const std::string& code);
// Installs a catalogue directly (tests); code is what Current says afterwards.
void UseCatalogue(const std::string& code, std::shared_ptr<const Catalogue> catalogue);
// Rises with every switch of language, so texts shown earlier know they are stale.
int Epoch();
// Where the catalogues are: <Resources>/locale.
std::string LocaleFolder();

// The preference that holds the player's choice ("" or missing: follow the environment).
inline constexpr const char* kPreferenceKey = "language";

// The translation of msgid in the language in use (msgid itself when there is none).
const char* Tr(const char* msgid);
std::string Tr(const std::string& msgid);
// The form of singular/plural for n.
std::string TrN(const char* singular, const char* plural, long n);
// Replaces each "{name}" of pattern by its value; unknown names stay as they are.
std::string Fill(std::string pattern, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace i18n

// Marks a text for extraction without translating it here (it is translated where it is shown).
#define N_(text) text
