#pragma once
#include "model/records.h"
#include "model/utf8_file_reader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// A node as the file states it, before its kind decides which of its members count.
struct FileNode {
  std::int64_t id = 0;
  std::string type;
  std::string name;
  bool expanded = true;
  std::string currency = "USD";
  std::string costMethod;
  std::string lotMethod;
  bool trackCash = false;
  std::vector<Transaction> transactions;  // only the well-formed ones
  std::vector<WatchItem> items;           // only those with a symbol
  std::map<std::string, std::string> categories;
  std::vector<std::unique_ptr<FileNode>> children;
};

// What a portfolio file holds, read record by record as the text is scanned: malformed
// records are left out on the way, so no document tree of the whole file is ever built.
struct PortfolioFileContents {
  std::optional<std::string> format;
  std::int64_t nextId = 0;
  std::unique_ptr<FileNode> portfolios;
  std::unique_ptr<FileNode> watchlists;
  std::vector<Alert> alerts;  // only the well-formed ones
  std::map<std::string, std::string> names;
};

enum class PortfolioScan { ok, notJson, notObject };

// Scans decoded (UTF-8) text. Nodes nested deeper than `maxDepth` are not read.
PortfolioScan scanPortfolioFile(std::string_view text, PortfolioFileContents& contents, int maxDepth);
// The same for a file read piece by piece; whether it was UTF-8 throughout, the reader tells.
PortfolioScan scanPortfolioFile(Utf8FileReader& file, PortfolioFileContents& contents, int maxDepth);

}  // namespace pv
