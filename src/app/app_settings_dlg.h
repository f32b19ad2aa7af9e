#pragma once
#include "model/app_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pv {

// Settings: quote refresh, quote source, colour mode, alerts and list options.
class CAppSettingsDlg final : public QDialog {
  Q_OBJECT

 public:
  CAppSettingsDlg(const AppSettings& settings, const QString& dataFolder, QWidget* parent = nullptr);
  // The values entered; valid after OK.
  const AppSettings& settings() const { return m_settings; }

  void accept() override;

 signals:
  void openDataFolderRequested();

 private:
  AppSettings m_settings;
  QLineEdit* m_refresh;
  QCheckBox* m_marketHours;
  QComboBox* m_feed;
  QComboBox* m_colorMode;
  QCheckBox* m_sound;
  QCheckBox* m_popup;
  QCheckBox* m_showClosed;
  QCheckBox* m_group;
  QCheckBox* m_confirm;
  QCheckBox* m_tray;
};

}  // namespace pv
