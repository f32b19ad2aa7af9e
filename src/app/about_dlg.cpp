/*
 * Builds the fixed-size About dialog. The program mark and a link label both open makerSite
 * through the supplied openUrl, so the dialog itself never opens anything. The version line and a
 * description sit beside the mark, above a single OK button.
 */
#include "app/about_dlg.h"

#include "app/app_icon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pv {
namespace {

// A label that opens the maker's site when clicked, with a hand cursor over it.
class ClickableLabel final : public QLabel {
 public:
  ClickableLabel(std::function<void()> onClick, QWidget* parent) : QLabel(parent), m_onClick(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Fires only when the left button is released inside the label, so pressing and then dragging
    // off the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onClick();
  }

 private:
  std::function<void()> m_onClick;
};

}  // namespace

QString CAboutDlg::versionLine() { return QStringLiteral("Pennyvale, Version ") + QStringLiteral(PENNYVALE_VERSION); }

CAboutDlg::CAboutDlg(QString makerSite, OpenUrl openUrl, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Pennyvale"));
  // The lambda holds its own copies of the address and the callback, so both labels keep them
  // after the constructor returns.
  const auto openSite = [makerSite, openUrl] { openUrl(makerSite); };

  auto* picture = new ClickableLabel(openSite, this);
  picture->setPixmap(appMark(64, devicePixelRatioF()));
  picture->setAlignment(Qt::AlignTop);

  auto* version = new QLabel(versionLine(), this);
  QFont bold = version->font();
  bold.setBold(true);
  version->setFont(bold);
  auto* fixed = new QLabel(QStringLiteral("A private investor's record of portfolios, lots and gains."), this);
  auto* link = new ClickableLabel(openSite, this);
  link->setObjectName(QStringLiteral("makerLink"));
  link->setText(makerSite);
  QFont underlined = link->font();
  underlined.setUnderline(true);
  link->setFont(underlined);
  QPalette linkPalette = link->palette();
  linkPalette.setColor(QPalette::WindowText, QColor(0, 102, 204));
  link->setPalette(linkPalette);

  auto* text = new QVBoxLayout;
  text->addWidget(version);
  text->addWidget(fixed);
  text->addWidget(link);
  text->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(picture);
  body->addSpacing(12);
  body->addLayout(text, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  // The size is the larger of the size hint and 380 by 150 in each direction, and it is then
  // fixed.
  setFixedSize(sizeHint().expandedTo(QSize(380, 150)));
}

}  // namespace pv
