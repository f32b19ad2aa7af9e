#pragma once
#include <QString>

#include <vector>

class QWidget;

namespace pv {

class DataStore;
struct Node;

// The portfolios in the node's subtree, depth first (the node itself when it is one).
std::vector<Node*> portfoliosUnder(Node& node);
// The node's names below its tree's root joined by " / ".
QString pathBelowRoot(const Node& node);
// Asks which portfolio under `start` (the portfolio root when null) to use: none tells the user
// to create one, a single one is taken without asking, several are offered by path. Null when
// there is none or the user cancels. `preselected`, when one of them, is offered first.
Node* pickPortfolio(DataStore& store, const QString& title, Node* start, QWidget* parent,
                    const Node* preselected = nullptr);

}  // namespace pv
