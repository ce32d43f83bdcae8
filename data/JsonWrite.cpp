// The save-file writer. Hand-made rather than a library's so the number and escape rules stay fixed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "data/JsonFields.h"
#include "data/JsonText.h"
#include "platform/io/log.h"

namespace {

// Turns records into compact JSON by walking the same JsonShape field tables that the reader uses,
// appending everything to one string. AppendRecord writes the keys and calls AppendValue for each
// member, which calls AppendRecord again for a nested group, hence this declaration ahead of both.
// Floats go through JsonFloat and text through AppendJsonString, whose output is pure ASCII
// whatever bytes come in.
template <class T>
void AppendRecord(std::string& out, const T& record);

void AppendInt(std::string& out, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room. to_chars writes no terminator, so the end pointer marks the length.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

template <class T, class M>
void AppendValue(std::string& out, const M& value) {
  // Tested before the integral branch, which would also match bool and write 1 or 0, a form the
  // reader refuses for such a field.
  if constexpr (std::is_same_v<M, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<M, float>) {
    out += JsonFloat(value);
  } else if constexpr (std::is_integral_v<M>) {
    AppendInt(out, value);
  } else if constexpr (std::is_enum_v<M>) {
    AppendInt(out, static_cast<std::underlying_type_t<M>>(value));
  } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
    if (value)
      AppendJsonString(out, *value);
    else
      out += "null";
  } else if constexpr (std::is_same_v<M, std::shared_ptr<GroupItem>>) {
    if (value)
      AppendRecord(out, *value);
    else
      out += "null";
  } else {  // optional array of integers
    // An unset array is written as null and an empty one as [], and the reader keeps the two
    // apart.
    if (!value) {
      out += "null";
      return;
    }
    out += '[';
    for (std::size_t i = 0; i < value->size(); ++i) {
      if (i) out += ',';
      AppendInt(out, (*value)[i]);
    }
    out += ']';
  }
}

template <class T>
void AppendRecord(std::string& out, const T& record) {
  // A default record, built once per type. An integral field marked onlyWhenSet is left out when
  // it equals its default here, and the reader, which starts from a default record, gets the same
  // value back. Fields of other types are written even when marked.
  static const T fresh{};
  out += '{';
  bool first = true;
  for (const auto& field : JsonShape<T>::Fields()) {
    if (field.onlyWhenSet && std::visit(
                                 [&](auto member) {
                                   using M = std::remove_cvref_t<decltype(record.*member)>;
                                   if constexpr (std::is_integral_v<M>)
                                     return record.*member == fresh.*member;
                                   else
                                     return false;
                                 },
                                 field.member))
      continue;
    // A flag and not the field's index, since leading fields may have been left out.
    if (!first) out += ',';
    first = false;
    out += '"';
    // Names are written without escaping, so the field table must hold names that need none.
    out += field.name;
    out += "\":";
    std::visit([&](auto member) { AppendValue<T>(out, record.*member); }, field.member);
  }
  out += '}';
}

// Next code point of UTF-8 text; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller guarantees i < s.size(). Example: the bytes C3 A9 give 3 from the lead byte, then
  // (3 << 6) | 0x29 = 0xE9.
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the text.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(s[i + k]);
    if ((cont & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so a character that follows it is kept: C3 then "A" gives
      // U+FFFD and "A".
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cont & 0x3F);
  }
  // Smallest code point that needs each length, indexed by the number of extra bytes. Longer forms
  // than needed and surrogates are refused, but here the whole sequence is consumed: C0 80 gives a
  // single U+FFFD.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  i += extra + 1;
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void AppendUnit(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::string JsonFloat(float value) {
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; writing one would make the whole file unreadable.
    platform::LogWarning() << "a non-finite number was saved as 0.0";
    return "0.0";
  }
  char buf[48];
#ifdef __EMSCRIPTEN__
  // The browser build's libc++ has no floating-point to_chars: the shortest %g that reads back the same.
  int length = 0;
  // Nine significant digits are enough to tell any two floats apart, so the loop ends with a text
  // that reads back the same.
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  std::string text(buf, std::size_t(std::max(0, length)));
#else
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, res.ptr);
#endif
  // "1" becomes "1.0", while "0.25" and "1e+20" already show that they are floats.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

void AppendJsonString(std::string& out, std::string_view value) {
  out += '"';
  std::size_t i = 0;
  while (i < value.size()) {
    char c = value[i];
    if (c >= ' ' && c <= '~') {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
      ++i;
      continue;
    }
    switch (c) {
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    char32_t cp = NextCodePoint(value, i);
    if (cp >= 0x10000) {
      // Above U+FFFF a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its top bits 0x3D
      // give d83d and its low ten bits 0x200 give de00.
      cp -= 0x10000;
      AppendUnit(out, 0xD800 + (cp >> 10));
      AppendUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendUnit(out, cp);
    }
  }
  out += '"';
}

template <class T>
std::string ToJson(const T& record) {
  std::string out;
  AppendRecord(out, record);
  return out;
}

template <class T>
std::string ToJsonList(const std::vector<std::shared_ptr<T>>& list) {
  std::string out;
  // An estimate to save reallocations, plus the two brackets; longer output still grows the
  // string.
  out.reserve(list.size() * 256 + 2);
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    if (list[i])
      AppendRecord(out, *list[i]);
    else
      out += "null";
  }
  out += ']';
  return out;
}

// As in the reader, a record type can be written from other sources only if it is instantiated
// here.
#define LUMORIA_JSON_WRITER(T)           \
  template std::string ToJson(const T&); \
  template std::string ToJsonList(const std::vector<std::shared_ptr<T>>&);
LUMORIA_JSON_WRITER(BodyJsonObject)
LUMORIA_JSON_WRITER(RoomJsonObject)
LUMORIA_JSON_WRITER(TaoJsonObject)
LUMORIA_JSON_WRITER(RoomTaoJsonObject)
LUMORIA_JSON_WRITER(GroupItem)
LUMORIA_JSON_WRITER(ColorJsonObject)
LUMORIA_JSON_WRITER(FontJsonObejct)
#undef LUMORIA_JSON_WRITER
