#pragma once
#include "import/shared_text.h"
#include "model/records.h"

#include <map>
#include <string>
#include <vector>

namespace pv {

// One proposed transaction read from an import file, with what the review shows beside it.
struct ImportRow {
  Transaction transaction;  // id 0, no lot picks, and no source (the result names it once)
  SharedText securityName;
  SharedText cusip;
  SharedText account;
  SharedText inFile;              // the action text as the file has it
  double splitSharesAdded = 0;    // a split given as shares added (or removed) rather than a ratio
  bool checked = true;            // only checked rows are imported
  bool costFromFile = false;      // a position whose cost basis the file states
  bool question = false;          // shown for the user to look into: never checked or committed
  std::string importNote;         // what is wrong with the row
  int line = 0;                   // 1-based row number in the file
};

// What a reader made of a whole file.
struct ImportResult {
  std::string source;             // names the reader in the review's status line
  std::string transactionSource;  // what each committed transaction records as its source
  bool holdsPositions = false;    // rows are opening positions of a holdings snapshot
  std::vector<ImportRow> rows;    // in file order
  std::vector<std::string> accounts;
  std::vector<std::string> messages;
  std::map<std::string, std::string> names;  // symbol -> security name

  int checkedCount() const;
  // Appends the account unless it is empty or already listed.
  void addAccount(const std::string& account);
};

// A split given as shares added counts as a split of ratio 1 when its fields are checked.
std::string validateImportRow(const ImportRow& row);

}  // namespace pv
