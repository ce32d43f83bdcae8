// The record reader: nlohmann's SAX parser feeding the fields directly, without building a document.
// This is the one game source that includes the JSON library.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "data/JsonFields.h"
#include "data/JsonText.h"

namespace {

using Json = nlohmann::json;

// Reads JSON text straight into record fields: the parser's callbacks arrive at one Reader, which
// passes them to the innermost open Frame, and that frame stores the value, pushes a frame for a
// nested container, or refuses. The stack of frames mirrors the open containers, so an accepted
// start pushes exactly one frame and an end pops one. Frames hold references into the record or
// list being filled, which must therefore outlive the Reader. The first refusal stops the parse,
// and Run turns it into a JsonFormatError. The catalogue checks scan raw text on their own,
// without the Reader.
struct Scalar {
  enum class Kind { Null, Bool, Int, Float, String } kind = Kind::Null;
  bool b = false;
  std::int64_t i = 0;
  bool huge = false;  // an unsigned integer beyond the signed 64-bit range
  double d = 0;       // also set for integers, for float fields
  // Points into the parser's own buffer, so it is valid only during the callback that delivers it;
  // Assign moves the text out.
  std::string* s = nullptr;
};

class Reader;

// One open JSON container and what its values go into.
class Frame {
 public:
  virtual ~Frame() = default;
  // The defaults of these four refuse what they are given, so a frame overrides just the kinds of
  // input it accepts.
  virtual bool Key(Reader& r, std::string_view key);
  virtual bool Value(Reader& r, Scalar& v);
  virtual bool StartObject(Reader& r);
  virtual bool StartArray(Reader& r);
  // The container ended; the reader pops the frame.
  virtual void End() {}
};

// Control returns to the parser after each callback: true goes on, false ends the parse.
class Reader final {
 public:
  // Held by pointer so that a Push that grows the vector leaves the frame whose method is still
  // running at its address.
  std::vector<std::unique_ptr<Frame>> frames;
  std::unique_ptr<Frame> top;  // what the first value must open
  std::string error;
  // Set once the outermost container has closed; from then on a further container is refused.
  bool finished = false;

  // Keeps the first message, which is the closest to the cause, and returns false so that callers
  // can write "return Fail(...)".
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  Frame* Current() { return frames.empty() ? nullptr : frames.back().get(); }
  void Push(std::unique_ptr<Frame> f) { frames.push_back(std::move(f)); }

  bool DispatchValue(Scalar v) {
    if (Frame* f = Current()) return f->Value(*this, v);
    return Fail("expected " + Expected());
  }
  bool DispatchStart(bool object) {
    if (Frame* f = Current()) return object ? f->StartObject(*this) : f->StartArray(*this);
    if (!top || finished) return Fail("unexpected value");
    // Moved to a local so that the opener is used once and lives until its call returns. The frame
    // it pushes has its own reference to the target and does not need the opener afterwards.
    auto first = std::move(top);
    return object ? first->StartObject(*this) : first->StartArray(*this);
  }
  bool DispatchEnd() {
    if (frames.empty()) return Fail("unbalanced container");
    // End runs before the pop, while the frame still exists.
    frames.back()->End();
    frames.pop_back();
    if (frames.empty()) finished = true;
    return true;
  }
  // Completes the "expected ..." message when the text does not start with the right kind of
  // value; ListFromJson replaces it.
  std::string expected = "a JSON object";
  std::string Expected() const { return expected; }

  // nlohmann SAX interface.
  bool null() { return DispatchValue({}); }
  bool boolean(bool v) {
    Scalar s;
    s.kind = Scalar::Kind::Bool;
    s.b = v;
    return DispatchValue(s);
  }
  bool number_integer(Json::number_integer_t v) {
    Scalar s;
    s.kind = Scalar::Kind::Int;
    s.i = v;
    s.d = static_cast<double>(v);
    return DispatchValue(s);
  }
  // The parser reports non-negative integers here and negative ones through number_integer, so
  // both must yield Kind::Int for a field to accept either sign.
  bool number_unsigned(Json::number_unsigned_t v) {
    Scalar s;
    s.kind = Scalar::Kind::Int;
    s.huge = v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
    // A huge value leaves i at 0, which would pass any range check, so integer targets must test
    // huge first. The double is still set, so a float field can take the number.
    s.i = s.huge ? 0 : static_cast<std::int64_t>(v);
    s.d = static_cast<double>(v);
    return DispatchValue(s);
  }
  bool number_float(Json::number_float_t v, const std::string&) {
    Scalar s;
    s.kind = Scalar::Kind::Float;
    s.d = v;
    return DispatchValue(s);
  }
  bool string(std::string& v) {
    Scalar s;
    s.kind = Scalar::Kind::String;
    s.s = &v;
    return DispatchValue(s);
  }
  // JSON text has no binary values; the parser's interface just requires the method.
  bool binary(Json::binary_t&) { return Fail("binary value"); }
  bool start_object(std::size_t) { return DispatchStart(true); }
  bool key(std::string& k) {
    if (Frame* f = Current()) return f->Key(*this, k);
    return Fail("unexpected key");
  }
  bool end_object() { return DispatchEnd(); }
  bool start_array(std::size_t) { return DispatchStart(false); }
  bool end_array() { return DispatchEnd(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    return Fail(std::string("not valid JSON: ") + ex.what());
  }
};

// Defined after Reader because the bodies call Fail, which needs the complete class.
bool Frame::Key(Reader& r, std::string_view) {
  return r.Fail("unexpected key");
}
bool Frame::Value(Reader& r, Scalar&) {
  return r.Fail("unexpected value");
}
bool Frame::StartObject(Reader& r) {
  return r.Fail("unexpected object");
}
bool Frame::StartArray(Reader& r) {
  return r.Fail("unexpected array");
}

// The value of an unknown key, however deep it goes.
class SkipFrame final : public Frame {
 public:
  // Values and keys are dropped, while each nested container pushes another SkipFrame, so that its
  // end pops that frame and not the one that must go on reading.
  bool Value(Reader&, Scalar&) override { return true; }
  bool Key(Reader&, std::string_view) override { return true; }
  bool StartObject(Reader& r) override {
    r.Push(std::make_unique<SkipFrame>());
    return true;
  }
  bool StartArray(Reader& r) override {
    r.Push(std::make_unique<SkipFrame>());
    return true;
  }
};

// Appends to a vector inside the record. Nested containers inside the array fall to the base class
// and are refused, and so is a null element.
template <class I>
class IntArrayFrame final : public Frame {
 public:
  IntArrayFrame(std::vector<I>& out, std::string where) : out_(out), where_(std::move(where)) {}
  bool Value(Reader& r, Scalar& v) override {
    // The range is that of the element type: for 16-bit elements 32767 is taken and 32768 is an
    // error instead of wrapping to -32768.
    if (v.kind != Scalar::Kind::Int || v.huge || v.i < std::numeric_limits<I>::min() ||
        v.i > std::numeric_limits<I>::max())
      return r.Fail(where_ + ": expected integers in range");
    out_.push_back(static_cast<I>(v.i));
    return true;
  }

 private:
  std::vector<I>& out_;
  std::string where_;
};

// Fills one record. Key finds the field and remembers its index in pending_, and the value, object
// or array that follows uses that index. A key that comes twice simply assigns its field again, so
// the last one wins.
template <class T>
class RecordFrame final : public Frame {
 public:
  explicit RecordFrame(T& target) : target_(target) {}

  bool Key(Reader&, std::string_view key) override {
    const auto& fields = JsonShape<T>::Fields();
    // Keys usually come in field order: look after the last match first.
    for (std::size_t n = 0; n < fields.size(); ++n) {
      // The modulo wraps the search round to the start. With 5 fields and the last match at index
      // 3, hint_ is 4 and the order tried is 4, 0, 1, 2, 3, so keys in any order are found.
      std::size_t k = (hint_ + n) % fields.size();
      if (fields[k].name == key) {
        pending_ = static_cast<int>(k);
        hint_ = k + 1;
        return true;
      }
    }
    // hint_ stays where it was, so an unknown key between two known ones does not disturb the
    // search.
    pending_ = kSkip;
    return true;
  }

  bool Value(Reader& r, Scalar& v) override {
    if (pending_ == kSkip) return true;
    if (pending_ < 0) return r.Fail(Where() + "value without a key");
    const auto& field = JsonShape<T>::Fields()[pending_];
    // The table holds member pointers of differing types; visit calls Assign with the real one,
    // which selects the conversion at compile time.
    return std::visit([&](auto member) { return Assign(r, target_.*member, v); }, field.member);
  }

  bool StartObject(Reader& r) override {
    if (pending_ == kSkip) return SkipNested(r);
    if (pending_ < 0) return r.Fail(Where() + "object without a key");
    // The only object a record can contain is a GroupItem; for a field of any other type get_if
    // gives null and the object is refused.
    auto* member = std::get_if<std::shared_ptr<GroupItem> T::*>(&JsonShape<T>::Fields()[pending_].member);
    if (!member) return r.Fail(Where() + "an object is not allowed here");
    auto group = std::make_shared<GroupItem>();
    // The record takes a share of the group before its frame is pushed, so the frame's reference
    // stays valid after the local pointer is gone.
    target_.*(*member) = group;
    r.Push(std::make_unique<RecordFrame<GroupItem>>(*group));
    return true;
  }

  bool StartArray(Reader& r) override {
    if (pending_ == kSkip) return SkipNested(r);
    if (pending_ < 0) return r.Fail(Where() + "array without a key");
    const auto& m = JsonShape<T>::Fields()[pending_].member;
    if (auto* ints = std::get_if<std::optional<std::vector<std::int32_t>> T::*>(&m)) {
      // emplace makes a fresh empty vector, so "[]" leaves the field set but empty, unlike null,
      // and a repeated key does not append to the earlier array.
      auto& out = (target_.*(*ints)).emplace();
      // The field's name is worked out now because the array frame knows nothing of the record
      // type.
      r.Push(std::make_unique<IntArrayFrame<std::int32_t>>(out, Where()));
      return true;
    }
    if (auto* shorts = std::get_if<std::optional<std::vector<std::int16_t>> T::*>(&m)) {
      auto& out = (target_.*(*shorts)).emplace();
      r.Push(std::make_unique<IntArrayFrame<std::int16_t>>(out, Where()));
      return true;
    }
    return r.Fail(Where() + "an array is not allowed here");
  }

 private:
  // Differs from -1, which means that no key has been seen yet; both are negative, so kSkip must
  // be tested before the "< 0" check.
  static constexpr int kSkip = -2;

  // Prefix for error messages: the record's name and, once a known key is pending, a dot and the
  // field's name.
  std::string Where() const {
    std::string w(JsonShape<T>::kName);
    if (pending_ >= 0) {
      w += '.';
      w += JsonShape<T>::Fields()[pending_].name;
    }
    return w + ": ";
  }
  bool SkipNested(Reader& r) {
    r.Push(std::make_unique<SkipFrame>());
    return true;
  }

  template <class M>
  bool Assign(Reader& r, M& field, Scalar& v) {
    using K = Scalar::Kind;
    // bool has to come before the integral branch, since it is an integral type too and would
    // otherwise accept numbers.
    if constexpr (std::is_same_v<M, bool>) {
      if (v.kind != K::Bool) return r.Fail(Where() + "expected true or false");
      field = v.b;
    } else if constexpr (std::is_same_v<M, float>) {
      if (v.kind == K::Int || v.kind == K::Float)
        field = static_cast<float>(v.d);
      else
        return r.Fail(Where() + "expected a number");
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
      using I = typename std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>,
                                            std::type_identity<M>>::type;
      // A number written with a fraction or exponent, such as 1.0, arrives as Float and is refused
      // here.
      if (v.kind != K::Int) return r.Fail(Where() + "expected an integer");
      if (v.huge || v.i < std::numeric_limits<I>::min() || v.i > std::numeric_limits<I>::max())
        return r.Fail(Where() + "integer out of range");
      // An enum is checked against the range of its underlying type only, so a number that matches
      // no enumerator is stored as it is.
      field = static_cast<M>(static_cast<I>(v.i));
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
      if (v.kind == K::Null)
        field.reset();
      else if (v.kind == K::String)
        field = std::move(*v.s);
      else
        return r.Fail(Where() + "expected a string or null");
    } else {  // arrays and the nested group: only null comes as a plain value
      if (v.kind != K::Null) return r.Fail(Where() + "expected an array, an object or null");
      field = M{};
    }
    return true;
  }

  T& target_;
  int pending_ = -1;
  std::size_t hint_ = 0;
};

// The first value of a single-record text: must open the record.
template <class T>
class RecordTop final : public Frame {
 public:
  explicit RecordTop(T& target) : target_(target) {}
  bool StartObject(Reader& r) override {
    r.Push(std::make_unique<RecordFrame<T>>(target_));
    return true;
  }
  bool StartArray(Reader& r) override {
    return r.Fail(std::string(JsonShape<T>::kName) + ": expected an object");
  }

 private:
  T& target_;
};

// The elements of a list text.
template <class T>
class ListFrame final : public Frame {
 public:
  explicit ListFrame(std::vector<std::shared_ptr<T>>& out) : out_(out) {}
  bool StartObject(Reader& r) override {
    auto record = std::make_shared<T>();
    // The list and the frame refer to the same heap object; when the vector grows it moves the
    // pointers, not the records, so the frame's reference holds.
    out_.push_back(record);
    r.Push(std::make_unique<RecordFrame<T>>(*record));
    return true;
  }
  bool Value(Reader& r, Scalar&) override {
    return r.Fail("list of " + std::string(JsonShape<T>::kName) + ": expected objects");
  }
  bool StartArray(Reader& r) override {
    return r.Fail("list of " + std::string(JsonShape<T>::kName) + ": expected objects");
  }

 private:
  std::vector<std::shared_ptr<T>>& out_;
};

// The first value of a list text: must open the array.
template <class T>
class ListTop final : public Frame {
 public:
  explicit ListTop(std::vector<std::shared_ptr<T>>& out) : out_(out) {}
  bool StartArray(Reader& r) override {
    r.Push(std::make_unique<ListFrame<T>>(out_));
    return true;
  }
  bool StartObject(Reader& r) override { return r.Fail("expected a JSON array"); }

 private:
  std::vector<std::shared_ptr<T>>& out_;
};

// Runs one parse to its end or throws. Strict also refuses anything but white space after the
// closing bracket; without it the parser stops there.
void Run(Reader& reader, std::string_view text, bool strict) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  bool ok = Json::sax_parse(begin, end, &reader, nlohmann::detail::input_format_t::json, strict);
  if (!ok || !reader.finished) {
    throw JsonFormatError(reader.error.empty() ? "expected " + reader.Expected() : reader.error);
  }
}

}  // namespace

template <class T>
std::shared_ptr<T> RecordFromJson(std::string_view text) {
  // Declared before the reader so that it outlives the frames that refer to it. When Run throws,
  // the half-filled record is dropped with it.
  auto record = std::make_shared<T>();
  Reader reader;
  reader.top = std::make_unique<RecordTop<T>>(*record);
  Run(reader, text, /*strict=*/false);
  return record;
}

template <class T>
std::vector<std::shared_ptr<T>> ListFromJson(std::string_view text) {
  std::vector<std::shared_ptr<T>> list;
  Reader reader;
  reader.expected = "a JSON array";
  reader.top = std::make_unique<ListTop<T>>(list);
  Run(reader, text, /*strict=*/true);
  return list;
}

template <class T>
std::vector<std::shared_ptr<T>> RecordsFromLines(const std::vector<std::string>& lines) {
  std::vector<std::shared_ptr<T>> out;
  // Below three lines there is nothing between the first and the last, and with fewer than two the
  // subtraction in reserve would wrap round. Five lines give three records, from indexes 1 to 3.
  if (lines.size() < 3) return out;
  out.reserve(lines.size() - 2);
  for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
    try {
      out.push_back(RecordFromJson<T>(lines[n]));
    } catch (const JsonFormatError& e) {
      throw JsonFormatError("line " + std::to_string(n + 1) + ": " + e.what());
    }
  }
  return out;
}

namespace {
[[noreturn]] void Refuse(std::string_view name, const std::string& what) {
  throw CatalogueTooLarge("the catalogue " + std::string(name) + " is refused: " + what);
}
}  // namespace

void CheckCatalogueLines(const std::vector<std::string>& lines, std::string_view name, CatalogueLimits limits) {
  // The guard keeps the unsigned subtraction from wrapping when there are no lines or just one.
  const std::size_t records = lines.size() < 2 ? 0 : lines.size() - 2;
  if (records > limits.records)
    Refuse(name, "it holds " + std::to_string(records) + " records, more than the " +
                     std::to_string(limits.records) + " a catalogue may hold");
  for (std::size_t n = 1; n + 1 < lines.size(); ++n)
    if (lines[n].size() > limits.recordBytes)
      Refuse(name, "its line " + std::to_string(n + 1) + " is " + std::to_string(lines[n].size()) +
                       " bytes long, more than the " + std::to_string(limits.recordBytes) +
                       " a record may take");
}

// Follows only quotes and brackets, in one pass without allocating. In [{"a":1},{}] the first
// entry runs from offset 1 to the comma at 8, 7 bytes, and the second from 9 to the bracket at 11,
// 2 bytes.
void CheckCatalogueList(std::string_view text, std::string_view name, CatalogueLimits limits) {
  int depth = 0;
  bool quoted = false;
  // start is the offset of the open entry, or 0 when none is open. An entry cannot begin at offset
  // 0, because the opening bracket comes before it.
  std::size_t records = 0, start = 0;
  auto endRecord = [&](std::size_t at) {
    if (at - start > limits.recordBytes)
      Refuse(name, "its record " + std::to_string(records) + " is " + std::to_string(at - start) +
                       " bytes long, more than the " + std::to_string(limits.recordBytes) +
                       " a record may take");
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Skips the escaped character, so that \" does not end the string. Brackets and commas
      // inside strings are not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (depth == 1 && start == 0 && c != ',' && c != ']') {
      // The first character of an entry.
      if (++records > limits.records)
        Refuse(name, "it holds more than the " + std::to_string(limits.records) + " records a catalogue may hold");
      start = i;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 1 && start != 0) endRecord(i);
      // The outermost container has closed; what follows is left to the parser.
      if (--depth <= 0) break;
    } else if (c == ',' && depth == 1) {
      if (start != 0) endRecord(i);
      start = 0;
    }
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // Empty text gives one empty line, and "a\n" gives "a" and an empty line, which is the last line
  // that the record functions leave out.
  std::size_t start = 0;
  while (true) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

// The templates are defined in this source alone, so each record type has to be instantiated here;
// a type left out compiles elsewhere but does not link.
#define LUMORIA_JSON_READER(T)                                             \
  template std::shared_ptr<T> RecordFromJson(std::string_view);            \
  template std::vector<std::shared_ptr<T>> ListFromJson(std::string_view); \
  template std::vector<std::shared_ptr<T>> RecordsFromLines(const std::vector<std::string>&);
LUMORIA_JSON_READER(BodyJsonObject)
LUMORIA_JSON_READER(RoomJsonObject)
LUMORIA_JSON_READER(TaoJsonObject)
LUMORIA_JSON_READER(RoomTaoJsonObject)
LUMORIA_JSON_READER(GroupItem)
LUMORIA_JSON_READER(ColorJsonObject)
LUMORIA_JSON_READER(FontJsonObejct)
#undef LUMORIA_JSON_READER
