/*
 * Keeps the node's tagged union: strings, arrays and objects are heap allocations reached through
 * the payload pointer and freed by release according to the kind, while booleans and numbers sit
 * in the union itself. A move copies the tag and the raw payload, then marks the source null so
 * its destructor frees nothing. Readers check the kind first and fall back to empty results or the
 * shared null node.
 */
#include "chart/json_value.h"

#include <algorithm>

namespace pv {

JsonValue::JsonValue(JsonValue&& other) noexcept : m_kind(other.m_kind), m_data(other.m_data) {
  other.m_kind = Kind::null;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // The old payload is freed before the new one is taken; the self-check above keeps a self-move
    // from deleting the data it would then copy.
    release();
    m_kind = other.m_kind;
    m_data = other.m_data;
    other.m_kind = Kind::null;
  }
  return *this;
}

JsonValue JsonValue::makeString(std::string text) {
  JsonValue value;
  // The kind is set only after the allocation succeeds, so a throwing new leaves a null value
  // whose destructor frees nothing.
  value.m_data.string = new std::string(std::move(text));
  value.m_kind = Kind::string;
  return value;
}

JsonValue JsonValue::makeArray() {
  JsonValue value;
  value.m_data.elements = new std::vector<JsonValue>();
  value.m_kind = Kind::array;
  return value;
}

JsonValue JsonValue::makeObject() {
  JsonValue value;
  value.m_data.members = new JsonMembers();
  value.m_kind = Kind::object;
  return value;
}

void JsonValue::release() noexcept {
  switch (m_kind) {
    case Kind::string:
      delete m_data.string;
      break;
    case Kind::array:
      delete m_data.elements;
      break;
    case Kind::object:
      delete m_data.members;
      break;
    default:
      break;
  }
  m_kind = Kind::null;
}

std::string_view JsonValue::string() const { return m_kind == Kind::string ? std::string_view(*m_data.string) : ""; }

std::size_t JsonValue::count() const {
  if (m_kind == Kind::array) return m_data.elements->size();
  if (m_kind == Kind::object) return m_data.members->size();
  return 0;
}

const JsonValue& JsonValue::operator[](std::size_t i) const {
  if (m_kind == Kind::array && i < m_data.elements->size()) return (*m_data.elements)[i];
  return sharedNullValue();
}

const JsonMembers& JsonValue::members() const {
  static const JsonMembers none;
  return m_kind == Kind::object ? *m_data.members : none;
}

const JsonValue& sharedNullValue() {
  static const JsonValue null;
  return null;
}

const JsonValue& JsonMember(const JsonValue& value, std::string_view name) {
  const JsonMembers& members = value.members();
  // The binary search needs the members sorted by name; lower_bound finds the first name not below
  // `name`, and the equality test below rejects a different neighbour.
  const auto found = std::lower_bound(members.begin(), members.end(), name,
                                      [](const auto& member, std::string_view key) { return member.first < key; });
  if (found != members.end() && found->first == name) return found->second;
  return sharedNullValue();
}

}  // namespace pv
