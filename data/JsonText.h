// Records to and from JSON text: the compact save-file writer and the reader of catalogue lines and lists.
//
// Keys are the field names; unknown keys are skipped, missing keys keep the field's default, integers are
// taken where floats are expected. Anything else that does not fit a field is a JsonFormatError.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/ColorJsonObject.h"
#include "data/FontJsonObejct.h"
#include "data/RoomJsonObject.h"
#include "data/TaoJsonObject.h"

struct JsonFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Compact JSON of one record: keys in field order, every field written.
template <class T>
std::string ToJson(const T& record);
// Compact JSON array of records (a null entry is written as null).
template <class T>
std::string ToJsonList(const std::vector<std::shared_ptr<T>>& list);

// The shortest text that reads back as the same float, with ".0" after an integral value ("1.0", "0.25").
std::string JsonFloat(float value);
// Appends value as a JSON string: printable ASCII as is, short escapes for \b \f \n \r \t, \uXXXX for the
// rest (non-ASCII as UTF-16 units).
void AppendJsonString(std::string& out, std::string_view value);

// One record read from the start of text; whatever follows its closing brace is ignored.
template <class T>
std::shared_ptr<T> RecordFromJson(std::string_view text);
// The whole text as one JSON array of records.
template <class T>
std::vector<std::shared_ptr<T>> ListFromJson(std::string_view text);

// The bounds of a catalogue text resource, checked before any of it is parsed: a catalogue past them is
// refused whole (a CatalogueTooLarge naming the resource and the bound).
struct CatalogueLimits {
  std::size_t records;
  std::size_t recordBytes;
};
// Items, room items and palette colours, one record a line: the game ships a few hundred.
inline constexpr CatalogueLimits kRecordCatalogueLimits{20000, 8 << 10};
// Suits and the first room, one JSON array each.
inline constexpr CatalogueLimits kListCatalogueLimits{2000, 16 << 10};
struct CatalogueTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A one-record-per-line resource split into lines (its first and last lines are no records).
void CheckCatalogueLines(const std::vector<std::string>& lines, std::string_view name,
                         CatalogueLimits limits = kRecordCatalogueLimits);
// A resource holding one JSON array: its entries are counted and measured without being parsed.
void CheckCatalogueList(std::string_view text, std::string_view name,
                        CatalogueLimits limits = kListCatalogueLimits);

// Splits at every line feed (a carriage return stays on its line); n line feeds give n + 1 lines.
std::vector<std::string> SplitLines(std::string_view text);
// The record lines of a one-record-per-line text: every line but the first and the last.
template <class T>
std::vector<std::shared_ptr<T>> RecordsFromLines(const std::vector<std::string>& lines);
