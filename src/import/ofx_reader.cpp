/*
 * Converts an OFX/QFX investment download into import rows. run decodes the text, parses it into a
 * tree and reads the security list into an id map before anything looks ids up. It then finds
 * every INVSTMTRS statement, registers each statement's account, and turns each aggregate of its
 * transaction list into one row or none. When no rows come out, or transactions are skipped for
 * holdings only, each position of the statements' position lists becomes an opening position row
 * instead. All rows and messages collect in m_result, which run moves out.
 */
#include "import/ofx_reader.h"

#include "import/ofx_parser.h"
#include "model/text_decode.h"
#include "model/text_utils.h"

#include <cmath>
#include <map>

namespace pv {
namespace {

using T = TransactionType;

struct Security {
  std::string ticker;
  std::string name;
};

bool isZero(double x) { return std::fabs(x) < 1e-9; }
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
// A missing or unparseable value reads as 0, searched through the whole subtree.
double numberOf(const OfxNode& node, std::string_view key) { return parseNumber(node.deepValue(key)).value_or(0); }

// The node itself when named so, else its first descendant of that name.
const OfxNode* selfOrDescendant(const OfxNode& node, std::string_view name) {
  return node.name == name ? &node : node.findDescendant(name);
}

// The first direct child of that name, else the first such descendant of a child.
const OfxNode* childOrNested(const OfxNode& node, std::string_view name) {
  if (const OfxNode* direct = node.child(name)) return direct;
  for (const auto& c : node.children)
    if (const OfxNode* found = c->findDescendant(name)) return found;
  return nullptr;
}

// The search doesn't look inside a statement once one is found; it descends only into other nodes.
void collectStatements(const OfxNode& node, std::vector<const OfxNode*>& out) {
  for (const auto& c : node.children) {
    if (c->name == "INVSTMTRS") out.push_back(c.get());
    else collectStatements(*c, out);
  }
}

class OfxReader {
 public:
  explicit OfxReader(bool holdingsOnly) : m_holdingsOnly(holdingsOnly) {}
  ImportResult run(std::string_view bytes);

 private:
  void readSecurities(const OfxNode& root);
  void applySecurity(ImportRow& row, std::string_view id) const;
  void readTransaction(const OfxNode& a, const std::string& account);
  bool readBankTransaction(const OfxNode& a, ImportRow& row);
  void readHoldings(const std::vector<const OfxNode*>& statements);
  void finishRow(ImportRow& row, const std::string& id);

  bool m_holdingsOnly;
  ImportResult m_result;
  std::map<std::string, Security, std::less<>> m_securities;
};

void OfxReader::readSecurities(const OfxNode& root) {
  const OfxNode* list = nullptr;
  // The first SECLIST in any top-level subtree is used; later ones are ignored.
  for (const auto& c : root.children)
    if ((list = selfOrDescendant(*c, "SECLIST"))) break;
  if (!list) return;
  for (const auto& entry : list->children) {
    const OfxNode* info = entry->child("SECINFO");
    if (!info) continue;
    Security security{normalizeSymbol(info->value("TICKER")), std::string(info->value("SECNAME"))};
    const std::string id(info->deepValue("UNIQUEID"));
    // A ticker is given its name only when both are present. The id map takes the entry even
    // without a ticker, so such rows later get an empty symbol. A repeated id keeps its last
    // entry.
    if (!security.ticker.empty() && !security.name.empty()) m_result.names[security.ticker] = security.name;
    if (!id.empty()) m_securities[id] = std::move(security);
  }
}

void OfxReader::applySecurity(ImportRow& row, std::string_view id) const {
  // The id is stored as the CUSIP even when the security list doesn't know it.
  row.cusip = id;
  const auto known = m_securities.find(id);
  if (known == m_securities.end()) return;
  row.transaction.symbol = known->second.ticker;
  row.securityName = known->second.name;
}

bool OfxReader::readBankTransaction(const OfxNode& a, ImportRow& row) {
  const OfxNode* st = childOrNested(a, "STMTTRN");
  if (!st) return false;
  Transaction& t = row.transaction;
  t.date = parseDate(st->value("DTPOSTED"));
  t.note = std::string(st->value("NAME"));
  const std::string_view memo = st->value("MEMO");
  if (!memo.empty()) t.note += (t.note.empty() ? "" : " - ") + std::string(memo);
  const double amt = parseNumber(st->value("TRNAMT")).value_or(0);
  // A zero amount drops the row. The sign chooses deposit or withdrawal, and the amount is stored
  // positive.
  if (isZero(amt)) return false;
  t.symbol.clear();
  t.amount = std::fabs(amt);
  const std::string type = upperAscii(st->value("TRNTYPE"));
  if (type == "INT" || type == "DIV") t.type = T::interest;
  else if (type == "FEE" || type == "SRVCHG") t.type = T::fee;
  else t.type = amt < 0 ? T::withdrawal : T::deposit;
  row.inFile = "Cash: " + type;
  return true;
}

void OfxReader::readTransaction(const OfxNode& a, const std::string& account) {
  ImportRow row;
  Transaction& t = row.transaction;
  row.account = account;
  row.inFile = a.name;
  if (const OfxNode* tran = childOrNested(a, "INVTRAN")) {
    t.date = parseDate(tran->value("DTTRADE"));
    t.note = std::string(tran->value("MEMO"));
  }
  // The security id is taken from anywhere in the aggregate, so nested security references are
  // found.
  const std::string id(a.deepValue("UNIQUEID"));
  applySecurity(row, id);
  const double units = numberOf(a, "UNITS");
  double price = numberOf(a, "UNITPRICE");
  const double fees = std::fabs(numberOf(a, "FEES")) + std::fabs(numberOf(a, "COMMISSION")) +
                      std::fabs(numberOf(a, "LOAD")) + std::fabs(numberOf(a, "TAXES"));
  const double total = numberOf(a, "TOTAL");
  const double absTotal = std::fabs(total);
  const double value = std::fabs(price * units);
  // Bonds are priced in percent of par.
  if (absTotal > 0 && value > 50 * absTotal && 0.05 * absTotal + fees + 1 >= std::fabs(value / 100 - absTotal))
    price /= 100;
  const std::string& n = a.name;
  if (startsWith(n, "BUY") || startsWith(n, "SELL")) {
    const bool buy = startsWith(n, "BUY");
    if (buy) t.type = upperAscii(a.deepValue("BUYTYPE")) == "BUYTOCOVER" ? T::buytocover : T::buy;
    else t.type = upperAscii(a.deepValue("SELLTYPE")) == "SELLSHORT" ? T::shortsell : T::sell;
    t.shares = std::fabs(units);
    t.price = std::fabs(price);
    t.fees = fees;
  } else if (n == "INCOME") {
    const std::string kind = upperAscii(a.deepValue("INCOMETYPE"));
    // Capital gain income becomes a distribution; only the short-term kind is marked as such.
    // Income of any unrecognised kind becomes a dividend.
    if (kind == "CGLONG" || kind == "CGSHORT") t.type = T::distribution;
    else if (kind == "INTEREST") t.type = T::interest;
    else t.type = T::dividend;
    if (kind == "CGSHORT") t.dist = DistributionKind::cgshort;
    t.amount = absTotal;
    // Negative income stays in the list for review, but unchecked.
    if (total < 0) {
      row.checked = false;
      row.importNote = "Negative income (adjustment): not imported";
    }
  } else if (n == "REINVEST") {
    t.type = T::reinvest;
    t.shares = std::fabs(units);
    t.price = std::fabs(price);
    t.fees = fees;
    // Without a total, the amount is shares times price.
    t.amount = isZero(absTotal) ? t.price * t.shares : absTotal;
  } else if (n == "SPLIT") {
    t.type = T::split;
    const double num = numberOf(a, "NUMERATOR"), den = numberOf(a, "DENOMINATOR");
    const double newUnits = numberOf(a, "NEWUNITS"), oldUnits = numberOf(a, "OLDUNITS");
    // The ratio from NUMERATOR/DENOMINATOR comes first (2 and 1 give 2), else NEWUNITS/OLDUNITS;
    // with neither, the ratio is left unset.
    if (num > 0 && den > 0) t.ratio = num / den;
    else if (newUnits > 0 && oldUnits > 0) t.ratio = newUnits / oldUnits;
  } else if (n == "TRANSFER") {
    // A transfer of zero units gives no row at all.
    if (isZero(units)) return;
    const bool out = upperAscii(a.deepValue("TNFERACTION")) == "OUT" || units < 0;
    t.shares = std::fabs(units);
    if (out) {
      t.type = T::sharesout;
    } else {
      t.type = T::sharesin;
      const double average = numberOf(a, "AVGCOSTBASIS");
      // Shares coming in are costed at the average cost basis when given, else at the file's
      // price.
      t.amount = t.shares * (average > 0 ? average : std::fabs(price));
      t.basisDate = parseDate(a.deepValue("DTPURCHASE"));
    }
  } else if (n == "RETOFCAP") {
    t.type = T::distribution;
    t.dist = DistributionKind::roc;
    t.amount = absTotal;
  } else if (n == "INVEXPENSE" || n == "MARGININTEREST") {
    t.type = T::fee;
    t.amount = absTotal;
  } else if (n == "INVBANKTRAN") {
    if (!readBankTransaction(a, row)) return;
  } else {
    // An aggregate of an unknown kind is kept unchecked, with its name in the note.
    row.checked = false;
    row.importNote = "Not supported: " + n;
  }
  finishRow(row, id);
}

void OfxReader::finishRow(ImportRow& row, const std::string& id) {
  Transaction& t = row.transaction;
  // A row without a date is dropped, not shown.
  if (t.date == 0) return;
  // The symbol is kept only for security types, interest and fees.
  if (!isSecurityType(t.type) && t.type != T::interest && t.type != T::fee) t.symbol.clear();
  if (row.checked && isSecurityType(t.type) && t.symbol.empty()) {
    row.checked = false;
    row.importNote = row.securityName.empty() ? "Unknown security " + id : "No symbol: type one in the Symbol column";
  }
  // Validation runs only on rows still checked, so an earlier note is never overwritten.
  if (row.checked) {
    std::string problem = validateImportRow(row);
    if (!problem.empty()) {
      row.checked = false;
      row.importNote = std::move(problem);
    }
  }
  m_result.rows.push_back(std::move(row));
}

void OfxReader::readHoldings(const std::vector<const OfxNode*>& statements) {
  for (const OfxNode* statement : statements) {
    const OfxNode* positions = statement->child("INVPOSLIST");
    if (!positions) continue;
    const std::string account(statement->deepValue("ACCTID"));
    DayNumber date = parseDate(statement->deepValue("DTASOF"));
    // A statement with no readable as-of date is dated today.
    if (date == 0) date = todayDate();
    for (const auto& p : positions->children) {
      ImportRow row;
      Transaction& t = row.transaction;
      t.type = T::sharesin;
      t.date = date;
          row.account = account;
      row.inFile = p->name;
      applySecurity(row, p->deepValue("UNIQUEID"));
      const double units = numberOf(*p, "UNITS");
      t.shares = std::fabs(units);
      t.price = std::fabs(numberOf(*p, "UNITPRICE"));
      const double marketValue = std::fabs(numberOf(*p, "MKTVAL"));
      t.amount = marketValue > 0 ? marketValue : t.price * t.shares;
      // The price is recomputed from the amount so that the two agree: 100 shares with MKTVAL 5025
      // and UNITPRICE 50 get a price of 50.25.
      if (t.shares > 0) t.price = t.amount / t.shares;
      t.note = "Opening position";
      if (units < 0 || upperAscii(p->deepValue("POSTYPE")) == "SHORT") {
        t.type = T::shortsell;
        t.amount = 0;
        t.note = "Opening short position";
      }
      row.importNote = "No cost basis in OFX positions: the file's price was used";
      // Zero-share positions are skipped only after the row is filled, so none of that work is
      // kept.
      if (t.shares <= 0) continue;
      if (t.symbol.empty()) {
        row.checked = false;
        row.importNote = "No symbol: type one in the Symbol column";
      }
      m_result.rows.push_back(std::move(row));
    }
  }
  // The snapshot flag and message are set only when at least one position row came out.
  if (!m_result.rows.empty()) {
    m_result.holdsPositions = true;
    m_result.messages.emplace_back(
        "The file has positions but no transactions: they are imported as opening positions without cost basis.");
  }
}

ImportResult OfxReader::run(std::string_view bytes) {
  m_result.source = "OFX / QFX";
  m_result.transactionSource = "OFX";
  const std::string text = decodeTextFile(bytes);
  // The literal test is tried first; the upper-cased copy also catches lower-case tags and tags
  // with attributes.
  if (text.find("<OFX>") == std::string::npos && upperAscii(text).find("<OFX") == std::string::npos) {
    m_result.messages.emplace_back("This is not an OFX / QFX file.");
    return std::move(m_result);
  }
  // The parse starts at the first '<', which the check above guarantees, skipping any plain-text
  // header lines.
  const auto root = parseOfx(std::string_view(text).substr(text.find('<')));
  readSecurities(*root);
  std::vector<const OfxNode*> statements;
  collectStatements(*root, statements);
  if (statements.empty()) {
    m_result.messages.emplace_back(
        "The file has no investment statement (INVSTMTRS). Bank and credit card OFX files can't be imported.");
    return std::move(m_result);
  }
  for (const OfxNode* statement : statements) {
    const std::string account(statement->deepValue("ACCTID"));
    // Accounts are registered for every statement, in holdings-only mode too.
    m_result.addAccount(account);
    if (const OfxNode* list = statement->child("INVTRANLIST"); list && !m_holdingsOnly)
      for (const auto& a : list->children) readTransaction(*a, account);
  }
  // Positions are read only when the transactions produced no rows, so a file with both gives
  // transactions.
  if (m_result.rows.empty()) readHoldings(statements);
  if (m_result.rows.empty()) m_result.messages.emplace_back("No investment transactions or positions were found.");
  return std::move(m_result);
}

}  // namespace

ImportResult convertOfx(std::string_view bytes) { return OfxReader(false).run(bytes); }

// Transactions are skipped, so the positions are always the ones read.
ImportResult convertOfxHoldings(std::string_view bytes) { return OfxReader(true).run(bytes); }

}  // namespace pv
