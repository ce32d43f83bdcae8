/*
 * Reads gettext .mo catalogues, picks the player's language and turns the English texts of the
 * code into it. Use maps a locale name to a shipped code with Match, parses the file into a fresh
 * Catalogue and installs it through UseCatalogue in one process-wide State, which Tr and TrN read.
 * With no catalogue in State, the English passed in comes back. Parse tries the plural rule once
 * at loading, and TrN evaluates it again for a count. Choose and FromEnvironment just return a
 * code, so a language takes effect when Use is called with it.
 */
#include "platform/io/i18n.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"

namespace i18n {

namespace {

// The first word of a .mo file as read in this machine's byte order, and as it looks when the file
// was written in the other one.
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
// A catalogue of the game's size is a few tens of kilobytes; anything near this is no catalogue of ours.
constexpr size_t kCatalogueLimit = 8 << 20;

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
uint32_t Swap(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// A tiny recursive-descent parser for the C expressions of Plural-Forms. Like gettext it counts in
// unsigned long, so no rule a catalogue brings can overflow into undefined behaviour.
class PluralParser {
 public:
  // Keeps a reference to text, so the string must outlive the parser.
  PluralParser(const std::string& text, unsigned long n) : s_(text), n_(n) {}
  // Parses and computes in one pass. Text left over after a complete expression makes the whole
  // rule invalid, so "n 1" gives none.
  std::optional<unsigned long> Run() {
    unsigned long v = 0;
    if (!Ternary(v)) return std::nullopt;
    Skip();
    if (pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips blanks, then moves past token if it comes next; otherwise only the blanks are consumed,
  // so callers can try one operator after another.
  bool Eat(const char* token) {
    Skip();
    size_t len = std::strlen(token);
    if (s_.compare(pos_, len, token) != 0) return false;
    // "<" must not eat the first half of "<=", "!" not that of "!=", "|"/"&" need their twin.
    if (len == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && std::strchr("<>!=", token[0])) return false;
    pos_ += len;
    return true;
  }
  // There is one method per precedence level, from ?: down to Primary, and each reads its operands
  // with the next tighter one. For "n%10==1 && n%100!=11 ? 0 : 1" and n = 21, both comparisons
  // give 1, so the result is 0.
  bool Ternary(unsigned long& v) {
    if (!Or(v)) return false;
    if (Eat("?")) {
      unsigned long a = 0, b = 0;
      // Both branches are parsed and computed whatever v is, since the text has to be consumed; a
      // division by zero in the branch not taken still fails the rule. Recursing for b makes a
      // chain of ?: group to the right, as in C.
      if (!Ternary(a) || !Eat(":") || !Ternary(b)) return false;
      v = v ? a : b;
    }
    return true;
  }
  bool Or(unsigned long& v) {
    if (!And(v)) return false;
    while (Eat("||")) {
      // There is no short circuit: the right side is evaluated even when v already decides the
      // result.
      unsigned long r = 0;
      if (!And(r)) return false;
      v = (v || r) ? 1 : 0;
    }
    return true;
  }
  bool And(unsigned long& v) {
    if (!Equality(v)) return false;
    while (Eat("&&")) {
      unsigned long r = 0;
      if (!Equality(r)) return false;
      v = (v && r) ? 1 : 0;
    }
    return true;
  }
  bool Equality(unsigned long& v) {
    if (!Relation(v)) return false;
    for (;;) {
      unsigned long r = 0;
      if (Eat("==")) {
        if (!Relation(r)) return false;
        v = v == r;
      } else if (Eat("!=")) {
        if (!Relation(r)) return false;
        v = v != r;
      } else {
        return true;
      }
    }
  }
  bool Relation(unsigned long& v) {
    if (!Sum(v)) return false;
    for (;;) {
      unsigned long r = 0;
      if (Eat("<=")) {
        if (!Sum(r)) return false;
        v = v <= r;
      } else if (Eat(">=")) {
        if (!Sum(r)) return false;
        v = v >= r;
      } else if (Eat("<")) {
        if (!Sum(r)) return false;
        v = v < r;
      } else if (Eat(">")) {
        if (!Sum(r)) return false;
        v = v > r;
      } else {
        return true;
      }
    }
  }
  // Looping instead of recursing groups to the left: 10-4-3 is 3, not 9. A difference below zero
  // wraps around, as unsigned arithmetic does.
  bool Sum(unsigned long& v) {
    if (!Product(v)) return false;
    for (;;) {
      unsigned long r = 0;
      if (Eat("+")) {
        if (!Product(r)) return false;
        v += r;
      } else if (Eat("-")) {
        if (!Product(r)) return false;
        v -= r;
      } else {
        return true;
      }
    }
  }
  bool Product(unsigned long& v) {
    if (!Unary(v)) return false;
    for (;;) {
      unsigned long r = 0;
      if (Eat("*")) {
        if (!Unary(r)) return false;
        v *= r;
      } else if (Eat("/") || Eat("%")) {
        // Eat has just moved past the operator, so the character before pos_ tells which of the
        // two it was.
        const bool divide = s_[pos_ - 1] == '/';
        // A zero divisor fails the parse instead of reaching the division.
        if (!Unary(r) || r == 0) return false;
        v = divide ? v / r : v % r;
      } else {
        return true;
      }
    }
  }
  // Binds tighter than the binary operators, so "!n%2" is (!n)%2. There is no unary minus: "-1"
  // does not parse.
  bool Unary(unsigned long& v) {
    if (Eat("!")) {
      if (!Unary(v)) return false;
      v = !v;
      return true;
    }
    return Primary(v);
  }
  bool Primary(unsigned long& v) {
    Skip();
    // depth_ counts the Primary calls in progress and so limits nested parentheses: 63 pairs
    // around n pass, 64 do not. Leaving it raised here does no harm, because a failure ends the
    // whole parse.
    if (++depth_ > 64) return false;
    bool ok = false;
    if (Eat("(")) {
      ok = Ternary(v) && Eat(")");
    } else if (pos_ < s_.size() && s_[pos_] == 'n') {
      ++pos_;
      v = n_;
      ok = true;
    } else if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      v = 0;
      // Stops once v reaches 1000000000. A digit still unread then matches no operator, so a
      // number such as 10000000000 makes the rule invalid.
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) && v < 1000000000)
        v = v * 10 + (s_[pos_++] - '0');
      ok = true;
    }
    --depth_;
    return ok;
  }

  const std::string& s_;
  unsigned long n_;
  size_t pos_ = 0;
  int depth_ = 0;
};

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// A null catalogue means the English of the code, whatever code says.
struct State {
  std::string code = "en";
  std::shared_ptr<const Catalogue> catalogue;
  int epoch = 0;
};
State& state() {
  static State s;
  return s;
}

}  // namespace

// A negative n is counted as the huge unsigned value it converts to, and a result past the range
// of long comes back negative, which PluralIndex turns into form 0.
std::optional<long> EvaluatePlural(const std::string& expression, long n) {
  const auto v = PluralParser(expression, static_cast<unsigned long>(n)).Run();
  if (!v) return std::nullopt;
  return static_cast<long>(*v);
}

// Starts from an empty catalogue each time, so an object can be parsed into again. Pointers that
// Find or FindPlural gave out earlier are no longer valid afterwards.
bool Catalogue::Parse(const std::string& bytes, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    entries_.clear();
    return false;
  };
  entries_.clear();
  header_.clear();
  nplurals_ = 1;
  pluralRule_.clear();
  // The .mo header is seven 32-bit words. This check is why the results of the word calls on the
  // header below can be ignored.
  if (bytes.size() < 28) return fail("too short for a catalogue");
  if (bytes.size() > kCatalogueLimit) return fail("too large for a catalogue");
  auto word = [&](size_t at, bool swap, uint32_t& out) {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    // Copied rather than read through a cast pointer, since an offset in the file need not be
    // aligned.
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    out = swap ? Swap(v) : v;
    return true;
  };
  uint32_t magic = 0;
  word(0, false, magic);
  if (magic != kMagic && magic != kMagicSwapped) return fail("not a .mo file");
  const bool swap = magic == kMagicSwapped;
  uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  word(4, swap, revision);
  word(8, swap, count);
  word(12, swap, originals);
  word(16, swap, translations);
  // The upper 16 bits are the major revision, where 0 and 1 are accepted; the minor one in the
  // lower bits is not looked at.
  if ((revision >> 16) > 1) return fail("an unknown .mo revision");
  // Each entry needs 8 bytes (length and offset) in both tables, 16 in all: a file of 1600 bytes
  // can hold at most 100.
  if (count > bytes.size() / 16) return fail("more entries than the file can hold");
  auto string_at = [&](uint32_t table, uint32_t i, std::string& out) {
    uint32_t length = 0, offset = 0;
    const size_t at = size_t(table) + size_t(i) * 8;
    if (!word(at, swap, length) || !word(at + 4, swap, offset)) return false;
    if (offset > bytes.size() || bytes.size() - offset < size_t(length) + 1) return false;
    // Copied by length, not up to the first NUL, because plural entries have NULs inside.
    out.assign(bytes.data() + offset, length);
    return true;
  };
  for (uint32_t i = 0; i < count; ++i) {
    std::string original, translation;
    if (!string_at(originals, i, original) || !string_at(translations, i, translation))
      return fail("an entry points outside the file");
    if (original.empty()) {
      // The header stays out of entries_, so size() does not count it and Tr("") does not show it.
      header_ = translation;
      continue;
    }
    // A plural entry's msgid is "singular\0plural"; its forms are separated by NULs too.
    const std::string key = original.substr(0, original.find('\0'));
    Entry entry;
    // "Tag\0Tage" gives the forms "Tag" and "Tage"; a text without a NUL gives one form, even when
    // it is empty. Should a key occur twice, the later entry replaces the earlier.
    size_t start = 0;
    for (;;) {
      size_t end = translation.find('\0', start);
      entry.forms.push_back(translation.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    entries_[key] = std::move(entry);
  }
  const std::string forms = Header("Plural-Forms");
  if (!forms.empty()) {
    // "nplurals=2; plural=(n != 1);"
    const size_t np = forms.find("nplurals=");
    const size_t pl = forms.find("plural=", np == std::string::npos ? 0 : np + 9);
    // atoi stops at the semicolon, and text that is no number counts as 0, which the clamp raises
    // to 1.
    if (np != std::string::npos) nplurals_ = std::clamp(std::atoi(forms.c_str() + np + 9), 1, 6);
    if (pl != std::string::npos) {
      std::string rule = forms.substr(pl + 7);
      if (const size_t semi = rule.find(';'); semi != std::string::npos) rule.resize(semi);
      pluralRule_ = Trim(rule);
      // A trial run with n = 1 rejects an unfilled template such as "plural=EXPRESSION". A rule
      // like "5%n" passes here but has no value for n = 0; PluralIndex then uses form 0.
      if (!EvaluatePlural(pluralRule_, 1)) return fail("a Plural-Forms rule that does not parse");
    }
  }
  return true;
}

// The field must match in full and in case, up to the colon; the first matching line wins.
std::string Catalogue::Header(const std::string& field) const {
  size_t start = 0;
  while (start < header_.size()) {
    size_t end = header_.find('\n', start);
    if (end == std::string::npos) end = header_.size();
    const std::string line = header_.substr(start, end - start);
    if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == ':')
      return Trim(line.substr(field.size() + 1));
    start = end + 1;
  }
  return "";
}

const std::string* Catalogue::Find(const std::string& msgid) const {
  auto it = entries_.find(msgid);
  if (it == entries_.end() || it->second.forms.empty() || it->second.forms[0].empty()) return nullptr;
  return &it->second.forms[0];
}

// Without a rule it counts as English does: 0 for n = 1, else 1. With one, a result outside 0 to
// nplurals_ - 1 becomes 0.
int Catalogue::PluralIndex(long n) const {
  if (pluralRule_.empty()) return n == 1 ? 0 : 1;
  const long index = EvaluatePlural(pluralRule_, n).value_or(0);
  return index < 0 || index >= nplurals_ ? 0 : int(index);
}

const std::string* Catalogue::FindPlural(const std::string& singular, long n) const {
  auto it = entries_.find(singular);
  if (it == entries_.end()) return nullptr;
  const auto& forms = it->second.forms;
  const size_t index = size_t(PluralIndex(n));
  // An entry may have fewer forms than nplurals_ promises; null then makes TrN fall back to the
  // English.
  if (index >= forms.size() || forms[index].empty()) return nullptr;
  return &forms[index];
}

// Match does not read this list but has the same codes written out, so a new language must be
// added in both.
const std::vector<Language>& Languages() {
  // TRANSLATORS: each language is named in itself, for whoever looks for their own: keep these as they are.
  static const std::vector<Language> languages = {
      {"en", N_("English")},  {"de", N_("Deutsch")},           {"es", N_("Español")},
      {"fr", N_("Français")}, {"pt_BR", N_("Português (Brasil)")}, {"zh_CN", N_("简体中文")},
  };
  return languages;
}

std::string Match(const std::string& locale) {
  std::string name = locale;
  // "de_DE.UTF-8@euro" → "de_DE"
  if (const size_t cut = name.find_first_of(".@"); cut != std::string::npos) name.resize(cut);
  if (name.empty()) return "";
  // Tested after the cut, so "C.UTF-8" is English too.
  if (name == "C" || name == "POSIX") return "en";
  std::replace(name.begin(), name.end(), '-', '_');
  std::string language = name.substr(0, name.find('_'));
  std::string region = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
  for (auto& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : region) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (language == "en" || language == "de" || language == "es" || language == "fr") return language;
  // Brazilian Portuguese is the one the game has: it reads well for every Portuguese speaker.
  if (language == "pt") return "pt_BR";
  // Simplified characters are written in mainland China and Singapore; Taiwan, Hong Kong and Macau
  // write traditional ones, which the game does not have.
  if (language == "zh") {
    if (region.empty() || region == "CN" || region == "SG" || region == "HANS") return "zh_CN";
    return "";
  }
  return "";
}

// An unshipped entry in LANGUAGE is skipped, but the first of the other variables that is not
// empty decides alone: LC_ALL=ja_JP with LANG=de_DE gives "en".
std::string FromEnvironment() {
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  // LANGUAGE is a list in order of preference: "fr:de".
  const std::string list = get("LANGUAGE");
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string match = Match(list.substr(start, end - start));
    if (!match.empty()) return match;
    start = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = get(name);
    if (value.empty()) continue;
    const std::string match = Match(value);
    return match.empty() ? "en" : match;
  }
  return "en";
}

// The codes Match returns map to themselves, so a wish may be a locale name or a code already
// matched.
std::string Choose(const std::string& flag, const std::string& preference, const std::string& environment) {
  for (const std::string* wish : {&flag, &preference, &environment}) {
    const std::string match = Match(*wish);
    if (!match.empty()) return match;
  }
  return "en";
}

const std::string& Current() { return state().code; }
int Epoch() { return state().epoch; }

std::string LocaleFolder() { return platform::Resources::Root() + "/locale"; }

// Dropping the old catalogue can free the texts that Tr(const char*) pointed into, so such
// pointers must not be kept across a switch.
void UseCatalogue(const std::string& code, std::shared_ptr<const Catalogue> catalogue) {
  State& s = state();
  s.code = code;
  s.catalogue = std::move(catalogue);
  ++s.epoch;
}

// Each outcome goes through UseCatalogue, so the epoch rises even after a failure or when the
// language stays the same.
bool Use(const std::string& wanted) {
  const std::string code = Match(wanted);
  if (code.empty()) {
    platform::LogWarning() << "no catalogue for the language " << wanted << ": English it is";
    UseCatalogue("en", nullptr);
    return false;
  }
  if (code == "en") {
    UseCatalogue("en", nullptr);
    return true;
  }
  const std::string path = LocaleFolder() + "/" + code + "/LC_MESSAGES/lumoria.mo";
  std::string why;
  auto bytes = platform::Files::Read(path, kCatalogueLimit, &why);
  auto catalogue = std::make_shared<Catalogue>();
  // why holds the reason of whichever step failed. Until UseCatalogue is called, the catalogue in
  // use is untouched.
  if (!bytes || !catalogue->Parse(*bytes, &why)) {
    platform::LogWarning() << "the catalogue " << path << " cannot be used (" << why << "): English it is";
    UseCatalogue("en", nullptr);
    return false;
  }
  // Logged before the move below, which leaves catalogue null.
  platform::Log() << "language " << code << " (" << catalogue->size() << " texts)";
  UseCatalogue(code, std::move(catalogue));
  return true;
}

const char* Tr(const char* msgid) {
  // The null test has to come first, since Find takes a std::string, which cannot be made from a
  // null pointer.
  if (!msgid || !state().catalogue) return msgid;
  const std::string* found = state().catalogue->Find(msgid);
  return found ? found->c_str() : msgid;
}

// Returns a copy, which stays valid after a switch of language.
std::string Tr(const std::string& msgid) {
  if (!state().catalogue) return msgid;
  const std::string* found = state().catalogue->Find(msgid);
  return found ? *found : msgid;
}

std::string TrN(const char* singular, const char* plural, long n) {
  if (state().catalogue)
    if (const std::string* found = state().catalogue->FindPlural(singular, n)) return *found;
  return n == 1 ? singular : plural;
}

// Goes through pattern once and does not look inside inserted values, so a value containing "{n}"
// appears as it is. If a name is listed twice, the first value counts.
std::string Fill(std::string pattern, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i + 1);
      if (close != std::string::npos) {
        const std::string name = pattern.substr(i + 1, close - i - 1);
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        if (it != values.end()) {
          out += it->second;
          i = close + 1;
          continue;
        }
      }
    }
    // After an unknown name only the brace is copied and the scan goes on behind it, so in "{x
    // {n}" the "{n}" is still filled.
    out += pattern[i++];
  }
  return out;
}

}  // namespace i18n
