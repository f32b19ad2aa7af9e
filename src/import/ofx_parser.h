#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv {

// One aggregate element of an OFX file with its leaf values and child aggregates.
struct OfxNode {
  std::string name;  // upper-cased
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::unique_ptr<OfxNode>> children;

  // The first leaf of this node with the name; empty when none.
  std::string_view value(std::string_view key) const;
  const OfxNode* child(std::string_view key) const;
  // This node's value, else the first non-empty one among the children, depth first.
  std::string_view deepValue(std::string_view key) const;
  // Depth-first, pre-order search of the descendants.
  const OfxNode* findDescendant(std::string_view key) const;
};

// Replaces the five entities OFX files use; "&amp;" last, so "&amp;lt;" reads "&lt;".
std::string decodeEntities(std::string_view text);

// One tolerant pass over SGML (leaves without end tags) or XML markup; returns the root
// "#root". Unmatched end tags are ignored and nesting is capped, so no input can break it.
std::unique_ptr<OfxNode> parseOfx(std::string_view text);

}  // namespace pv
