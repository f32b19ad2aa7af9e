/*
 * Builds the Settings dialog around a copy of the settings it is given, and writes the controls
 * back into that copy only when OK passes validation. The constructor fills each control from the
 * passed values. accept() checks the refresh interval first, then copies every control into
 * m_settings, which the caller reads through settings() once the dialog returns accepted. On
 * Cancel the copy keeps the values passed in. The Open button only emits openDataFolderRequested,
 * so whatever is connected to that signal opens the folder.
 */
#include "app/app_settings_dlg.h"

#include "widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {

CAppSettingsDlg::CAppSettingsDlg(const AppSettings& settings, const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(QStringLiteral("Settings"));
  m_refresh = new QLineEdit(QString::number(settings.refreshMinutes), this);
  m_refresh->setObjectName(QStringLiteral("refreshMinutes"));
  m_refresh->setMaximumWidth(60);
  auto* refreshRow = new QHBoxLayout;
  refreshRow->addWidget(new QLabel(QStringLiteral("Refresh quotes every"), this));
  refreshRow->addWidget(m_refresh);
  refreshRow->addWidget(new QLabel(QStringLiteral("minutes (0 = only with Get Quotes)"), this));
  refreshRow->addStretch();

  // Each box is parented to the dialog, so Qt deletes it along with the dialog; the lambda only
  // saves repeating the construction for the six boxes below and the market-hours box.
  const auto check = [this](const char* text, bool on) {
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    box->setChecked(on);
    return box;
  };
  m_marketHours = check("Automatic refresh only during US market hours (Mon-Fri, ET)", settings.marketHoursOnly);
  m_feed = new QComboBox(this);
  m_feed->addItems({QStringLiteral("Automatic (Real Time #1, then #2)"), QStringLiteral("Real Time #1 only"),
                    QStringLiteral("Real Time #2 only (no Open / High / Low)")});
  // The stored number is used as the list position, so the order of these three items must match
  // the meaning of dataFeed. A stored value outside the list can leave currentIndex at -1, which
  // accept() turns into 0.
  m_feed->setCurrentIndex(settings.dataFeed);
  m_colorMode = new QComboBox(this);
  m_colorMode->setObjectName(QStringLiteral("colorMode"));
  m_colorMode->addItems({QStringLiteral("Same as Windows"), QStringLiteral("Light"), QStringLiteral("Dark")});
  m_colorMode->setCurrentIndex(settings.colorMode);
  m_sound = check("Play a sound when an alert fires", settings.alertSound);
  m_popup = check("Show a notification when an alert fires", settings.alertPopup);
  m_showClosed = check("Show closed positions (sold; realized gain and income)", settings.showClosed);
  m_group = check("Group the list by category", settings.groupByCategory);
  m_confirm = check("Ask before deleting transactions and symbols", settings.confirmDelete);
  m_tray = check("Minimize to the notification area", settings.minimizeToTray);

  auto* combos = new QFormLayout;
  combos->addRow(QStringLiteral("Quote source:"), m_feed);
  combos->addRow(QStringLiteral("Color mode:"), m_colorMode);

  auto* folder = new QLineEdit(dataFolder, this);
  folder->setReadOnly(true);
  auto* open = new QPushButton(QStringLiteral("Open"), this);
  connect(open, &QPushButton::clicked, this, &CAppSettingsDlg::openDataFolderRequested);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(new QLabel(QStringLiteral("Data folder:"), this));
  folderRow->addWidget(folder, 1);
  folderRow->addWidget(open);

  auto* buttons = okCancelRow(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(refreshRow);
  layout->addWidget(m_marketHours);
  layout->addLayout(combos);
  // The boxes are laid out in the order of this list, between the combos and the data folder row.
  for (QCheckBox* box : {m_sound, m_popup, m_showClosed, m_group, m_confirm, m_tray}) layout->addWidget(box);
  layout->addSpacing(8);
  layout->addLayout(folderRow);
  layout->addWidget(buttons);
}

void CAppSettingsDlg::accept() {
  bool ok = false;
  // toUInt fails on an empty, negative or non-numeric text. For example, " 15 " trims to 15 and
  // passes, "-5" fails, and "300" converts but is rejected below as over 240.
  const uint minutes = m_refresh->text().trimmed().toUInt(&ok);
  // The check comes before any field is copied, so a rejected interval keeps the dialog open and
  // leaves m_settings exactly as passed in.
  if (!ok || minutes > 240) {
    QMessageBox::warning(this, QStringLiteral("Pennyvale"), QStringLiteral("Refresh interval: 0 (manual only) to 240 minutes."));
    m_refresh->setFocus();
    return;
  }
  m_settings.refreshMinutes = static_cast<int>(minutes);
  m_settings.marketHoursOnly = m_marketHours->isChecked();
  // Clamps a -1 index (no current item) to 0, the first choice.
  m_settings.dataFeed = std::max(0, m_feed->currentIndex());
  m_settings.colorMode = std::max(0, m_colorMode->currentIndex());
  m_settings.alertSound = m_sound->isChecked();
  m_settings.alertPopup = m_popup->isChecked();
  m_settings.showClosed = m_showClosed->isChecked();
  m_settings.groupByCategory = m_group->isChecked();
  m_settings.confirmDelete = m_confirm->isChecked();
  m_settings.minimizeToTray = m_tray->isChecked();
  // Runs only after every field is copied, so a caller reading settings() after an accepted exec()
  // sees all the new values together.
  QDialog::accept();
}

}  // namespace pv
