#pragma once
#include <QColor>
#include <QIcon>

namespace pv {

// The images of the toolbar and the tree, painted as vectors so they are sharp at every scale.
enum class TreeIcon { portfolioGroup = 0, portfolio = 1, watchlistGroup = 2, watchlist = 3, firedAlert = 4, waitingAlert = 5 };

QIcon commandIcon(int commandId, const QColor& ink);
QIcon treeIcon(TreeIcon icon);

}  // namespace pv
