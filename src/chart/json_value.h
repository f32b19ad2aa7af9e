#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv {

class JsonValue;
using JsonMembers = std::vector<std::pair<std::string, JsonValue>>;

// A read-only document node of the chart reader. Sixteen bytes: strings, elements and members
// live behind one pointer, so the long number arrays of a chart reply stay compact. Values move
// but do not copy.
class JsonValue {
 public:
  enum class Kind : unsigned char { null = 0, boolean = 1, number = 2, string = 3, array = 4, object = 5 };

  JsonValue() noexcept = default;
  explicit JsonValue(bool value) noexcept : m_kind(Kind::boolean) { m_data.boolean = value; }
  explicit JsonValue(double value) noexcept : m_kind(Kind::number) { m_data.number = value; }
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(JsonValue&& other) noexcept;
  JsonValue(const JsonValue&) = delete;
  JsonValue& operator=(const JsonValue&) = delete;
  ~JsonValue() { release(); }

  static JsonValue makeString(std::string text);
  static JsonValue makeArray();
  static JsonValue makeObject();

  Kind kind() const { return m_kind; }
  bool isNull() const { return m_kind == Kind::null; }
  bool isNumber() const { return m_kind == Kind::number; }
  bool isString() const { return m_kind == Kind::string; }
  bool isArray() const { return m_kind == Kind::array; }
  bool isObject() const { return m_kind == Kind::object; }

  bool boolean() const { return m_kind == Kind::boolean && m_data.boolean; }
  // The number, or 0 for any other kind.
  double number() const { return m_kind == Kind::number ? m_data.number : 0; }
  // The string's bytes, or "" for any other kind.
  std::string_view string() const;
  // Elements of an array, members of an object, 0 for any other kind.
  std::size_t count() const;
  // Element i of an array; the shared null value otherwise.
  const JsonValue& operator[](std::size_t i) const;
  // An object's members in byte-wise name order; empty for any other kind.
  const JsonMembers& members() const;

  // Building, for the reader. The value must already be of the kind each one adds to.
  std::vector<JsonValue>& elements() { return *m_data.elements; }
  JsonMembers& mutableMembers() { return *m_data.members; }

 private:
  void release() noexcept;

  Kind m_kind = Kind::null;
  union Payload {
    bool boolean;
    double number;
    std::string* string;
    std::vector<JsonValue>* elements;
    JsonMembers* members;
  };
  Payload m_data{};
};

// The one immutable null value that every failed lookup returns.
const JsonValue& sharedNullValue();

// The member `name` when `value` is an object that has it; otherwise the shared null value, so
// chains of lookups never fail.
const JsonValue& JsonMember(const JsonValue& value, std::string_view name);

}  // namespace pv
