#include "accounting/result_json.h"

#include "accounting/list_row.h"
#include "accounting/position_engine.h"

namespace pv {
namespace {

using nlohmann::json;

json lotJson(const Lot& lot) {
  return {{"txnId", lot.txnId}, {"portfolioId", lot.portfolioId}, {"date", formatDate(lot.date)},
          {"shares", lot.shares}, {"cost", lot.cost}};
}

json positionJson(const Position& p) {
  json lots = json::array();
  for (const Lot& lot : p.lots) lots.push_back(lotJson(lot));
  return {{"symbol", p.symbol},
          {"shares", p.shares},
          {"lotCost", p.lotCost},
          {"avgBasis", p.avgBasis},
          {"shortProceeds", p.shortProceeds},
          {"realizedLots", p.realizedLots},
          {"realizedAvg", p.realizedAvg},
          {"income", p.income},
          {"fees", p.fees},
          {"firstDate", formatDate(p.firstDate)},
          {"lots", std::move(lots)}};
}

json realizedJson(const RealizedLot& r) {
  return {{"symbol", r.symbol},       {"portfolioId", r.portfolioId},       {"closeTxnId", r.closeTxnId},
          {"openDate", formatDate(r.openDate)}, {"closeDate", formatDate(r.closeDate)}, {"shares", r.shares},
          {"cost", r.cost},           {"proceeds", r.proceeds},             {"isShort", r.isShort},
          {"longTerm", isLongTerm(r)}};
}

}  // namespace

json portfolioResultJson(const PortfolioResult& result) {
  json positions = json::array();
  for (const auto& entry : result.positions) positions.push_back(positionJson(entry.second));
  json realized = json::array();
  for (const RealizedLot& r : result.realized) realized.push_back(realizedJson(r));
  return {{"positions", std::move(positions)}, {"realized", std::move(realized)},
          {"cash", result.cash},               {"interest", result.interest},
          {"netDeposits", result.netDeposits}, {"warnings", result.warnings}};
}

nlohmann::json listRowJson(const ListRow& row) {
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
