#pragma once
#include "symbols/symbol_directory.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;

namespace pv {

class BackgroundWork;
class UiDispatcher;

struct SuggestOptions {
  // The symbols already in the caller's list: their rows are marked "(added)".
  std::function<std::vector<std::string>()> existingSymbols;
  // Called after a row was written into the field.
  std::function<void(const QString& symbol, const QString& name)> onPick;
  size_t maxSymbolLength = 0;  // 0 means 10
};

// Where the popups ask about texts the local directory knows nothing of. `ask` runs on a
// worker counted in `work`; its rows come back through `ui`. Without one, nothing is asked.
struct OnlineSymbolLookup {
  BackgroundWork* work = nullptr;
  std::shared_ptr<UiDispatcher> ui;
  std::function<std::optional<std::vector<SymbolSuggestion>>(const std::string& query)> ask;
};
void setOnlineSymbolLookup(OnlineSymbolLookup lookup);

// Suggestions from the symbol directory under `field` while the user types. Enter picks the
// highlighted row while the list is open, and goes to the dialog otherwise; Escape closes the
// list first. The popup is as wide as the stretch from the field to `anchor` (may be null).
void attachSymbolSuggest(QLineEdit* field, QWidget* anchor, SuggestOptions options);

}  // namespace pv
