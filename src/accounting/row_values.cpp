/*
 * Builds the values shared by list rows. Alert flags are gathered into a per-symbol map from the
 * store's enabled alerts, and applyAlertFlags looks each row up in that map. applyQuote copies a
 * quote onto a row. sumHoldings and deriveTotalPercents roll holding rows up into a total or
 * header row and derive its percents from the sums. groupByCategory moves the rows into category
 * groups, each led by a header row that is filled from its members: summed for portfolio rows,
 * averaged for watch rows.
 */
#include "accounting/row_values.h"

#include "model/datastore.h"
#include "model/quote.h"

namespace pv {

// A symbol with several enabled alerts gets one entry, and fired turns true as soon as any of them
// is not armed. Disabled alerts create no entry, so a symbol whose alerts are all disabled is
// absent from the map.
std::map<std::string, AlertFlags> alertFlagsBySymbol(const DataStore& store) {
  std::map<std::string, AlertFlags> flags;
  for (const Alert& alert : store.alerts()) {
    if (!alert.enabled) continue;
    AlertFlags& f = flags[alert.symbol];
    f.any = true;
    f.fired = f.fired || !alert.armed;
  }
  return flags;
}

std::string storedName(const DataStore& store, const std::string& symbol) {
  // This is a plain lookup that inserts nothing; an unknown symbol yields an empty string.
  const auto it = store.names().find(symbol);
  return it == store.names().end() ? std::string() : it->second;
}

void applyQuote(ListRow& row, const Quote* quote) {
  if (!quote) return;
  row.hasQuote = true;
  row.fromCache = quote->fromCache;
  row.last = quote->last;
  row.change = quote->change;
  row.dayPct = quote->changePercent;
  row.open = quote->open;
  row.high = quote->high;
  row.low = quote->low;
  row.volume = quote->volume;
  row.hasOpen = quote->hasOpen;
  row.hasHigh = quote->hasHigh;
  row.hasLow = quote->hasLow;
  row.hasVolume = quote->hasVolume;
  // Previous close is derived, not read: a last price of 10.50 with a change of 0.50 gives 10.00.
  row.prevClose = quote->last - quote->change;
  row.quoteTime = quote->time;
}

void applyAlertFlags(ListRow& row, const std::map<std::string, AlertFlags>& flags) {
  const auto it = flags.find(row.symbol);
  // A row whose symbol has no entry keeps whatever alert flags it already had.
  if (it == flags.end()) return;
  row.hasAlert = it->second.any;
  row.alertFired = it->second.fired;
}

void sumHoldings(ListRow& total, std::span<const ListRow> rows) {
  // Only holding rows count, so header rows mixed into the span are not added twice. Values are
  // added onto what total already holds. Basis is summed only for quoted rows, while absBasis,
  // which the percents divide by, includes every holding.
  for (const ListRow& row : rows) {
    if (row.kind != RowKind::holding) continue;
    total.value += row.value;
    total.gain += row.gain;
    total.dayGain += row.dayGain;
    total.realized += row.realized;
    total.income += row.income;
    total.weight += row.weight;
    total.absBasis += row.absBasis;
    total.prevValue += row.prevValue;
    if (row.hasQuote) {
      total.basis += row.basis;
      total.hasQuote = true;
    }
  }
  deriveTotalPercents(total);
}

void deriveTotalPercents(ListRow& total) {
  // With gain 50, realized 20, income 10 and absBasis 400, the total return is 80, the total
  // return percent is 20 and the gain percent is 12.5. A base at or near zero gives 0 percent
  // instead of a division.
  total.totalReturn = total.gain + total.realized + total.income;
  const bool hasBase = total.absBasis > 1e-9;
  total.totalReturnPct = hasBase ? total.totalReturn / total.absBasis * 100 : 0.0;
  total.gainPct = hasBase ? total.gain / total.absBasis * 100 : 0.0;
  total.dayPct = total.prevValue > 1e-9 ? total.dayGain / total.prevValue * 100 : 0.0;
}

bool anyCategory(const std::vector<ListRow>& rows) {
  for (const ListRow& row : rows)
    if (!row.category.empty()) return true;
  return false;
}

namespace {

constexpr const char* kOthers = "Others";

// Header of watch rows: the mean day percent of quoted members and the mean watch percent of
// members with watch data.
void averageWatchMembers(ListRow& header, std::span<const ListRow> members) {
  // Each mean uses its own count, so an unquoted member does not pull the day mean toward zero:
  // quoted day percents of 2 and -1 give 0.5.
  double daySum = 0, watchSum = 0;
  int quoted = 0, watched = 0;
  for (const ListRow& row : members) {
    if (row.hasQuote) {
      daySum += row.dayPct;
      ++quoted;
    }
    if (row.hasWatch) {
      watchSum += row.watchPct;
      ++watched;
    }
  }
  header.hasQuote = quoted > 0;
  header.dayPct = quoted > 0 ? daySum / quoted : 0.0;
  header.hasWatch = watched > 0;
  header.watchPct = watched > 0 ? watchSum / watched : 0.0;
}

}  // namespace

std::vector<ListRow> groupByCategory(std::vector<ListRow> rows, bool portfolioRows) {
  // Group names sort byte-wise in the map; "Others" is held apart so that it comes last.
  std::map<std::string, std::vector<size_t>> groups;
  std::vector<size_t> others;
  // Rows are grouped by index so that each row is moved only once, straight into its final place.
  // An empty category and the literal "Others" both land in the Others group.
  for (size_t i = 0; i < rows.size(); ++i) {
    ListRow& row = rows[i];
    // Every member is indented one level below the header it will sit under.
    ++row.level;
    if (row.category.empty() || row.category == kOthers)
      others.push_back(i);
    else
      groups[row.category].push_back(i);
  }
  std::vector<ListRow> grouped;
  // Capacity covers every row, plus one header for each named group and one for Others.
  grouped.reserve(rows.size() + groups.size() + 1);
  const auto emit = [&](const std::string& name, const std::vector<size_t>& indices) {
    // The header slot is pushed before its members are moved in. The span and the header reference
    // are taken only after those pushes, so they point into the final storage.
    const size_t headerAt = grouped.size();
    grouped.emplace_back();
    for (const size_t i : indices) grouped.push_back(std::move(rows[i]));
    const std::span<const ListRow> members(grouped.data() + headerAt + 1, indices.size());
    ListRow& header = grouped[headerAt];
    header.kind = RowKind::header;
    header.symbol = header.name = header.category = name;
    if (portfolioRows) {
      header.isPosition = true;
      sumHoldings(header, members);
    } else {
      averageWatchMembers(header, members);
    }
  };
  for (const auto& [name, indices] : groups) emit(name, indices);
  // Others is emitted after every named group, and only when it has members.
  if (!others.empty()) emit(kOthers, others);
  return grouped;
}

}  // namespace pv
