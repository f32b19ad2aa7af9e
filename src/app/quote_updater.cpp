/*
 * Builds the QuoteRefresh that QuoteUpdater forwards to, passing it a dispatcher tied to this
 * object, a fetch function that holds the HTTP client by shared ownership, and this object as the
 * event sink whose overrides re-emit each event as a signal.
 */
#include "app/quote_updater.h"

#include "net/quote_feed.h"
#include "platform/qt_ui_dispatcher.h"

namespace pv {

QuoteUpdater::QuoteUpdater(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
                           std::shared_ptr<HttpClient> client, QObject* parent)
    : QObject(parent),
      m_refresh(std::make_unique<QuoteRefresh>(
          store, quotes, settings, work, std::make_shared<QtUiDispatcher>(this),
          [client = std::move(client)](QuoteFeed feed, const std::vector<std::string>& symbols) {
            return fetchQuotes(*client, feed, symbols);
          },
          static_cast<QuoteRefreshEvents&>(*this))) {}

}  // namespace pv
