/*
 * Gives CSV columns their roles and classifies rows. A header is normalised to lower-case letters
 * and digits, then looked up in ordered synonym lists, each of which yields a role and a priority.
 * Fixed labels for the column-role, date-order and file-content choosers are kept by code number.
 * Helpers also find a row's cell for a role and recognise comment, footer and total rows by the
 * text at the start of the first cell.
 */
#include "import/import_layout.h"

#include "import/builtin_layouts.h"
#include "model/text_utils.h"

#include <array>

namespace pv {
namespace {

// The priority is returned with the role in HeaderRole whenever a header matches this list.
struct SynonymList {
  ColumnRole role;
  int priority;
  std::vector<std::string_view> headers;
};

// Tried in order; the first list holding the normalised header decides.
const std::vector<SynonymList>& synonymLists() {
  using R = ColumnRole;
  // The lists are built once, on first use. For example, "Trade Date" normalises to "tradedate"
  // and gets date with priority 1, while "Settlement Date" gets date with priority 0.
  static const std::vector<SynonymList> lists = {
      {R::date, 1, {"date", "tradedate", "rundate", "transactiondate", "activitydate", "filledtime", "executiontime",
                    "tradedatetime", "datetime", "executiondate", "filldate"}},
      {R::date, 0, {"time", "timestamp", "settledate", "settlementdate", "processdate", "placedtime", "valuedate"}},
      {R::action, 1, {"action", "transactiontype", "activity", "activitytype", "transcode", "buysell", "side", "bs",
                      "transaction", "transactions", "event"}},
      {R::action, 0, {"type", "transactiondescription"}},
      {R::symbol, 2, {"symbol", "ticker", "optionalsymbol", "tickersymbol", "instrumentsymbol", "securitysymbol",
                      "stocksymbol", "symbolcusip"}},
      {R::symbol, 0, {"instrument", "code"}},
      {R::securityName, 1, {"description", "name", "security", "securityname", "investmentname",
                            "securitydescription", "company", "companyname", "fundname", "investment",
                            "yourinvestments", "product", "instrumentname", "assetname", "holding", "securitydesc"}},
      {R::shares, 1, {"quantity", "shares", "qty", "units", "qtyquantity", "noofshares", "numberofshares", "filled",
                      "filledqty", "quantityfilled", "transactionshares", "shareqty", "sharesquantity"}},
      {R::shares, 0, {"totalqty", "orderqty"}},
      {R::price, 2, {"avgprice", "averageprice", "fillprice", "tradeprice", "executionprice", "pricepaid",
                     "filledprice", "avgfillprice"}},
      {R::price, 1, {"price", "shareprice", "unitprice", "priceshare", "pricepershare", "buyprice", "lastprice",
                     "currentprice", "marketprice", "priceperunit", "closingprice"}},
      {R::fees, 1, {"commission", "fees", "fee", "feescomm", "commissionfee", "commissionfees", "commissionsandfees",
                    "commissions", "ibcommission", "commissionpaid", "totalfees", "transactionfees",
                    "feesandcommissions"}},
      {R::amount, 1, {"amount", "netamount", "total", "totalamount", "netproceeds", "dollaramount", "netcash",
                      "proceeds", "trademoney", "bookedamount"}},
      {R::amount, 0, {"value", "grossamount", "principalamount"}},
      {R::account, 1, {"account", "accountnumber", "accountname", "fundaccountnumber", "accountid"}},
      {R::cusip, 1, {"cusip", "isin"}},
      {R::costBasis, 1, {"costbasis", "costbasistotal", "totalcost", "cost", "totalcostbasis"}},
      {R::averageCost, 1, {"averagecost", "averagecostbasis", "costshare", "costpershare", "avgcost", "unitcost",
                           "averagecostpershare"}},
      {R::marketValue, 1, {"marketvalue", "currentvalue", "mktvalmarketvalue", "totalvalue", "mktvalue", "mktval"}},
  };
  return lists;
}

// Every row passes these tests, so they compare in place instead of upper-casing a copy.
bool firstCellStartsWith(const CsvRow& row, std::string_view upperPrefix) {
  // At most the prefix's length of the first cell is compared, and the comparison ignores case.
  return !row.empty() && equalsNoCase(row.front().substr(0, upperPrefix.size()), upperPrefix);
}

}  // namespace

const char* const kGenericLayoutName = "Generic";

// The labels are indexed by the ColumnRole codes 0 to 14, so their order must follow the enum.
std::string_view columnRoleLabel(ColumnRole role) {
  static constexpr std::array<std::string_view, kColumnRoleCount> kLabels = {
      "(ignore)", "Date", "Action", "Symbol", "Security name", "Shares", "Price", "Fees / commission",
      "Fees (2nd column)", "Amount", "Account", "CUSIP / ISIN", "Cost basis (total)", "Average cost / share",
      "Market value"};
  const auto index = static_cast<size_t>(role);
  // An out-of-range code shows as "(ignore)".
  return index < kLabels.size() ? kLabels[index] : kLabels[0];
}

std::string_view dateOrderLabel(DateOrder order) {
  static constexpr std::array<std::string_view, kDateOrderCount> kLabels = {"Month/Day/Year (US)", "Day/Month/Year",
                                                                            "Year/Month/Day"};
  const auto index = static_cast<size_t>(order);
  // An out-of-range order shows as the first label.
  return index < kLabels.size() ? kLabels[index] : kLabels[0];
}

std::string_view fileHasLabel(bool holdsPositions) {
  return holdsPositions ? "Positions (holdings snapshot)" : "Transactions (history)";
}

const std::vector<std::string>& layoutNames() {
  // The list is built once: the built-in layout names in their order, then "Generic" last.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const BuiltInLayout& layout : builtInLayouts()) list.emplace_back(layout.name);
    list.emplace_back(kGenericLayoutName);
    return list;
  }();
  return names;
}

std::string normalizeHeader(std::string_view header) {
  std::string out;
  out.reserve(header.size());
  // Bytes outside A-Z, a-z and 0-9 are dropped, non-ASCII bytes included, so "Price / Share"
  // becomes "priceshare".
  for (char c : header) {
    if (c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

HeaderRole headerRole(std::string_view header) {
  const std::string key = normalizeHeader(header);
  // A header with no letters or digits gets ignore with priority 0; a header that is readable but
  // unknown gets ignore with priority 1.
  if (key.empty()) return {};
  for (const SynonymList& list : synonymLists())
    for (std::string_view synonym : list.headers)
      if (synonym == key) return {list.role, list.priority};
  return {ColumnRole::ignore, 1};
}

std::string_view cellFor(const CsvRow& row, const ImportLayout& layout, ColumnRole role) {
  // Only the first column with the role counts. If the row is too short for that column, the
  // result is empty even when a later column has the same role.
  for (size_t i = 0; i < layout.columnRoles.size(); ++i) {
    if (layout.columnRoles[i] != role) continue;
    return i < row.size() ? row[i] : std::string_view();
  }
  return {};
}

bool hasRole(const ImportLayout& layout, ColumnRole role) {
  for (ColumnRole r : layout.columnRoles)
    if (r == role) return true;
  return false;
}

bool isCommentRow(const CsvRow& row) { return !row.empty() && equalsNoCase(row.front(), "COMMENT"); }

bool isFooterRow(const CsvRow& row) {
  static constexpr std::array<std::string_view, 9> kPrefixes = {
      "THE DATA AND INFORMATION", "BROKERAGE SERVICES", "DATE DOWNLOADED", "INFORMATION PROVIDED", "THIS IS NOT",
      "\"THE DATA", "ACCOUNT TOTAL", "TRANSACTIONS TOTAL", "TOTAL"};
  // A row whose first cell is empty is never a footer.
  if (row.empty() || row.front().empty()) return false;
  // Every data row is asked, so a prefix is compared only when its first letter matches.
  const char c = row.front().front();
  // Only the first character is upper-cased for this quick test. The prefix that starts with a
  // quote mark matches only a first cell that begins with that quote.
  const char first = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (std::string_view prefix : kPrefixes)
    if (prefix.front() == first && firstCellStartsWith(row, prefix)) return true;
  return false;
}

bool isTotalRow(const CsvRow& row) {
  // "TRANSACTIONS TOTAL" is a footer prefix but not a total row, so rows after it are not treated
  // as more data.
  return firstCellStartsWith(row, "ACCOUNT TOTAL") || firstCellStartsWith(row, "TOTAL");
}

}  // namespace pv
