/*
 * Edits a working copy, m_copy, of one chart's settings (or of the panel's settings when no
 * document is given), along with the print options in m_print. Each tab page creates its own
 * controls. loadControls pushes m_copy into them with m_loading raised so the interval and range
 * handlers stay quiet, and readControls validates the controls back into a normalized m_copy.
 * Colour buttons and the preview point straight into m_copy.colors, so colour edits bypass
 * readControls, and colorsChanged repaints them and re-detects the scheme. accept applies and
 * saves, while done stores the chosen tab and window position for next time.
 */
#include "chart/ui/chart_settings_dlg.h"

#include "chart/chart_doc.h"
#include "chart/chart_tables.h"
#include "chart/ui/chart_paint_kit.h"
#include "model/day_number.h"
#include "model/settings_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/message_boxes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pv {
namespace {

// The tab chosen last in this run; -1 until the dialog was first closed.
int g_lastTab = -1;

// How a field's value is stored. intParam and realParam index the ints and reals arrays, and sma
// and ema index the period arrays. The two pivot kinds are shown as combo boxes and stored as
// IntParam::pivotType and IntParam::pivotPeriod.
enum class FieldKind { intParam, realParam, sma, ema, pivotType, pivotPeriod };

// One label-and-field pair in an indicator row. index matters only for the array-backed kinds; the
// pivot entries carry 0.
struct FieldInfo {
  const char* label;
  FieldKind kind;
  int index;
};

// The parameter fields of each indicator, in the order the dialog shows them.
const std::vector<FieldInfo>& fieldsOf(IndicatorId id) {
  using K = FieldKind;
  using P = IntParam;
  // These turn enum members into the array indices that FieldInfo stores.
  const auto i = [](P p) { return static_cast<int>(p); };
  const auto r = [](RealParam p) { return static_cast<int>(p); };
  // Rows follow IndicatorId order, so entry n describes indicator n. An empty row gives its
  // indicator only the on/off box and colour buttons.
  static const std::array<std::vector<FieldInfo>, kIndicatorCount> table = {{
      {{"MA", K::intParam, i(P::volMa)}},
      {{"Period", K::sma, 0}},
      {{"Period", K::sma, 1}},
      {{"Period", K::sma, 2}},
      {{"Period", K::ema, 0}},
      {{"Period", K::ema, 1}},
      {{"Period", K::intParam, i(P::bbPeriod)}, {"Std dev", K::realParam, r(RealParam::bbMult)}},
      {},
      {{"Period", K::intParam, i(P::rsiPeriod)},
       {"Upper", K::intParam, i(P::rsiUpper)},
       {"Lower", K::intParam, i(P::rsiLower)}},
      {{"Fast", K::intParam, i(P::macdFast)},
       {"Slow", K::intParam, i(P::macdSlow)},
       {"Signal", K::intParam, i(P::macdSignal)}},
      {{"%K", K::intParam, i(P::stochFastK)}, {"%D", K::intParam, i(P::stochFastD)}},
      {{"%K", K::intParam, i(P::stochSlowK)},
       {"%D", K::intParam, i(P::stochSlowD)},
       {"Smooth", K::intParam, i(P::stochSlowSmooth)}},
      {{"Period", K::intParam, i(P::atrPeriod)}},
      {{"Period", K::intParam, i(P::willRPeriod)}},
      {{"Period", K::intParam, i(P::wmaPeriod)}},
      {{"Period", K::intParam, i(P::hmaPeriod)}},
      {{"Period", K::intParam, i(P::kcPeriod)},
       {"Mult", K::realParam, r(RealParam::kcMult)},
       {"ATR", K::intParam, i(P::kcAtr)}},
      {{"Period", K::intParam, i(P::dcPeriod)}},
      {{"Tenkan", K::intParam, i(P::ichiTenkan)},
       {"Kijun", K::intParam, i(P::ichiKijun)},
       {"Span B", K::intParam, i(P::ichiSpanB)}},
      {{"Step", K::realParam, r(RealParam::sarStep)}, {"Max", K::realParam, r(RealParam::sarMax)}},
      {{"ATR", K::intParam, i(P::stAtr)}, {"Factor", K::realParam, r(RealParam::stFactor)}},
      {{"Type", K::pivotType, 0}, {"Period", K::pivotPeriod, 0}},
      {{"DI", K::intParam, i(P::adxDi)}, {"ADX", K::intParam, i(P::adxSmooth)}},
      {},
      {{"Length", K::intParam, i(P::stochRsiLen)},
       {"%K", K::intParam, i(P::stochRsiK)},
       {"%D", K::intParam, i(P::stochRsiD)}},
      {{"Period", K::intParam, i(P::cciPeriod)}},
      {{"Period", K::intParam, i(P::mfiPeriod)}},
      {{"Period", K::intParam, i(P::rocPeriod)}},
      {{"Period", K::intParam, i(P::momPeriod)}},
      {{"Period", K::intParam, i(P::cmfPeriod)}},
      {},
      {{"Period", K::intParam, i(P::aroonPeriod)}},
  }};
  // id is taken to be below kIndicatorCount; no range check is made here.
  return table[static_cast<std::size_t>(id)];
}

// Indicators 8 to 13 and 22 onward go on the Panes page and the rest on Overlays. The split works
// on raw indices, so it is tied to IndicatorId order.
bool onPanesPage(int index) { return (index >= 8 && index <= 13) || index >= 22; }

// A button that shows a colour; clicking it opens the colour picker.
class ColorButton final : public QPushButton {
 public:
  // m_slot points into the dialog's m_copy colours, so each repaint shows the current value. The
  // dialog is the button's parent.
  ColorButton(Rgb* slot, QWidget* parent) : QPushButton(parent), m_slot(slot) { setFixedSize(34, 22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The swatch is inset 6 by 5 pixels inside the bevel. Its outline is drawn one pixel smaller
    // so that it stays inside the swatch.
    const QRect inner = rect().adjusted(6, 5, -6, -5);
    painter.fillRect(inner, toQColor(*m_slot));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
  }

 private:
  Rgb* m_slot;
};

// The sample chart of the Colors page, in the colours being edited.
class SchemePreview final : public QWidget {
 public:
  // m_colors refers to the dialog's m_copy.colors, so repaints follow every edit. Whole-object
  // assignments to m_copy overwrite that same object, which keeps the reference valid.
  SchemePreview(const ChartColors& colors, QWidget* parent) : QWidget(parent), m_colors(colors) {
    setMinimumSize(320, 150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    struct Candle {
      double open, close, high, low;
    };
    // Twelve fixed candles (open, close, high, low), all inside the 30 to 95 band that y maps
    // below.
    static constexpr Candle kCandles[12] = {{40, 55, 60, 35}, {55, 50, 62, 45}, {50, 62, 66, 48}, {62, 70, 74, 58},
                                            {70, 64, 72, 60}, {64, 58, 67, 52}, {58, 66, 70, 55}, {66, 78, 82, 64},
                                            {78, 74, 84, 70}, {74, 82, 86, 72}, {82, 79, 88, 76}, {79, 88, 92, 77}};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillRect(r, toQColor(m_colors[kColorBackground]));
    p.setPen(QPen(toQColor(m_colors[kColorGrid]), 1));
    // Three horizontal and five vertical lines split the area into quarters and sixths.
    for (int k = 1; k < 4; ++k) p.drawLine(QPointF(0, r.height() * k / 4), QPointF(r.width(), r.height() * k / 4));
    for (int k = 1; k < 6; ++k) p.drawLine(QPointF(r.width() * k / 6, 0), QPointF(r.width() * k / 6, r.height()));
    const double slot = r.width() / 12;
    const double top = 24, bottom = r.height() - 26;
    // Maps a value in 30..95 onto the band from top (24) to bottom (height - 26), with 30 landing
    // on bottom. At height 150, 62.5 maps to 124 - 0.5 * 100 = 74.
    const auto y = [&](double v) { return bottom - (v - 30) / (95 - 30) * (bottom - top); };
    QPolygonF closes, averages;
    for (int i = 0; i < 12; ++i) {
      const Candle& c = kCandles[i];
      const double x = (i + 0.5) * slot;
      const bool up = c.close >= c.open;
      const QColor color = toQColor(m_colors[up ? kColorUp : kColorDown]);
      p.setPen(QPen(color, 1));
      p.drawLine(QPointF(x, y(c.high)), QPointF(x, y(c.low)));
      // The body spans open to close, and its top edge uses the larger price because y grows
      // downward.
      p.fillRect(QRectF(x - slot * 0.3, y(std::max(c.open, c.close)), slot * 0.6, std::fabs(y(c.open) - y(c.close))),
                 color);
      // A fixed pseudo-volume of 6 to 18 pixels; for example, i = 2 gives 6 + 14 % 13 = 7.
      const double volume = 6 + (i * 7 % 13);
      p.fillRect(QRectF(x - slot * 0.3, r.height() - volume - 2, slot * 0.6, volume),
                 toQColor(m_colors.slot(IndicatorId::volume, up ? 0 : 1)));
      closes << QPointF(x, y(c.close));
      // The average is a two-bar mean of closes, so it starts at the second candle and has 11
      // points.
      if (i > 0) averages << QPointF(x, y((c.close + kCandles[i - 1].close) / 2));
    }
    p.setPen(QPen(toQColor(m_colors.slot(IndicatorId::sma1, 0)), 2));
    p.drawPolyline(averages);
    p.setPen(QPen(toQColor(m_colors[kColorLine]), 2));
    p.drawPolyline(closes);
    p.setPen(QPen(toQColor(m_colors[kColorCrosshair]), 1, Qt::DotLine));
    // The crosshair runs through the centre of candle 8, whose open, high, low and close match the
    // sample text drawn at the top.
    p.drawLine(QPointF(8.5 * slot, 0), QPointF(8.5 * slot, r.height()));
    p.setPen(toQColor(m_colors[kColorText]));
    p.drawText(QPointF(6, 15), QStringLiteral("SAMPLE \u00B7 D \u00B7 O 78.00  H 84.00  L 70.00  C 74.00"));
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }

 private:
  const ChartColors& m_colors;
};

// Formats the stored value for a line edit. %g drops trailing zeros, so 2.0 shows as 2. Pivot
// fields return empty because they are combo boxes filled elsewhere.
QString fieldText(const ChartSettings& s, const FieldInfo& f) {
  switch (f.kind) {
    case FieldKind::intParam: return QString::number(s.params.ints[static_cast<std::size_t>(f.index)]);
    case FieldKind::sma: return QString::number(s.params.smaPeriods[static_cast<std::size_t>(f.index)]);
    case FieldKind::ema: return QString::number(s.params.emaPeriods[static_cast<std::size_t>(f.index)]);
    case FieldKind::realParam: return QString::asprintf("%g", s.params.reals[static_cast<std::size_t>(f.index)]);
    default: return {};
  }
}

// "left,top" as the dialog saved it. A hand-edited value far off any screen is refused here, so
// that the geometry sums below cannot overflow.
bool savedPosition(const std::string& text, int& left, int& top) {
  // "120,-40" gives left 120 and top -40. "120" and "120;40" fail on the missing comma, and an
  // empty string fails in the first parse. Anything after the top number is ignored.
  constexpr int kFarthest = 1000000;
  const char* end = text.data() + text.size();
  const auto [afterLeft, leftError] = std::from_chars(text.data(), end, left);
  if (leftError != std::errc() || afterLeft == end || *afterLeft != ',') return false;
  const auto [afterTop, topError] = std::from_chars(afterLeft + 1, end, top);
  return topError == std::errc() && std::abs(left) <= kFarthest && std::abs(top) <= kFarthest;
}

}  // namespace

// m_copy starts as the document's own settings or, with no document, the panel settings built from
// the defaults and the store. c.tab and kPrintingTab refer to tab positions, so the order of the
// addTab calls matters.
CSettingsDlg::CSettingsDlg(SettingsStore& store, CChartDoc* doc, QWidget* parent)
    : QDialog(parent), m_store(store), m_doc(doc), m_tabs(new QTabWidget(this)) {
  ChartDefaults& defaults = chartDefaults();
  const std::int64_t now = unixNow();
  m_copy = doc ? doc->settings() : panelSettings(defaults, store, now);
  m_print = defaults.print;
  setWindowTitle(doc ? QStringLiteral("Chart Settings - ") + QString::fromStdString(doc->symbol())
                     : QStringLiteral("Chart Settings"));
  m_tabs->addTab(chartPage(), QStringLiteral("Chart"));
  m_tabs->addTab(colorsPage(), QStringLiteral("Colors"));
  m_tabs->addTab(indicatorPage(false), QStringLiteral("Overlays"));
  m_tabs->addTab(indicatorPage(true), QStringLiteral("Panes"));
  m_tabs->addTab(printingPage(), QStringLiteral("Printing"));

  m_alsoDefaults = new QCheckBox(QStringLiteral("Also use these settings for new charts"), this);
  auto* factory = new QPushButton(QStringLiteral("&Factory Defaults"), this);
  auto* mine = new QPushButton(QStringLiteral("Use &My Defaults"), this);
  auto* applyAll = new QPushButton(QStringLiteral("&Apply to All Charts"), this);
  applyAll->setObjectName(QStringLiteral("applyAll"));
  // Apply to All Charts is enabled only when a panel document exists to receive the settings.
  applyAll->setEnabled(defaults.panelDoc != nullptr);
  // With autoDefault off, these buttons do not become the default button when focused, so pressing
  // Enter in a field does not trigger them.
  for (QPushButton* b : {factory, mine, applyAll}) b->setAutoDefault(false);
  connect(factory, &QPushButton::clicked, this, [this] {
    const auto answer = QMessageBox::question(this, appTitle(),
                                              QStringLiteral("Reset every chart setting in this dialog to the factory "
                                                             "defaults?\n(Nothing is saved until you press OK.)"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    // Reset uses a default-constructed ChartSettings normalized for the current time and only
    // refreshes the controls; nothing reaches the document or store until OK.
    m_copy = ChartSettings();
    NormalizeSettings(m_copy, unixNow());
    loadControls();
  });
  connect(mine, &QPushButton::clicked, this, [this] {
    // Loads the user's saved defaults into the working copy without asking for confirmation.
    m_copy = chartDefaults().settings;
    NormalizeSettings(m_copy, unixNow());
    loadControls();
  });
  connect(applyAll, &QPushButton::clicked, this, &CSettingsDlg::applyToPanel);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(factory);
  buttons->addWidget(mine);
  buttons->addWidget(applyAll);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addWidget(m_alsoDefaults);
  layout->addLayout(buttons);
  layout->addWidget(okCancelRow(this));

  // A tab chosen earlier in this run wins. Otherwise the stored tab is used, and a stored value
  // above kPrintingTab falls back to the first tab.
  int tab = g_lastTab;
  if (tab < 0) {
    const std::uint32_t stored = store.number(kChartSettingsSection, "DialogTab", 0);
    tab = stored <= kPrintingTab ? static_cast<int>(stored) : 0;
  }
  m_tabs->setCurrentIndex(tab);
  int left = 0, top = 0;
  if (savedPosition(store.text(kChartSettingsSection, "DialogPos"), left, top)) {
    // The dialog moves to the saved corner only if at least 40 pixels of its hinted height fall
    // inside some screen's available area. A position on a screen that is gone leaves the default
    // placement.
    const QRect moved(QPoint(left, top), sizeHint());
    for (const QScreen* screen : QGuiApplication::screens())
      if (moved.intersected(screen->availableGeometry()).height() > 39) {
        move(left, top);
        break;
      }
  }
  // The controls are filled last, once every page exists, because loadControls touches all of
  // them.
  loadControls();
}

QWidget* CSettingsDlg::chartPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  m_interval = new QComboBox(page);
  for (const IntervalRow& r : IntervalTable) m_interval->addItem(QString::fromLatin1(r.label));
  m_range = new QComboBox(page);
  for (const RangeRow& r : RangeTable) m_range->addItem(QString::fromLatin1(r.label));
  m_style = new QComboBox(page);
  for (int i = 0; i < kStyleCount; ++i) m_style->addItem(QString::fromLatin1(chartStyleName(i)));
  m_log = new QCheckBox(QStringLiteral("Logarithmic price scale"), page);
  m_events = new QCheckBox(QStringLiteral("Show dividends (D) and splits (S)"), page);
  m_drawBar = new QCheckBox(QStringLiteral("Show drawing toolbar"), page);
  form->addRow(QStringLiteral("Interval:"), m_interval);
  form->addRow(QStringLiteral("Range:"), m_range);
  form->addRow(QStringLiteral("Chart style:"), m_style);
  form->addRow(m_log);
  form->addRow(m_events);
  form->addRow(m_drawBar);
  // A new interval lets FitRange pick a fitting range. The handler does nothing while loadControls
  // sets both boxes, or for -1 from a cleared combo.
  connect(m_interval, &QComboBox::currentIndexChanged, this, [this](int interval) {
    if (m_loading || interval < 0) return;
    m_range->setCurrentIndex(FitRange(interval, m_range->currentIndex(), unixNow()));
  });
  // A range the current interval cannot show switches the interval to the range's usual one.
  // m_loading is raised meanwhile so the interval handler does not change the range back.
  connect(m_range, &QComboBox::currentIndexChanged, this, [this](int range) {
    if (m_loading || range < 0) return;
    if (!intervalShowsRange(m_interval->currentIndex(), range, unixNow())) {
      const bool was = std::exchange(m_loading, true);
      m_interval->setCurrentIndex(rangeRow(range).usualInterval);
      m_loading = was;
    }
  });
  return page;
}

QPushButton* CSettingsDlg::colorButton(Rgb* slot) {
  auto* button = new ColorButton(slot, this);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, slot] {
    const QColor chosen = QColorDialog::getColor(toQColor(*slot), this);
    if (!chosen.isValid()) return;
    *slot = static_cast<Rgb>((chosen.red() << 16) | (chosen.green() << 8) | chosen.blue());
    colorsChanged();
  });
  return button;
}

QWidget* CSettingsDlg::colorsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  m_scheme = new QComboBox(page);
  for (int i = 0; i < kSchemeCount; ++i) m_scheme->addItem(QString::fromLatin1(schemeName(i)));
  // The extra entry at index kSchemeCount stands for colours that match no scheme; schemeChosen
  // ignores it.
  m_scheme->addItem(QStringLiteral("Custom"));
  // activated fires only on a user choice, so the setCurrentIndex in colorsChanged does not
  // re-enter schemeChosen.
  connect(m_scheme, &QComboBox::activated, this, &CSettingsDlg::schemeChosen);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Color scheme:"), m_scheme);
  static const char* const names[kChartColorCount] = {"Background", "Grid", "Text", "Crosshair", "Up", "Down", "Line"};
  auto* grid = new QGridLayout;
  // Each colour goes to row c % 4, with its label in column (c / 4) * 2 and its button one column
  // to the right. Colour 4, Up, lands in row 0, columns 2 and 3.
  for (std::size_t c = 0; c < kChartColorCount; ++c) {
    QPushButton* button = colorButton(&m_copy.colors.chart[c]);
    m_colorButtons.push_back(button);
    grid->addWidget(new QLabel(QString::fromLatin1(names[c]) + QLatin1Char(':'), page), static_cast<int>(c % 4),
                    static_cast<int>(c / 4) * 2);
    grid->addWidget(button, static_cast<int>(c % 4), static_cast<int>(c / 4) * 2 + 1);
  }
  m_preview = new SchemePreview(m_copy.colors, page);
  layout->addLayout(form);
  layout->addLayout(grid);
  layout->addWidget(m_preview, 1);
  return page;
}

// Builds a scrollable grid with one row per indicator on this tab. The check box sits in column 0,
// label-and-field pairs start at column 1, colour buttons start at column 7, and stretch column 10
// takes the spare width. Three fields use columns 1 to 6, so the colours never collide with them.
// Fields are pushed into c.fields in fieldsOf order, which loadControls and readControls rely on
// when indexing c.fields[f].
QWidget* CSettingsDlg::indicatorPage(bool panes) {
  auto* inner = new QWidget;
  auto* grid = new QGridLayout(inner);
  int row = 0;
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    if (onPanesPage(static_cast<int>(i)) != panes) continue;
    const auto id = static_cast<IndicatorId>(i);
    IndicatorControls& c = m_indicators[i];
    c.tab = panes ? kPanesTab : kOverlaysTab;
    c.on = new QCheckBox(
        QString::fromLatin1(indicatorDisplayName(id).data(), static_cast<int>(indicatorDisplayName(id).size())), inner);
    grid->addWidget(c.on, row, 0);
    int column = 1;
    for (const FieldInfo& f : fieldsOf(id)) {
      grid->addWidget(new QLabel(QString::fromLatin1(f.label) + QLatin1Char(':'), inner), row, column++);
      QWidget* field = nullptr;
      if (f.kind == FieldKind::pivotType || f.kind == FieldKind::pivotPeriod) {
        auto* combo = new QComboBox(inner);
        combo->addItems(
            f.kind == FieldKind::pivotType
                ? QStringList{QStringLiteral("Classic"), QStringLiteral("Fibonacci"), QStringLiteral("Camarilla")}
                : QStringList{QStringLiteral("Auto"), QStringLiteral("Day"), QStringLiteral("Week"),
                              QStringLiteral("Month"), QStringLiteral("Year")});
        field = combo;
      } else {
        auto* edit = new QLineEdit(inner);
        // A line edit accepts at most six characters.
        edit->setMaxLength(6);
        edit->setFixedWidth(56);
        field = edit;
      }
      c.fields.push_back(field);
      grid->addWidget(field, row, column++);
    }
    column = 7;
    for (int slot = 0; slot < indicatorColorCount(id); ++slot) {
      QPushButton* button = colorButton(&m_copy.colors.indicator[i][static_cast<std::size_t>(slot)]);
      c.colors.push_back(button);
      m_colorButtons.push_back(button);
      grid->addWidget(button, row, column++);
    }
    ++row;
  }
  grid->setColumnStretch(10, 1);
  grid->setRowStretch(row, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(inner);
  // Only the rows scroll: the dialog is made wide enough for the names, fields and colours.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The minimum width is the full grid width plus room for the vertical scroll bar, so no column
  // is cut off.
  scroll->setMinimumWidth(inner->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
  return scroll;
}

QWidget* CSettingsDlg::printingPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  m_printLight =
      new QCheckBox(QStringLiteral("Print in the Light color scheme (saves ink; recommended with dark schemes)"), page);
  m_printHeader =
      new QCheckBox(QStringLiteral("Print a header and footer (symbol, interval, range, date, page numbers)"), page);
  m_printLandscape = new QCheckBox(QStringLiteral("Landscape page orientation by default"), page);
  layout->addWidget(m_printLight);
  layout->addWidget(m_printHeader);
  layout->addWidget(m_printLandscape);
  layout->addStretch();
  m_printLight->setChecked(m_print.onLight);
  m_printHeader->setChecked(m_print.header);
  m_printLandscape->setChecked(m_print.landscape);
  return page;
}

// Sets every control from m_copy with m_loading raised. The previous flag value is restored, so a
// call made while loading keeps it raised. Both indicator pages together cover every index, so
// each m_indicators entry has controls. Colours have no read-back step; colorsChanged repaints the
// buttons that read m_copy directly.
void CSettingsDlg::loadControls() {
  const bool was = std::exchange(m_loading, true);
  m_interval->setCurrentIndex(m_copy.interval);
  m_range->setCurrentIndex(m_copy.range);
  m_style->setCurrentIndex(m_copy.style);
  m_log->setChecked(m_copy.logScale);
  m_events->setChecked(m_copy.events);
  m_drawBar->setChecked(m_copy.drawBar);
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    IndicatorControls& c = m_indicators[i];
    c.on->setChecked(m_copy.isOn(id));
    const std::vector<FieldInfo>& fields = fieldsOf(id);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // The combo fields are the pivot ones, and the field kind picks which pivot parameter fills
      // them.
      if (auto* combo = qobject_cast<QComboBox*>(c.fields[f]))
        combo->setCurrentIndex(
            m_copy.params.get(fields[f].kind == FieldKind::pivotType ? IntParam::pivotType : IntParam::pivotPeriod));
      else
        static_cast<QLineEdit*>(c.fields[f])->setText(fieldText(m_copy, fields[f]));
    }
  }
  m_loading = was;
  colorsChanged();
}

void CSettingsDlg::colorsChanged() {
  const int scheme = DetectScheme(m_copy.colors);
  // Colours that match no scheme select the trailing Custom entry.
  m_scheme->setCurrentIndex(scheme < 0 ? kSchemeCount : scheme);
  for (QPushButton* b : m_colorButtons) b->update();
  m_preview->update();
}

void CSettingsDlg::schemeChosen(int index) {
  // The Custom entry and a -1 index leave the colours unchanged.
  if (index < 0 || index >= kSchemeCount) return;
  m_copy.colors = SchemeColors(index);
  colorsChanged();
}

// Reads into a scratch copy, so a bad field leaves m_copy and m_print untouched. Only after every
// field passes is the result normalized and stored.
bool CSettingsDlg::readControls() {
  ChartSettings result = m_copy;
  // -1 from an empty combo falls back to the defaults.
  result.interval = m_interval->currentIndex() >= 0 ? m_interval->currentIndex() : kDefaultInterval;
  result.range = m_range->currentIndex() >= 0 ? m_range->currentIndex() : kDefaultRange;
  result.style = m_style->currentIndex() >= 0 ? m_style->currentIndex() : kStyleCandles;
  result.logScale = m_log->isChecked();
  result.events = m_events->isChecked();
  result.drawBar = m_drawBar->isChecked();
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    const IndicatorControls& c = m_indicators[i];
    result.setOn(id, c.on->isChecked());
    const std::vector<FieldInfo>& fields = fieldsOf(id);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const FieldInfo& info = fields[f];
      if (auto* combo = qobject_cast<QComboBox*>(c.fields[f])) {
        result.params.set(info.kind == FieldKind::pivotType ? IntParam::pivotType : IntParam::pivotPeriod,
                          combo->currentIndex());
        continue;
      }
      auto* edit = static_cast<QLineEdit*>(c.fields[f]);
      // A comma decimal separator is accepted, so " 2,5 " becomes "2.5". An integer field still
      // rejects that, because toInt refuses a fraction.
      const QString text = edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      if (info.kind == FieldKind::realParam) {
        const double value = text.toDouble(&ok);
        // A value that parses but is not finite is refused, just like text that does not parse.
        if (ok && std::isfinite(value)) result.params.reals[static_cast<std::size_t>(info.index)] = value;
        ok = ok && std::isfinite(value);
      } else {
        const int value = text.toInt(&ok);
        if (ok && info.kind == FieldKind::intParam) result.params.ints[static_cast<std::size_t>(info.index)] = value;
        if (ok && info.kind == FieldKind::sma) result.params.smaPeriods[static_cast<std::size_t>(info.index)] = value;
        if (ok && info.kind == FieldKind::ema) result.params.emaPeriods[static_cast<std::size_t>(info.index)] = value;
      }
      // The first bad field stops the read. Its tab is shown and its text selected for retyping,
      // and the message names the indicator rather than the field.
      if (!ok) {
        m_tabs->setCurrentIndex(c.tab);
        QMessageBox::information(this, appTitle(),
                                 QStringLiteral("Please enter a number for ") +
                                     QString::fromLatin1(indicatorDisplayName(id).data(),
                                                         static_cast<int>(indicatorDisplayName(id).size())) +
                                     QLatin1Char('.'));
        edit->setFocus();
        edit->selectAll();
        return false;
      }
    }
  }
  // NormalizeSettings has the last word on the values. applyToPanel reloads the controls
  // afterwards, so the user sees the normalized values rather than what was typed.
  NormalizeSettings(result, unixNow());
  m_copy = result;
  // The aggregate order is onLight, header, landscape.
  m_print = {m_printLight->isChecked(), m_printHeader->isChecked(), m_printLandscape->isChecked()};
  return true;
}

// Reads the controls and applies them to the panel chart without closing the dialog. The working
// copy then carries on toward OK.
void CSettingsDlg::applyToPanel() {
  if (!readControls()) return;
  if (CChartDoc* panel = chartDefaults().panelDoc) panel->ApplySettings(m_copy);
  loadControls();
}

// A failed read keeps the dialog open. With a document the settings are applied to it; without
// one, their text form is written to the panel section of the store. Defaults are saved only when
// the box is checked, and print options are saved every time.
void CSettingsDlg::accept() {
  if (!readControls()) return;
  ChartDefaults& defaults = chartDefaults();
  if (m_doc)
    m_doc->ApplySettings(m_copy);
  else
    m_store.writeText(kChartPanelSection, "Settings", SettingsToText(m_copy));
  if (m_alsoDefaults->isChecked()) SaveChartDefaults(defaults, m_store, m_copy, unixNow());
  SavePrintOptions(defaults, m_store, m_print);
  QDialog::accept();
}

// Overriding done stores the tab and position on every way the dialog closes, whether by OK,
// Cancel or the window's close button.
void CSettingsDlg::done(int result) {
  rememberPlacement();
  QDialog::done(result);
}

void CSettingsDlg::rememberPlacement() {
  // g_lastTab serves later dialogs in this run, and the stored number serves the next run.
  g_lastTab = m_tabs->currentIndex();
  m_store.writeNumber(kChartSettingsSection, "DialogTab", static_cast<std::uint32_t>(g_lastTab));
  // A minimized window's position is skipped, so the previous DialogPos stays as it was.
  if (isMinimized()) return;
  const QPoint corner = pos();
  m_store.writeText(kChartSettingsSection, "DialogPos",
                    QString::asprintf("%d,%d", corner.x(), corner.y()).toStdString());
}

}  // namespace pv
