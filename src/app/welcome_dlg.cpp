/*
 * Builds the Getting Started dialog: one command-link button per offer, each ending the dialog
 * with its Choice value as the result of exec(), and a Close button that rejects.
 */
#include "app/welcome_dlg.h"

#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace pv {

CWelcomeDlg::CWelcomeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Getting Started"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("Welcome to Pennyvale. How would you like to begin?"), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  struct Offer {
    Choice choice;
    const char* title;
    const char* detail;
  };
  // The array order is the button order from top to bottom.
  const Offer offers[] = {
      {importCsv, "Import a broker CSV file", "Transactions or positions exported by your broker"},
      {importQif, "Import a Quicken QIF file", "Investment transactions from Quicken or Money"},
      {importOfx, "Import an OFX / QFX file", "A statement downloaded from your bank or broker"},
      {newPortfolio, "Start a new portfolio", "Then enter your first purchase"},
      {newWatchlist, "Start a new watchlist", "Then add the symbols you follow"},
  };
  for (const Offer& offer : offers) {
    auto* button = new QCommandLinkButton(QString::fromUtf8(offer.title), QString::fromUtf8(offer.detail), this);
    // done(choice) makes exec() return 1 to 5. Close gives QDialog::Rejected, which is 0 and so
    // equals none.
    connect(button, &QCommandLinkButton::clicked, this, [this, choice = offer.choice] { done(choice); });
    layout->addWidget(button);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace pv
