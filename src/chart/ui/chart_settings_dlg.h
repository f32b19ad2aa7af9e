#pragma once
#include "chart/chart_defaults.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace pv {

class CChartDoc;
class SettingsStore;

// The Chart Settings dialog: five tabs over a copy of a chart's settings. With a document it
// edits that chart; without one it edits the settings the chart panel opens with.
class CSettingsDlg final : public QDialog {
  Q_OBJECT

 public:
  enum Tab { kChartTab, kColorsTab, kOverlaysTab, kPanesTab, kPrintingTab };

  CSettingsDlg(SettingsStore& settings, CChartDoc* doc, QWidget* parent = nullptr);

  const ChartSettings& copy() const { return m_copy; }
  QTabWidget* tabs() const { return m_tabs; }
  void accept() override;
  void done(int result) override;

 private:
  // One indicator's controls on the Overlays or Panes page.
  struct IndicatorControls {
    QCheckBox* on = nullptr;
    std::vector<QWidget*> fields;  // line edits, or combos for Pivot Points
    std::vector<QPushButton*> colors;
    int tab = kOverlaysTab;
  };

  QWidget* chartPage();
  QWidget* colorsPage();
  QWidget* indicatorPage(bool panes);
  QWidget* printingPage();
  QPushButton* colorButton(Rgb* slot);
  void loadControls();
  // Reads every control into the copy; false (after telling the user) when a field is unreadable.
  bool readControls();
  void schemeChosen(int index);
  void colorsChanged();
  void applyToPanel();
  void rememberPlacement();

  SettingsStore& m_store;
  CChartDoc* m_doc;
  ChartSettings m_copy;
  PrintOptions m_print;
  QTabWidget* m_tabs;
  QComboBox* m_interval = nullptr;
  QComboBox* m_range = nullptr;
  QComboBox* m_style = nullptr;
  QCheckBox* m_log = nullptr;
  QCheckBox* m_events = nullptr;
  QCheckBox* m_drawBar = nullptr;
  QComboBox* m_scheme = nullptr;
  QWidget* m_preview = nullptr;
  std::vector<QPushButton*> m_colorButtons;
  std::array<IndicatorControls, kIndicatorCount> m_indicators;
  QCheckBox* m_printLight = nullptr;
  QCheckBox* m_printHeader = nullptr;
  QCheckBox* m_printLandscape = nullptr;
  QCheckBox* m_alsoDefaults = nullptr;
  bool m_loading = false;
};

}  // namespace pv
