#pragma once
// Field tables of the fixed-layout settings records. Each record is described
// once, as a table with one row per field: where the field lies, the member
// that holds it, how it is stored and, where the layout gives one, its
// default. One codec reads, writes and defaults every table through the
// little-endian, bounds-checked helpers of binary_record.h, so no record keeps
// its own field structs and no struct is ever copied over the bytes.
//
//   constexpr auto kFields = record::Table(
//       record::Field(0, &Rec::name, record::Text{51}),
//       record::Field(52, &Rec::count, record::I32{}, 10));
//   record::Write(kFields, value, bytes);
//   record::Read(kFields, bytes, value);
//
// - A member that is a std::array is stored element by element, Step() bytes
//   apart (the element's kind decides each element's bytes).
// - Part(member, table): a member struct whose fields lie in the same record.
// - Each(array, table): an array of structs whose fields interleave with the
//   other elements' (all names first, then all texts). The element's table
//   gives each row its distance per element index: At{offset, per0, per1...},
//   per0 for the outermost Each, per1 for one nested in it.
// - SubRecord: a record of another type inside this one, written and read by
//   that type's own codec (with Step, an array of such records).
// - A kind is any type with Put(bytes, offset, value) and Get(bytes, offset,
//   value&); a record with a rule of its own (a path, a split field) defines
//   its kind beside its table. A Put that returns false refused the value,
//   which Write reports by the kind's name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/binary_record.h"
#include "core/error.h"

namespace lorvex::record {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

// --- Kinds -------------------------------------------------------------------

struct Flag {  // one byte; any non-zero byte reads as on
  static void Put(Bytes r, std::size_t at, bool v) { PutFlag(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, bool& v) { v = GetFlag(r, at); }
};
struct U8 {
  static void Put(Bytes r, std::size_t at, uint8_t v) { PutU8(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, uint8_t& v) { v = GetU8(r, at); }
};
struct U16 {
  static void Put(Bytes r, std::size_t at, uint16_t v) { PutU16(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, uint16_t& v) { v = GetU16(r, at); }
};
struct I32 {
  static void Put(Bytes r, std::size_t at, int32_t v) { PutI32(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, int32_t& v) { v = GetI32(r, at); }
};
struct U32 {  // colours, flag words and other unsigned words
  static void Put(Bytes r, std::size_t at, uint32_t v) { PutU32(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, uint32_t& v) { v = GetU32(r, at); }
};
struct I64 {
  static void Put(Bytes r, std::size_t at, int64_t v) { PutI64(r, at, v); }
  static void Get(ConstBytes r, std::size_t at, int64_t& v) { v = GetI64(r, at); }
};

// string[capacity] for texts: a longer text is cut to the capacity.
struct Text {
  std::size_t capacity;
  void Put(Bytes r, std::size_t at, std::string_view v) const { PutString(r, at, capacity, v); }
  void Get(ConstBytes r, std::size_t at, std::string& v) const { v = GetString(r, at, capacity); }
};

// string[capacity] for values a cut would turn into another valid value
// (paths, port names): a longer value is refused and the field left empty.
struct WholeText {
  std::size_t capacity;
  std::string_view name;  // reported when a value is refused
  bool Put(Bytes r, std::size_t at, std::string_view v) const {
    return PutWholeString(r, at, capacity, v);
  }
  void Get(ConstBytes r, std::size_t at, std::string& v) const { v = GetString(r, at, capacity); }
};

// Four bytes kept as one little-endian 32-bit word whose first byte is bits
// 31-24 (so the first byte is stored last).
struct HighFirstWord {
  static void Put(Bytes r, std::size_t at, const std::array<uint8_t, 4>& v) {
    PutU32(r, at, (uint32_t{v[0]} << 24) | (uint32_t{v[1]} << 16) | (uint32_t{v[2]} << 8) | v[3]);
  }
  static void Get(ConstBytes r, std::size_t at, std::array<uint8_t, 4>& v) {
    const uint32_t word = GetU32(r, at);
    v = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
         static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  }
};

// A whole record of type T (N bytes) inside this one, through T's own codec.
template <class T, std::size_t N, void (*WriteRecord)(const T&, std::span<uint8_t, N>),
          T (*ReadRecord)(std::span<const uint8_t, N>)>
struct SubRecord {
  static void Put(Bytes r, std::size_t at, const T& v) {
    if (at <= r.size() && N <= r.size() - at) WriteRecord(v, r.subspan(at).template first<N>());
  }
  static void Get(ConstBytes r, std::size_t at, T& v) {
    if (at <= r.size() && N <= r.size() - at) v = ReadRecord(r.subspan(at).template first<N>());
  }
};

// --- Where a field lies ----------------------------------------------------------

inline constexpr std::size_t kMaxDepth = 3;

// offset + index[d] * per[d] for the indices of the enclosing Each rows.
struct At {
  constexpr At(std::size_t offsetIn) : offset(offsetIn) {}  // NOLINT: a plain offset
  constexpr At(std::size_t offsetIn, std::size_t per0, std::size_t per1 = 0, std::size_t per2 = 0)
      : offset(offsetIn), per{per0, per1, per2} {}
  std::size_t offset;
  std::array<std::size_t, kMaxDepth> per{};
};

// The element indices of the enclosing Each rows.
struct Index {
  std::array<std::size_t, kMaxDepth> at{};
  std::size_t depth = 0;

  constexpr Index Inner(std::size_t i) const {
    Index inner = *this;
    inner.at[depth] = i;
    ++inner.depth;
    return inner;
  }
  constexpr std::size_t Of(const At& place) const {
    std::size_t offset = place.offset;
    for (std::size_t d = 0; d < depth; ++d) offset += at[d] * place.per[d];
    return offset;
  }
};

// --- Members -----------------------------------------------------------------------

// A member of a member: In(&Set::logRules, &LogRuleSetSettings::filterText).
template <class Outer, class Part, class Value>
struct MemberPath {
  Part Outer::*part;
  Value Part::*member;
};
template <class Outer, class Part, class Value>
constexpr MemberPath<Outer, Part, Value> In(Part Outer::*part, Value Part::*member) {
  return {part, member};
}

template <class Owner, class Value>
constexpr Value& Access(Owner& o, Value Owner::*member) { return o.*member; }
template <class Owner, class Value>
constexpr const Value& Access(const Owner& o, Value Owner::*member) { return o.*member; }
template <class Owner, class Part, class Value>
constexpr Value& Access(Owner& o, const MemberPath<Owner, Part, Value>& path) {
  return (o.*path.part).*path.member;
}
template <class Owner, class Part, class Value>
constexpr const Value& Access(const Owner& o, const MemberPath<Owner, Part, Value>& path) {
  return (o.*path.part).*path.member;
}

// --- Rows ------------------------------------------------------------------------

namespace detail {

template <class T>
struct DefaultType {
  using type = T;
};
template <>
struct DefaultType<std::string> {
  using type = std::string_view;
};
template <class E, std::size_t N>
struct DefaultType<std::array<E, N>> {  // an array's default fills every element
  using type = typename DefaultType<E>::type;
};

template <class T>
struct MemberValue;
template <class Owner, class Value>
struct MemberValue<Value Owner::*> {
  using type = Value;
};
template <class Owner, class Part, class Value>
struct MemberValue<MemberPath<Owner, Part, Value>> {
  using type = Value;
};

struct NoDefault {};

}  // namespace detail

template <class Member>
using ValueOf = typename detail::MemberValue<Member>::type;
template <class Member>
using DefaultOf = typename detail::DefaultType<ValueOf<Member>>::type;

template <class Member, class Kind, class Default>
struct FieldRow {
  At at;
  Member member;
  Kind kind;
  Default def;
  std::size_t step = 0;  // between the elements of an array member

  // The elements of an array member lie `bytes` apart.
  constexpr FieldRow Step(std::size_t bytes) const {
    FieldRow row = *this;
    row.step = bytes;
    return row;
  }
};

template <class Member, class Kind>
constexpr FieldRow<Member, Kind, detail::NoDefault> Field(At at, Member member, Kind kind) {
  return {at, member, kind, {}};
}
template <class Member, class Kind>
constexpr FieldRow<Member, Kind, DefaultOf<Member>> Field(
    At at, Member member, Kind kind, std::type_identity_t<DefaultOf<Member>> def) {
  return {at, member, kind, def};
}

template <class Member, class SubTable>
struct PartRow {
  Member member;
  SubTable table;
};
template <class Member, class SubTable>
constexpr PartRow<Member, SubTable> Part(Member member, SubTable table) {
  return {member, table};
}

template <class Member, class SubTable>
struct EachRow {
  Member member;
  SubTable table;
};
template <class Member, class SubTable>
constexpr EachRow<Member, SubTable> Each(Member member, SubTable table) {
  return {member, table};
}

template <class... Rows>
constexpr std::tuple<Rows...> Table(Rows... rows) {
  return {rows...};
}

// --- The codec ----------------------------------------------------------------------

// Names of the values a Write refused (WholeText and kinds like it).
using Refused = std::vector<std::string_view>;

// What a record's writer reports for the values it refused: they were stored
// empty rather than cut, since a cut name or path names something else.
inline Error RefusedValuesError(const Refused& refused) {
  if (refused.empty()) return Error::None();
  std::string message = "Too long to be kept, not stored:";
  for (std::size_t i = 0; i < refused.size(); ++i) {
    message += i == 0 ? " " : ", ";
    message += refused[i];
  }
  return Error::Make(ErrorCode::kBadInput, std::move(message));
}

namespace detail {

template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};

template <class Kind, class Value>
void PutValue(const Kind& kind, Bytes r, std::size_t at, const Value& v, Refused* refused) {
  if constexpr (std::is_same_v<decltype(kind.Put(r, at, v)), bool>) {
    if (!kind.Put(r, at, v) && refused != nullptr) refused->push_back(kind.name);
  } else {
    kind.Put(r, at, v);
  }
}

template <class Kind, class Value>
void PutField(const Kind& kind, Bytes r, std::size_t at, std::size_t step, const Value& v,
              Refused* refused) {
  if constexpr (requires { kind.Put(r, at, v); }) {
    PutValue(kind, r, at, v, refused);
  } else {
    static_assert(IsArray<Value>::value, "the kind does not store this member");
    for (std::size_t k = 0; k < v.size(); ++k)
      PutField(kind, r, at + k * step, step, v[k], refused);
  }
}

template <class Kind, class Value>
void GetField(const Kind& kind, ConstBytes r, std::size_t at, std::size_t step, Value& v) {
  if constexpr (requires { kind.Get(r, at, v); }) {
    kind.Get(r, at, v);
  } else {
    static_assert(IsArray<Value>::value, "the kind does not read this member");
    for (std::size_t k = 0; k < v.size(); ++k) GetField(kind, r, at + k * step, step, v[k]);
  }
}

template <class Value, class Default>
void SetDefault(Value& v, const Default& def) {
  if constexpr (IsArray<Value>::value) {
    for (auto& element : v) SetDefault(element, def);
  } else {
    v = Value(def);
  }
}

}  // namespace detail

template <class Owner, class... Rows>
void Write(const std::tuple<Rows...>& table, const Owner& value, Bytes rec, Index index = {},
           Refused* refused = nullptr);
template <class Owner, class... Rows>
void Read(const std::tuple<Rows...>& table, ConstBytes rec, Owner& value, Index index = {});
template <class Owner, class... Rows>
void SetDefaults(const std::tuple<Rows...>& table, Owner& value);

namespace detail {

template <class Owner, class M, class K, class D>
void WriteRow(const FieldRow<M, K, D>& row, const Owner& o, Bytes r, Index index,
              Refused* refused) {
  PutField(row.kind, r, index.Of(row.at), row.step, Access(o, row.member), refused);
}
template <class Owner, class M, class T>
void WriteRow(const PartRow<M, T>& row, const Owner& o, Bytes r, Index index, Refused* refused) {
  Write(row.table, Access(o, row.member), r, index, refused);
}
template <class Owner, class M, class T>
void WriteRow(const EachRow<M, T>& row, const Owner& o, Bytes r, Index index, Refused* refused) {
  const auto& elements = Access(o, row.member);
  for (std::size_t i = 0; i < elements.size(); ++i)
    Write(row.table, elements[i], r, index.Inner(i), refused);
}
template <class Owner, class M, class K, class D>
void ReadRow(const FieldRow<M, K, D>& row, ConstBytes r, Owner& o, Index index) {
  GetField(row.kind, r, index.Of(row.at), row.step, Access(o, row.member));
}
template <class Owner, class M, class T>
void ReadRow(const PartRow<M, T>& row, ConstBytes r, Owner& o, Index index) {
  Read(row.table, r, Access(o, row.member), index);
}
template <class Owner, class M, class T>
void ReadRow(const EachRow<M, T>& row, ConstBytes r, Owner& o, Index index) {
  auto& elements = Access(o, row.member);
  for (std::size_t i = 0; i < elements.size(); ++i) Read(row.table, r, elements[i], index.Inner(i));
}
template <class Owner, class M, class K, class D>
void DefaultRow(const FieldRow<M, K, D>& row, Owner& o) {
  if constexpr (!std::is_same_v<D, NoDefault>) SetDefault(Access(o, row.member), row.def);
}
template <class Owner, class M, class T>
void DefaultRow(const PartRow<M, T>& row, Owner& o) {
  SetDefaults(row.table, Access(o, row.member));
}
template <class Owner, class M, class T>
void DefaultRow(const EachRow<M, T>& row, Owner& o) {
  for (auto& element : Access(o, row.member)) SetDefaults(row.table, element);
}
}  // namespace detail

// Writes every field of the table at its offset. Bytes no field covers are
// left as they are: a caller that writes a whole record zeroes it first.
template <class Owner, class... Rows>
void Write(const std::tuple<Rows...>& table, const Owner& value, Bytes rec, Index index,
           Refused* refused) {
  std::apply([&](const auto&... row) { (detail::WriteRow(row, value, rec, index, refused), ...); },
             table);
}

// Reads every field of the table; members without a row keep their values.
template <class Owner, class... Rows>
void Read(const std::tuple<Rows...>& table, ConstBytes rec, Owner& value, Index index) {
  std::apply([&](const auto&... row) { (detail::ReadRow(row, rec, value, index), ...); }, table);
}

// Gives every field with a default in the table that default.
template <class Owner, class... Rows>
void SetDefaults(const std::tuple<Rows...>& table, Owner& value) {
  std::apply([&](const auto&... row) { (detail::DefaultRow(row, value), ...); }, table);
}

// --- Flag words ----------------------------------------------------------------------

// One switch of a 32-bit flag word.
template <class Member>
struct BitRow {
  uint32_t bit;
  Member member;
};
template <class Member>
constexpr BitRow<Member> Bit(uint32_t bit, Member member) {
  return {bit, member};
}

// The word with the bits of the switches that are on.
template <class Owner, class... Rows>
uint32_t PackBits(const std::tuple<Rows...>& bits, const Owner& value) {
  return std::apply(
      [&](const auto&... row) { return ((Access(value, row.member) ? row.bit : 0u) | ... | 0u); },
      bits);
}

// Every switch of the table takes its bit of the word.
template <class Owner, class... Rows>
void UnpackBits(const std::tuple<Rows...>& bits, uint32_t word, Owner& value) {
  std::apply(
      [&](const auto&... row) { ((Access(value, row.member) = (word & row.bit) != 0), ...); },
      bits);
}

// --- Copies between two shapes of the same settings --------------------------------

// The same value kept in two places: `first` of one struct and `second` of another.
template <class First, class Second>
struct LinkRow {
  First first;
  Second second;
};
template <class First, class Second>
constexpr LinkRow<First, Second> Link(First first, Second second) {
  return {first, second};
}

// second := first for every link.
template <class From, class To, class... Rows>
void CopyLinks(const std::tuple<Rows...>& links, const From& from, To& to) {
  std::apply([&](const auto&... row) { ((Access(to, row.second) = Access(from, row.first)), ...); },
             links);
}

// first := second for every link.
template <class From, class To, class... Rows>
void CopyLinksBack(const std::tuple<Rows...>& links, const From& from, To& to) {
  std::apply([&](const auto&... row) { ((Access(to, row.first) = Access(from, row.second)), ...); },
             links);
}

}  // namespace lorvex::record
