/*
 * Reads a broker holdings file through the import converters and folds the accepted rows into one
 * holding per symbol, summing shares and cost. Rows without a symbol, or that the import left
 * unchecked, are counted and reported as messages instead. QIF files, files of transactions and
 * files with no positions are refused with a reason.
 */
#include "import/broker_positions.h"

#include "import/import_file.h"
#include "import/ofx_reader.h"

#include <map>

namespace pv {

Status readBrokerPositions(const std::filesystem::path& path, BrokerPositions& out) {
  // Cleared first, so nothing from an earlier read is left in out, even on failure.
  out = {};
  const ImportKind kind = importKindForPath(path);
  if (kind == ImportKind::qif)
    return Status::failure(StatusKind::badInput, "A QIF file holds transactions, not positions. Choose the broker's "
                                                 "positions (holdings) file as CSV, OFX or QFX.");
  ImportFile file;
  if (Status opened = openImportFile(path, kind, file); !opened.ok()) return opened;
  const ImportResult result = kind == ImportKind::ofx ? convertOfxHoldings(file.text) : convertImport(file);
  if (!result.holdsPositions)
    return Status::failure(StatusKind::badInput,
                           result.rows.empty() ? "The file lists no positions."
                                               : "The file lists transactions, not positions. Choose the broker's "
                                                 "positions (holdings) file.");
  std::map<std::string, size_t> indexOf;
  int withoutSymbol = 0, leftOut = 0;
  for (const ImportRow& row : result.rows) {
    const Transaction& t = row.transaction;
    if (t.symbol.empty()) {
      ++withoutSymbol;
      continue;
    }
    if (!row.checked) {
      ++leftOut;
      continue;
    }
    // The first accepted row's date becomes the as-of date.
    if (out.asOf == 0) out.asOf = t.date;
    const bool isShort = t.type == TransactionType::shortsell;
    // try_emplace keeps the first index, so a symbol that repeats (for example across accounts)
    // sums into one holding at its first place.
    const auto [it, added] = indexOf.try_emplace(t.symbol, out.holdings.size());
    if (added) out.holdings.push_back(BrokerHolding{t.symbol, 0, 0, true});
    BrokerHolding& h = out.holdings[it->second];
    // Short rows subtract shares and add no cost. A long 100 and a short 30 of one symbol net to
    // 70 shares.
    h.shares += isShort ? -t.shares : t.shares;
    h.cost += isShort ? 0 : t.amount;
    // Stays true only while every row of the symbol took its cost from the file.
    h.costKnown = h.costKnown && row.costFromFile;
  }
  if (withoutSymbol > 0)
    out.messages.push_back(std::to_string(withoutSymbol) + " position(s) without a symbol were left out.");
  if (leftOut > 0) out.messages.push_back(std::to_string(leftOut) + " position(s) the import would not take (options, damaged rows) were left out.");
  // Fails only when nothing was left out either; otherwise an empty result comes back with the
  // messages explaining why.
  if (out.holdings.empty() && withoutSymbol + leftOut == 0)
    return Status::failure(StatusKind::badInput, "The file lists no positions.");
  return Status::success();
}

}  // namespace pv
