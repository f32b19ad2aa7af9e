#include "app/main_frame.h"

#include "app/about_dlg.h"
#include "app/app_icon.h"
#include "app/welcome_dlg.h"
#include "model/app_paths.h"
#include "model/backup.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "platform/qt_text.h"
#include "platform/qt_user_notifier.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace pv {
namespace {

constexpr const char* kLayoutSection = "Layout";
constexpr const char* kPlacementValue = "Placement";
constexpr const char* kDefaultMakerSite = "https://www.brindlecote.com/";

void addNodeItems(QTreeWidgetItem* parent, const Node& node) {
  for (const auto& child : node.children) {
    auto* item = new QTreeWidgetItem(parent, {toQt(child->name)});
    addNodeItems(item, *child);
    item->setExpanded(child->expanded);
  }
}

}  // namespace

CMainFrame::CMainFrame(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context) {
  setWindowTitle(QStringLiteral("Pennyvale"));
  setWindowIcon(appIcon());
  setObjectName(QStringLiteral("PennyvaleFrame"));

  auto* splitter = new QSplitter(this);
  m_tree = new QTreeWidget(splitter);
  m_tree->setHeaderHidden(true);
  auto* holdings = new QLabel(QStringLiteral("Select a portfolio or watchlist."), splitter);
  holdings->setAlignment(Qt::AlignCenter);
  splitter->addWidget(m_tree);
  splitter->addWidget(holdings);
  splitter->setSizes({300, 900});
  setCentralWidget(splitter);
  buildMenus();
  statusBar()->showMessage(QStringLiteral("Ready"));
  refreshAll();
}

void CMainFrame::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Back Up Data File..."), this, &CMainFrame::backUpDataFile);
  file->addAction(QStringLiteral("Open &Data Folder"), this, &CMainFrame::openDataFolder);
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&Getting Started..."), this, &CMainFrame::showWelcome);
  help->addSeparator();
  help->addAction(QStringLiteral("&About Pennyvale..."), this, &CMainFrame::showAbout);
}

void CMainFrame::refreshAll() {
  m_tree->clear();
  for (const Node* root : {&m_context.store.portfolios(), &m_context.store.watchlists()}) {
    auto* item = new QTreeWidgetItem(m_tree, {toQt(root->name)});
    addNodeItems(item, *root);
    item->setExpanded(true);
  }
}

void CMainFrame::restoreAndShow() {
  const auto placement = m_context.settings.readBytes(kLayoutSection, kPlacementValue);
  const bool restored = placement && restoreGeometry(QByteArray(reinterpret_cast<const char*>(placement->data()),
                                                                static_cast<qsizetype>(placement->size())));
  if (!restored) resize(1200, 760);
  show();
  scheduleWelcome();
}

void CMainFrame::bringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::scheduleWelcome() {
  if (!m_context.firstRun || m_context.settings.number("Settings", "WelcomeShown", 0) != 0) return;
  auto* timer = new QTimer(this);
  timer->setInterval(300);
  connect(timer, &QTimer::timeout, this, [this, timer] {
    // Wait until the splash is gone and the window can be seen.
    if (m_splash || !isVisible() || isMinimized()) return;
    timer->deleteLater();
    m_context.settings.writeNumber("Settings", "WelcomeShown", 1);
    showWelcome();
  });
  timer->start();
}

void CMainFrame::showWelcome() {
  if (m_splash) m_splash->close();
  CWelcomeDlg dialog(this);
  const int choice = dialog.exec();
  if (choice != CWelcomeDlg::none && choice != QDialog::Rejected) emit welcomeChoice(choice);
}

void CMainFrame::showAbout() {
  if (m_splash) m_splash->close();
  const QString site = toQt(m_context.settings.text("Services", "MakerSite", kDefaultMakerSite));
  CAboutDlg dialog(site, [this](const QString& url) { m_context.notifier.openUrl(fromQt(url)); }, this);
  dialog.exec();
}

void CMainFrame::backUpDataFile() {
  m_context.store.save(true);
  const QString proposed = toQt(dataFolder() / userBackupName(todayDate()));
  const QString target = QFileDialog::getSaveFileName(this, QStringLiteral("Back Up Data File"), proposed,
                                                      QStringLiteral("Portfolio files (*.json)"));
  if (target.isEmpty()) return;
  std::string error;
  if (!copyDataFile(m_context.store.filePath(), pathFromText(fromQt(target)), error))
    m_context.notifier.showMessage("The backup could not be written:\n" + error, MessageIcon::error);
}

void CMainFrame::openDataFolder() { QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(dataFolder()))); }

void CMainFrame::savePlacement() {
  const QByteArray geometry = saveGeometry();
  m_context.settings.writeBytes(kLayoutSection, kPlacementValue, std::vector<std::uint8_t>(geometry.begin(), geometry.end()));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  savePlacement();
  if (m_context.store.dirty()) m_context.store.save(true);
  event->accept();
}

}  // namespace pv
