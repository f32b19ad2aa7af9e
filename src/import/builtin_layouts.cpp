/*
 * Holds the broker exports the CSV reader recognizes by their header wording, as a static table.
 * Each layout gives its name, whether it holds positions, the normalised headers that must all
 * appear in one row, and a map from normalised headers to column roles. Detection tries the
 * layouts in table order.
 */
#include "import/builtin_layouts.h"

namespace pv {

// Conversion compares a layout's name with these constants to turn on rules for that layout, so
// each of these entries takes its name from them.
const char* const kFidelityHistoryLayoutName = "Fidelity account history";
const char* const kVanguardTransactionsLayoutName = "Vanguard transactions";
const char* const kQuickenCsvLayoutName = "Quicken investment CSV";

const std::vector<BuiltInLayout>& builtInLayouts() {
  using R = ColumnRole;
  // Built on the first call and returned by reference afterwards. Several spellings may map to one
  // role, as Schwab's quantity and market value do. Fidelity maps commission to fees and "fees" to
  // fees2, and conversion sums the two.
  static const std::vector<BuiltInLayout> layouts = {
      {kFidelityHistoryLayoutName,
       false,
       {"rundate", "action", "symbol", "quantity"},
       {{"rundate", R::date}, {"account", R::account}, {"accountnumber", R::account}, {"action", R::action},
        {"symbol", R::symbol}, {"description", R::securityName}, {"securitydescription", R::securityName},
        {"quantity", R::shares}, {"price", R::price}, {"commission", R::fees}, {"fees", R::fees2},
        {"amount", R::amount}}},
      {"Fidelity positions",
       true,
       {"symbol", "quantity", "lastprice", "costbasistotal"},
       {{"accountnumber", R::account}, {"accountname", R::ignore}, {"symbol", R::symbol},
        {"description", R::securityName}, {"quantity", R::shares}, {"lastprice", R::price},
        {"costbasistotal", R::costBasis}, {"averagecostbasis", R::averageCost}, {"currentvalue", R::marketValue}}},
      {"Schwab transactions",
       false,
       {"date", "action", "symbol", "quantity", "feescomm", "amount"},
       {{"date", R::date}, {"action", R::action}, {"symbol", R::symbol}, {"description", R::securityName},
        {"quantity", R::shares}, {"price", R::price}, {"feescomm", R::fees}, {"amount", R::amount}}},
      {"Schwab positions",
       true,
       {"symbol", "description", "price", "costbasis"},
       {{"symbol", R::symbol}, {"description", R::securityName}, {"qtyquantity", R::shares},
        {"quantity", R::shares}, {"qty", R::shares}, {"price", R::price}, {"costbasis", R::costBasis},
        {"mktvalmarketvalue", R::marketValue}, {"marketvalue", R::marketValue}}},
      {kVanguardTransactionsLayoutName,
       false,
       {"tradedate", "transactiontype", "symbol", "shares", "netamount"},
       {{"accountnumber", R::account}, {"tradedate", R::date}, {"transactiontype", R::action},
        {"investmentname", R::securityName}, {"symbol", R::symbol}, {"shares", R::shares},
        {"shareprice", R::price}, {"commissionfees", R::fees}, {"commissionsandfees", R::fees},
        {"netamount", R::amount}}},
      {"Vanguard holdings",
       true,
       {"investmentname", "symbol", "shares", "shareprice", "totalvalue"},
       {{"accountnumber", R::account}, {"investmentname", R::securityName}, {"symbol", R::symbol},
        {"shares", R::shares}, {"shareprice", R::price}, {"totalvalue", R::marketValue}}},
      {"Robinhood activity",
       false,
       {"activitydate", "instrument", "transcode", "amount"},
       {{"activitydate", R::date}, {"instrument", R::symbol}, {"description", R::securityName},
        {"transcode", R::action}, {"quantity", R::shares}, {"price", R::price}, {"amount", R::amount}}},
      {kQuickenCsvLayoutName,
       false,
       {"action", "date", "account", "security", "optionalsymbol"},
       {{"action", R::action}, {"date", R::date}, {"account", R::account}, {"security", R::securityName},
        {"optionalsymbol", R::symbol}, {"shares", R::shares}, {"price", R::price}, {"amount", R::amount},
        {"commissionfee", R::fees}}},
  };
  return layouts;
}

}  // namespace pv
