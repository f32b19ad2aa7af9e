/*
 * Reads Quicken QIF text one line at a time. A line starting with '!' switches the current
 * section, '^' ends a record, and any other line adds one field under its first letter. Security
 * records fill a name-to-symbol map, account records set the account name, and investment records
 * are set aside with that account. Investment records are converted only after the whole text is
 * read, so a security list that comes after the transactions can still supply their symbols. Each
 * conversion classifies the action, derives missing prices and amounts, and validates the row;
 * transfer actions also add a cash-side row.
 */
#include "import/qif_reader.h"

#include "import/action_classifier.h"
#include "import/cash_side_row.h"
#include "import/import_date.h"
#include "model/text_utils.h"

#include <cmath>
#include <map>

namespace pv {
namespace {

using T = TransactionType;

// `ignored` covers every header not named in `header`. Option and Clear headers leave the section
// as it was.
enum class Section { none, investment, security, account, ignored };

// One record's fields, keyed by field letter. Because `emplace` never overwrites, a letter
// repeated within a record keeps its first value. `line` is the file line of the record's first
// field.
struct QifRecord {
  std::map<char, std::string> fields;
  int line = 0;
  std::string account;

  std::string_view field(char letter) const {
    const auto it = fields.find(letter);
    return it == fields.end() ? std::string_view() : std::string_view(it->second);
  }
  bool has(char letter) const { return fields.count(letter) > 0; }
};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A missing or unparseable number counts as 0.
double numberOr0(std::string_view text) { return parseNumber(text).value_or(0); }

// Y fields that already hold a ticker: short, no spaces, no lower-case letters.
std::string tickerFromName(std::string_view name) {
  if (name.find(' ') != std::string_view::npos) return {};
  for (char c : name)
    if (c >= 'a' && c <= 'z') return {};
  std::string symbol = normalizeSymbol(name);
  // Examples: "VTI" passes as a symbol, while "Vanguard Total" is refused for its space. The
  // six-character limit is checked after normalizing.
  return symbol.size() <= 6 ? symbol : std::string();
}

class QifReader {
 public:
  explicit QifReader(DateOrder order) : m_order(order) {}
  ImportResult run(std::string_view text);

 private:
  void header(std::string_view line);
  void closeRecord();
  void convert(const QifRecord& record);

  DateOrder m_order;
  ImportResult m_result;
  Section m_section = Section::none;
  std::string m_account;
  QifRecord m_record;
  std::vector<QifRecord> m_investments;
  std::map<std::string, std::string> m_symbolsByName;
};

// Any header discards a record still open without its '^'. An Account header clears the account
// name, so the block stays unnamed until its N field is read.
void QifReader::header(std::string_view line) {
  const std::string lower = lowerAscii(trimView(line));
  if (startsWith(lower, "!type:invst")) {
    m_section = Section::investment;
  } else if (startsWith(lower, "!type:security")) {
    m_section = Section::security;
  } else if (startsWith(lower, "!account")) {
    m_section = Section::account;
    m_account.clear();
  } else if (!startsWith(lower, "!option") && !startsWith(lower, "!clear")) {
    m_section = Section::ignored;
  }
  m_record = QifRecord();
}

// An empty record, such as a second '^' in a row, adds nothing. Investment records take the
// account name current when they close. A security needs both N and S, and a later record with the
// same name replaces the symbol.
void QifReader::closeRecord() {
  if (!m_record.fields.empty()) {
    switch (m_section) {
      case Section::investment:
        m_record.account = m_account;
        m_investments.push_back(std::move(m_record));
        break;
      case Section::security:
        if (m_record.has('N') && m_record.has('S')) {
          const std::string symbol = normalizeSymbol(m_record.field('S'));
          const std::string name(m_record.field('N'));
          if (!symbol.empty()) {
            m_symbolsByName[name] = symbol;
            m_result.names[symbol] = name;
          }
        }
        break;
      case Section::account:
        if (m_record.has('N')) m_account = std::string(m_record.field('N'));
        break;
      case Section::none:
      case Section::ignored:
        break;
    }
  }
  m_record = QifRecord();
}

// Builds one review row from an investment record. A record whose date does not parse (date 0) is
// dropped without a row or a message.
void QifReader::convert(const QifRecord& record) {
  ImportRow row;
  Transaction& t = row.transaction;
  row.line = record.line;
  row.account = record.account;
  row.inFile = record.field('N');
  row.securityName = record.field('Y');
  t.note = std::string(record.field('M'));
  t.date = parseImportDate(record.field('D'), m_order);
  if (t.date == 0) return;
  const double q = numberOr0(record.field('Q'));
  const double price = numberOr0(record.field('I'));
  // The total comes from T; U is read only when T is missing or does not parse.
  std::optional<double> total = parseNumber(record.field('T'));
  if (!total) total = parseNumber(record.field('U'));
  const double amt = total.value_or(0);
  const double commission = numberOr0(record.field('O'));

  const ActionClass cls = classifyAction(row.inFile, q, amt);
  // An unrecognized action is kept as a buy but left unchecked, so it is not imported unless the
  // user checks it.
  t.type = cls.recognized ? cls.type : T::buy;
  t.dist = cls.dist;
  if (!cls.recognized) {
    row.checked = false;
    row.importNote = "Unknown action";
  }
  t.fees = std::fabs(commission);
  t.shares = std::fabs(q);
  t.price = std::fabs(price);
  // Totals smaller than 1e-9 count as absent.
  const bool amountGiven = std::fabs(amt) >= 1e-9;
  switch (t.type) {
    case T::buy:
    case T::buytocover:
    case T::sell:
    case T::shortsell:
      // Price comes from the total when none is given. Example: a buy of 10 shares totalling 1005
      // with commission 5 gives (1005-5)/10 = 100, and a sell totalling 995 gives (995+5)/10 =
      // 100.
      if (t.price <= 0 && t.shares > 0 && amountGiven) {
        const bool paying = t.type == T::buy || t.type == T::buytocover;
        t.price = (paying ? std::fabs(amt) - t.fees : std::fabs(amt) + t.fees) / t.shares;
      }
      break;
    case T::reinvest:
      // Without a total, the amount is price times shares, and a missing price is then worked back
      // from the amount.
      t.amount = amountGiven ? std::fabs(amt) : t.price * t.shares;
      if (t.price <= 0 && t.shares > 0) t.price = t.amount / t.shares;
      break;
    case T::split:
      // Quicken writes the new-for-old ratio times ten: 20 is a 2-for-1 split.
      t.ratio = std::fabs(q) / 10;
      // Q held the ratio here, not a share count.
      t.shares = 0;
      if (t.ratio <= 0) {
        row.checked = false;
        row.importNote = "Split without a ratio";
      }
      break;
    case T::sharesin:
      t.amount = amountGiven ? std::fabs(amt) : t.price * t.shares;
      break;
    default:
      // Cash actions keep the absolute total, whatever its sign in the file.
      t.amount = std::fabs(amt);
      break;
  }
  // The symbol is taken from the security list by exact name, or else from the name itself when it
  // already looks like a ticker.
  if (!row.securityName.empty()) {
    const auto known = m_symbolsByName.find(row.securityName);
    t.symbol = known != m_symbolsByName.end() ? known->second : tickerFromName(row.securityName);
  }
  // Cash moves never carry a symbol, even when a Y field names one.
  if (t.type == T::deposit || t.type == T::withdrawal) t.symbol.clear();
  if (isSecurityType(t.type) && t.symbol.empty()) {
    row.checked = false;
    // An earlier note, such as "Unknown action", is kept in place of this one.
    if (row.importNote.empty())
      row.importNote = row.securityName.empty() ? "No security" : "No symbol: type one in the Symbol column";
  }
  // Only rows still checked are validated, so their first problem becomes the note.
  if (row.checked) {
    std::string problem = validateImportRow(row);
    if (!problem.empty()) {
      row.checked = false;
      row.importNote = std::move(problem);
    }
  }
  // Every row with a valid date registers its account, including rows left unchecked.
  m_result.addAccount(row.account);
  std::optional<ImportRow> cash;
  // For transfer actions, the $ field gives the cash moved, with the total as fallback. The
  // cash-side row is pushed right after its row.
  if (isQuickenTransferAction(row.inFile)) {
    const std::optional<double> moved = parseNumber(record.field('$'));
    cash = makeCashSideRow(row, moved.value_or(amt));
  }
  m_result.rows.push_back(std::move(row));
  if (cash) m_result.rows.push_back(std::move(*cash));
}

// Runs the reading pass and then the conversion, and returns the result. A record still open at
// the end of the text, with no '^' after it, is never added.
ImportResult QifReader::run(std::string_view text) {
  m_result.source = "Quicken QIF";
  m_result.transactionSource = "QIF";
  int number = 0;
  size_t start = 0;
  // The `<=` lets a last line without a newline be read. When the text ends in '\n', the final
  // pass gets an empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // Handles CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimView(line).empty()) continue;
    if (line.front() == '!') {
      header(line);
      continue;
    }
    const char letter = line.front();
    // A line indented with blanks has no field letter.
    if (letter == ' ' || letter == '\t') continue;
    if (letter == '^') {
      closeRecord();
      continue;
    }
    // The line number of a record's first field is recorded for the review row.
    if (m_record.fields.empty()) m_record.line = number;
    m_record.fields.emplace(letter, trimText(line.substr(1)));
  }
  for (const QifRecord& record : m_investments) convert(record);
  // Without rows, the message tells apart a file with no investment section from one whose records
  // all failed.
  if (m_result.rows.empty()) {
    m_result.messages.emplace_back(m_investments.empty() ? "The file has no investment (!Type:Invst) transactions."
                                                         : "No usable transactions were found.");
  }
  return std::move(m_result);
}

}  // namespace

ImportResult convertQif(std::string_view text, DateOrder order) { return QifReader(order).run(text); }

}  // namespace pv
