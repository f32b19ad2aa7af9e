#pragma once
// What the report rows of a symbol share: its display name and its row flags.
#include <string>
#include <vector>

namespace pv {

class DataStore;
class QuoteTable;
struct Node;

// The company name, followed by " (short)" for a short position ("(short)" alone without a name).
std::string nameWithShort(const DataStore& store, const std::string& symbol, bool isShort);
// rowFlags bits: short, an enabled alert that fired and was not re-armed, a quote from the cache.
int alertAndQuoteFlags(const DataStore& store, const QuoteTable& quotes, const std::string& symbol, bool isShort);
// The portfolios in the node's subtree (the node itself when it is one), depth first, no watchlists.
std::vector<const Node*> reportPortfolios(const Node& node);

}  // namespace pv
