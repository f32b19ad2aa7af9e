#include "accounting/result_json.h"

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

}  // namespace pv
