/*
 * Turns position results and list rows into JSON. Results are streamed through JsonTextWriter.
 * writeResult emits the positions, realized pieces, cash totals and warnings, using writePosition,
 * writeLot and writeRealized over small key-and-value helpers, with dates written as formatted
 * text. portfolioResultJson collects the same streamed output into a string. A list row instead
 * becomes an nlohmann::json object built in one expression.
 */
#include "accounting/result_json.h"

#include "accounting/list_row.h"
#include "accounting/position_engine.h"
#include "model/json_text_writer.h"

#include <sstream>

namespace pv {
namespace {

using nlohmann::json;

// Every date goes out through formatDate, including 0 where a date is unset, such as a position
// with no firstDate.
void writeDate(JsonTextWriter& w, const char* key, DayNumber date) {
  w.key(key);
  w.value(formatDate(date));
}

void writeNumber(JsonTextWriter& w, const char* key, double value) {
  w.key(key);
  w.value(value);
}

void writeId(JsonTextWriter& w, const char* key, std::int64_t value) {
  w.key(key);
  w.value(value);
}

void writeLot(JsonTextWriter& w, const Lot& lot) {
  w.beginObject();
  writeId(w, "txnId", lot.txnId);
  writeId(w, "portfolioId", lot.portfolioId);
  writeDate(w, "date", lot.date);
  writeNumber(w, "shares", lot.shares);
  writeNumber(w, "cost", lot.cost);
  w.endObject();
}

void writePosition(JsonTextWriter& w, const Position& p) {
  w.beginObject();
  w.key("symbol");
  w.value(p.symbol);
  writeNumber(w, "shares", p.shares);
  writeNumber(w, "lotCost", p.lotCost);
  writeNumber(w, "avgBasis", p.avgBasis);
  writeNumber(w, "shortProceeds", p.shortProceeds);
  writeNumber(w, "realizedLots", p.realizedLots);
  writeNumber(w, "realizedAvg", p.realizedAvg);
  writeNumber(w, "income", p.income);
  writeNumber(w, "fees", p.fees);
  writeDate(w, "firstDate", p.firstDate);
  w.key("lots");
  w.beginArray();
  for (const Lot& lot : p.lots) writeLot(w, lot);
  w.endArray();
  w.endObject();
}

void writeRealized(JsonTextWriter& w, const RealizedLot& r) {
  w.beginObject();
  w.key("symbol");
  w.value(r.symbol);
  writeId(w, "portfolioId", r.portfolioId);
  writeId(w, "closeTxnId", r.closeTxnId);
  writeDate(w, "openDate", r.openDate);
  writeDate(w, "closeDate", r.closeDate);
  writeNumber(w, "shares", r.shares);
  writeNumber(w, "cost", r.cost);
  writeNumber(w, "proceeds", r.proceeds);
  w.key("isShort");
  w.value(r.isShort);
  w.key("longTerm");
  // longTerm is not a stored field. It is derived at write time by isLongTerm from the piece.
  w.value(isLongTerm(r));
  w.endObject();
}

// One position or realized piece per line.
void writeResult(JsonTextWriter& w, const PortfolioResult& result) {
  w.setLineDepth(2);
  w.beginObject();
  w.key("positions");
  w.beginArray();
  for (const auto& entry : result.positions) writePosition(w, entry.second);
  w.endArray();
  w.key("realized");
  w.beginArray();
  // Realized pieces keep their order in the result, which for one portfolio is replay order and
  // for a group is merge order.
  for (const RealizedLot& r : result.realized) writeRealized(w, r);
  w.endArray();
  writeNumber(w, "cash", result.cash);
  writeNumber(w, "interest", result.interest);
  writeNumber(w, "netDeposits", result.netDeposits);
  w.key("warnings");
  w.beginArray();
  // Warnings are written as plain strings, in result order.
  for (const std::string& warning : result.warnings) w.value(warning);
  w.endArray();
  w.endObject();
}

}  // namespace

std::string portfolioResultJson(const PortfolioResult& result) {
  std::ostringstream out;
  writePortfolioResultJson(result, out);
  // Calling str() on an rvalue stream moves its buffer out under C++20, rather than copying it.
  return std::move(out).str();
}

// Written straight to text: a result of a million transactions would otherwise first become a
// document tree of several million small objects.
void writePortfolioResultJson(const PortfolioResult& result, std::ostream& out) {
  std::string buffer;
  // The sink forwards each piece of text the writer hands it straight to out.
  JsonTextWriter w(buffer, [&out](std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); });
  writeResult(w, result);
  // Whatever is still in buffer when writeResult returns is written last, after the text already
  // passed to the sink.
  out << buffer;
}

nlohmann::json listRowJson(const ListRow& row) {
  // kind goes out as the enum's integer value and both dates as formatted text. Each key is the
  // field's own name.
  return {{"kind", static_cast<int>(row.kind)},
          {"level", row.level},
          {"symbol", row.symbol},
          {"name", row.name},
          {"category", row.category},
          {"note", row.note},
          {"hasQuote", row.hasQuote},
          {"isClosed", row.isClosed},
          {"isShort", row.isShort},
          {"isPosition", row.isPosition},
          {"fromCache", row.fromCache},
          {"hasAlert", row.hasAlert},
          {"alertFired", row.alertFired},
          {"lotTxnId", row.lotTxnId},
          {"lotPortfolioId", row.lotPortfolioId},
          {"date", formatDate(row.date)},
          {"last", row.last},
          {"change", row.change},
          {"dayPct", row.dayPct},
          {"open", row.open},
          {"high", row.high},
          {"low", row.low},
          {"volume", row.volume},
          {"hasOpen", row.hasOpen},
          {"hasHigh", row.hasHigh},
          {"hasLow", row.hasLow},
          {"hasVolume", row.hasVolume},
          {"prevClose", row.prevClose},
          {"quoteTime", row.quoteTime},
          {"watchStart", row.watchStart},
          {"watchChange", row.watchChange},
          {"watchPct", row.watchPct},
          {"hasWatch", row.hasWatch},
          {"watchStartDate", formatDate(row.watchStartDate)},
          {"lotCount", row.lotCount},
          {"hasLots", row.hasLots},
          {"expanded", row.expanded},
          {"shares", row.shares},
          {"basis", row.basis},
          {"buyPrice", row.buyPrice},
          {"value", row.value},
          {"gain", row.gain},
          {"gainPct", row.gainPct},
          {"dayGain", row.dayGain},
          {"realized", row.realized},
          {"income", row.income},
          {"weight", row.weight},
          {"totalReturn", row.totalReturn},
          {"totalReturnPct", row.totalReturnPct},
          {"absBasis", row.absBasis},
          {"prevValue", row.prevValue}};
}

}  // namespace pv
