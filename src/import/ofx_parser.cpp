/*
 * Builds an element tree from OFX markup and answers lookups on it. parseOfx opens a node for each
 * tag that has no text of its own and stores each tag with text as a name/value leaf on the
 * innermost open node. An end tag closes up to its matching node. The lookups search a node's
 * leaves and children linearly, in document order.
 */
#include "import/ofx_parser.h"

#include "model/text_utils.h"

namespace pv {
namespace {

// Once the stack is this deep, new aggregates are dropped and their leaves fall to the deepest
// open node.
constexpr size_t kMaxOpenNodes = 64;  // the root included

}  // namespace

std::string_view OfxNode::value(std::string_view key) const {
  for (const auto& [name, text] : values)
    if (name == key) return text;
  return {};
}

const OfxNode* OfxNode::child(std::string_view key) const {
  for (const auto& node : children)
    if (node->name == key) return node.get();
  return nullptr;
}

// An empty leaf counts as missing here, so the search goes on into the children past it.
std::string_view OfxNode::deepValue(std::string_view key) const {
  const std::string_view own = value(key);
  if (!own.empty()) return own;
  for (const auto& node : children) {
    const std::string_view found = node->deepValue(key);
    if (!found.empty()) return found;
  }
  return {};
}

// The node itself is not tested; only its children and their subtrees are.
const OfxNode* OfxNode::findDescendant(std::string_view key) const {
  for (const auto& node : children) {
    if (node->name == key) return node.get();
    if (const OfxNode* found = node->findDescendant(key)) return found;
  }
  return nullptr;
}

std::string decodeEntities(std::string_view text) {
  // Text without '&' is returned as it is, skipping the six replacement passes.
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out = replaceAll(text, "&lt;", "<");
  out = replaceAll(out, "&gt;", ">");
  out = replaceAll(out, "&quot;", "\"");
  out = replaceAll(out, "&apos;", "'");
  out = replaceAll(out, "&nbsp;", " ");
  return replaceAll(out, "&amp;", "&");
}

std::unique_ptr<OfxNode> parseOfx(std::string_view text) {
  auto root = std::make_unique<OfxNode>();
  root->name = "#root";
  std::vector<OfxNode*> stack = {root.get()};
  size_t pos = text.find('<');
  while (pos != std::string_view::npos) {
    const size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) break;
    // A tag's text runs from its '>' to the next '<', trimmed. An XML leaf such as
    // "<MEMO>x</MEMO>" gives the value "x", and its end tag then matches no open node and is
    // ignored.
    const std::string_view tag = trimView(text.substr(pos + 1, close - pos - 1));
    const size_t next = text.find('<', close + 1);
    const std::string_view element =
        trimView(text.substr(close + 1, next == std::string_view::npos ? std::string_view::npos : next - close - 1));
    pos = next;
    // Processing instructions, declarations, comments and self-closing tags create nothing.
    if (tag.empty() || tag.front() == '?' || tag.front() == '!' || tag.back() == '/') continue;
    // Attributes are cut off at the first whitespace, and the name is upper-cased so that lookups
    // can use upper-case keys.
    const std::string name = upperAscii(tag.substr(0, tag.find_first_of(" \t\r\n")));
    if (name.front() == '/') {
      const std::string_view target = std::string_view(name).substr(1);
      // The search runs from the innermost open node outward and stops before the root, so the
      // root is never closed. A match closes that node and every node opened inside it.
      for (size_t i = stack.size() - 1; i > 0; --i) {
        if (stack[i]->name == target) {
          stack.resize(i);
          break;
        }
      }
    } else if (!element.empty()) {
      stack.back()->values.emplace_back(name, decodeEntities(element));
    } else if (stack.size() < kMaxOpenNodes) {
      auto node = std::make_unique<OfxNode>();
      node->name = name;
      OfxNode* raw = node.get();
      stack.back()->children.push_back(std::move(node));
      stack.push_back(raw);
    }
  }
  return root;
}

}  // namespace pv
