/*
 * A modal dialog that searches a symbol service by company name or symbol start on a worker thread
 * and returns the symbols the user chooses. startSearch opens an HTTP session and runs
 * searchSymbols on m_worker. The result is posted back to the UI thread, where searchAnswered
 * fills the list only if its sequence number is still the latest. Selecting rows copies their
 * symbols into the Symbol box, and select parses that box into m_result and accepts. cancelSearch
 * flags the shared Job, cancels its session and joins the worker, so it runs before each new
 * search and in the destructor.
 */
#include "symbols/ui/symbol_search_dlg.h"

#include "model/settings_store.h"
#include "net/http_client.h"
#include "platform/qt_text.h"
#include "platform/qt_ui_dispatcher.h"
#include "symbols/symbol_lookup.h"
#include "symbols/symbol_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <system_error>

namespace pv {
namespace {

// Handed to openHttpSession for each search as its receive timeout.
constexpr long kReceiveTimeoutMs = 15000;
const char* const kSection = "Settings";
// Stored under kSection when the dialog closes: 1 when Contains was checked, 0 for Starts with;
// any other stored number opens the dialog on Starts with.
const char* const kContainsValue = "SymbolSearchContains";

// Rows with lines between the cells, as a report list shows them.
class GridLinesDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep the grid pen from leaking into the painter that later items are drawn
    // with.
    painter->save();
    // A fifth of the way from the list's background to its text reads on light and dark alike.
    const QColor base = option.palette.color(QPalette::Base), text = option.palette.color(QPalette::Text);
    // Worked example: a white base (255) with black text (0) gives (4*255+0)/5 = 204 per channel;
    // a dark base of 30 with text of 220 gives (120+220)/5 = 68.
    painter->setPen(QColor((4 * base.red() + text.red()) / 5, (4 * base.green() + text.green()) / 5,
                           (4 * base.blue() + text.blue()) / 5));
    const QRect r = option.rect;
    // Each cell draws only its bottom and right edges, so neighbouring cells share a single line
    // between them.
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }
};

// The two edits read larger than the dialog: the font grows to the search edit's inner height.
QFont enlargedEditFont(const QLineEdit& edit, const QFont& dialogFont) {
  const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
  // The inner height is the size hint less the frame at the top and bottom. For example, a hint of
  // 24 and a frame of 2 give 20, so the font gets 18 pixels unless the dialog font's line height
  // is larger.
  const int inner = edit.sizeHint().height() - 2 * frame;
  QFont font = dialogFont;
  font.setPixelSize(std::max(QFontMetrics(dialogFont).height(), inner - 2));
  return font;
}

// Gives "A, B, C"; an empty vector gives an empty string, which searchForSymbolList then returns.
QString joinSymbols(const std::vector<std::string>& symbols) {
  QStringList texts;
  for (const std::string& symbol : symbols) texts << toQt(symbol);
  return texts.join(QStringLiteral(", "));
}

}  // namespace

// What the dialog and its worker share: the session to cancel and whether it was.
struct CSymbolSearchDlg::Job {
  // Owned by the Job so the worker, which holds its own shared_ptr, keeps the session alive after
  // the dialog drops m_job.
  std::unique_ptr<HttpSession> session;
  // Written on the UI thread and read by the worker, hence atomic.
  std::atomic<bool> cancelled{false};
};

// Every child widget is parented to the dialog, so Qt deletes them with it; the object names let
// each one be looked up by findChild.
CSymbolSearchDlg::CSymbolSearchDlg(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent)
    : QDialog(parent),
      m_client(std::move(client)),
      m_settings(settings),
      m_ui(std::make_shared<QtUiDispatcher>(this)),
      m_query(new QLineEdit(this)),
      m_startsWith(new QRadioButton(QStringLiteral("S&tarts with"), this)),
      m_contains(new QRadioButton(QStringLiteral("&Contains"), this)),
      m_list(new QTreeWidget(this)),
      m_status(new QLabel(this)),
      m_symbols(new QLineEdit(this)),
      m_search(new QPushButton(QStringLiteral("&Search"), this)) {
  setWindowTitle(QStringLiteral("Symbol Search"));
  m_query->setObjectName(QStringLiteral("query"));
  m_startsWith->setObjectName(QStringLiteral("startsWith"));
  m_contains->setObjectName(QStringLiteral("contains"));
  m_list->setObjectName(QStringLiteral("matches"));
  m_status->setObjectName(QStringLiteral("status"));
  m_symbols->setObjectName(QStringLiteral("symbols"));
  m_search->setObjectName(QStringLiteral("search"));

  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Company Name")});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setAllColumnsShowFocus(true);
  m_list->setColumnWidth(0, 90);
  m_list->setItemDelegate(new GridLinesDelegate(m_list));
  const QFont editFont = enlargedEditFont(*m_query, font());
  m_query->setFont(editFont);
  m_symbols->setFont(editFont);
  m_list->header()->setStretchLastSection(true);
  m_list->setMinimumSize(420, 220);

  (m_settings.number(kSection, kContainsValue, 0) == 1 ? m_contains : m_startsWith)->setChecked(true);
  // Search is the default button, so Enter in any edit reaches searchOrSelect; Select and Close
  // turn auto-default off so that focusing them does not take Enter away.
  m_search->setDefault(true);
  auto* selectButton = new QPushButton(QStringLiteral("&Select"), this);
  selectButton->setObjectName(QStringLiteral("select"));
  selectButton->setAutoDefault(false);
  auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
  closeButton->setAutoDefault(false);
  m_status->setText(QStringLiteral("Type a company name (or the start of a symbol) and press Enter."));

  auto* searchFor = new QLabel(QStringLiteral("Search &for:"), this);
  // The buddies let the Alt shortcuts in the label texts move the focus to the two edits.
  searchFor->setBuddy(m_query);
  auto* symbolLabel = new QLabel(QStringLiteral("S&ymbol:"), this);
  symbolLabel->setBuddy(m_symbols);
  auto* top = new QGridLayout;
  top->addWidget(searchFor, 0, 0);
  top->addWidget(m_query, 0, 1);
  top->addWidget(m_search, 0, 2);
  auto* radios = new QHBoxLayout;
  radios->addWidget(m_startsWith);
  radios->addWidget(m_contains);
  radios->addStretch(1);
  top->addLayout(radios, 1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(symbolLabel);
  bottom->addWidget(m_symbols, 1);
  bottom->addWidget(selectButton);
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_status);
  layout->addLayout(bottom);

  connect(m_search, &QPushButton::clicked, this, &CSymbolSearchDlg::searchOrSelect);
  connect(selectButton, &QPushButton::clicked, this, &CSymbolSearchDlg::select);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSymbolSearchDlg::selectionChanged);
  // select reads the Symbol box, which selectionChanged has already filled from the row the clicks
  // selected.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CSymbolSearchDlg::select);
  m_query->setFocus();
}

// The worker is joined before the dialog goes away; a std::thread still joinable when destroyed
// would call std::terminate.
CSymbolSearchDlg::~CSymbolSearchDlg() {
  cancelSearch();
  m_settings.writeNumber(kSection, kContainsValue, m_contains->isChecked() ? 1 : 0);
}

LookupMatching CSymbolSearchDlg::matching() const {
  return m_contains->isChecked() ? LookupMatching::contains : LookupMatching::startsWith;
}

// Enter lands on the default button wherever the focus is: in the list or the Symbol box it
// means the user has chosen.
void CSymbolSearchDlg::searchOrSelect() {
  QWidget* focus = focusWidget();
  if (focus == m_list || focus == m_symbols) {
    select();
    return;
  }
  startSearch();
}

void CSymbolSearchDlg::startSearch() {
  // A blank query beeps and returns focus without touching a search already running.
  const std::string query(trimDirectoryBlanks(fromQt(m_query->text())));
  if (query.empty()) {
    QApplication::beep();
    m_query->setFocus();
    return;
  }
  // Only one worker exists at a time: the previous one is stopped and joined first, because
  // assigning to a joinable std::thread terminates.
  cancelSearch();
  auto job = std::make_shared<Job>();
  job->session = m_client->openHttpSession(kReceiveTimeoutMs);
  // Without a session the old rows and any running state stay as they were; only the status text
  // changes.
  if (!job->session) {
    m_status->setText(QStringLiteral("Internet access (WinHTTP) is not available."));
    return;
  }
  // m_filling keeps selectionChanged from acting on the selection changes that clear() causes.
  m_filling = true;
  m_list->clear();
  m_filling = false;
  m_status->setText(QStringLiteral("Searching..."));
  // Each search gets a new number; searchAnswered drops any answer that carries an older one.
  const int sequence = ++m_sequence;
  try {
    // The lambda gets its own copies of the job, client, dispatcher, receiver guard and query.
    // matching() is evaluated here on the UI thread, so the worker never reads the radio buttons.
    m_worker = std::thread([job, client = m_client, ui = m_ui, receiver = ReceiverGuard(m_receiver), query, sequence,
                            matching = matching(), this] {
      SymbolSearchResult result = searchSymbols(*client, job->session.get(), query, matching);
      // A cancelled search posts nothing back.
      if (job->cancelled) return;
      // The answer runs on the UI thread through the dispatcher, guarded by the receiver token,
      // and calls searchAnswered on this dialog.
      postToReceiver(*ui, receiver, [this, sequence, result = std::move(result)]() mutable {
        searchAnswered(sequence, std::move(result));
      });
    });
    // m_job is set only once the thread has started. If std::thread throws, the job is dropped,
    // and m_job stays empty from the earlier cancelSearch.
    m_job = std::move(job);
  } catch (const std::system_error&) {
    m_status->setText(QStringLiteral("Could not start the search."));
  }
}

// The flag is set first so the worker posts nothing once its request returns. Cancelling the
// session ends a request still waiting, and the join then waits for the thread to finish. With no
// search running, both checks skip. m_job is never set without a session, because startSearch
// returns before storing a job whose session failed to open.
void CSymbolSearchDlg::cancelSearch() {
  if (m_job) {
    m_job->cancelled = true;
    m_job->session->cancel();
  }
  if (m_worker.joinable()) m_worker.join();
  m_job.reset();
}

void CSymbolSearchDlg::searchAnswered(int sequence, SymbolSearchResult result) {
  // An answer to a search that a newer one has replaced is ignored.
  if (sequence != m_sequence) return;
  // Posting was the worker's last step, so this join only waits for the thread to exit and frees
  // m_worker for the next search.
  if (m_worker.joinable()) m_worker.join();
  m_job.reset();
  m_status->setText(toQt(searchStatusText(result.matches.size(), result.errorText, matching())));
  // On an error the list stays as startSearch cleared it; the status line carries the error text.
  if (!result.errorText.empty()) return;
  m_filling = true;
  // Updates are off during the bulk insert, and m_filling keeps the inserts from reaching
  // selectionChanged.
  m_list->setUpdatesEnabled(false);
  // Constructing an item with m_list as its parent appends a top-level row that the list owns.
  for (const LookupMatch& match : result.matches) new QTreeWidgetItem(m_list, {toQt(match.symbol), toQt(match.name)});
  m_list->resizeColumnToContents(0);
  m_list->setUpdatesEnabled(true);
  m_filling = false;
  if (result.matches.empty()) {
    m_query->setFocus();
    return;
  }
  // With m_filling cleared, making the first row current selects it in this selection mode.
  // selectionChanged then copies its symbol into the Symbol box, so Enter in the list takes it at
  // once.
  QTreeWidgetItem* first = m_list->topLevelItem(0);
  m_list->setCurrentItem(first);
  m_list->scrollToItem(first);
  m_list->setFocus();
}

// Rows are walked in list order, so the Symbol box lists them top to bottom whatever order they
// were clicked in. Clearing the selection leaves the box's last text in place, because an empty
// parse writes nothing.
void CSymbolSearchDlg::selectionChanged() {
  if (m_filling) return;
  QStringList chosen;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->isSelected()) chosen << m_list->topLevelItem(i)->text(0);
  const std::vector<std::string> symbols = parseSymbolList(fromQt(chosen.join(QLatin1Char(' '))));
  if (!symbols.empty()) m_symbols->setText(joinSymbols(symbols));
}

void CSymbolSearchDlg::select() {
  // The box is parsed again here, so text the user typed into it counts the same as symbols copied
  // from the list.
  std::vector<std::string> symbols = parseSymbolList(fromQt(m_symbols->text()));
  if (symbols.empty()) {
    QApplication::beep();
    m_status->setText(QStringLiteral("Select a symbol in the list, or type one in the Symbol box."));
    (m_list->topLevelItemCount() > 0 ? static_cast<QWidget*>(m_list) : m_query)->setFocus();
    return;
  }
  m_result = std::move(symbols);
  accept();
}

std::vector<std::string> searchForSymbols(std::shared_ptr<HttpClient> client, SettingsStore& settings,
                                          QWidget* parent) {
  // The dialog lives on the stack; its result is read only after exec() returns Accepted, and any
  // other ending gives an empty vector.
  CSymbolSearchDlg dialog(std::move(client), settings, parent);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.resultSymbols();
}

std::string searchForSymbol(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent) {
  const std::vector<std::string> symbols = searchForSymbols(std::move(client), settings, parent);
  // The first symbol in the order the Symbol box held them.
  return symbols.empty() ? std::string() : symbols.front();
}

std::string searchForSymbolList(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent) {
  return fromQt(joinSymbols(searchForSymbols(std::move(client), settings, parent)));
}

}  // namespace pv
