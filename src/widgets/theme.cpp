/*
 * Supplies the light and dark colours of the frame and of the palette shared by the tree and list,
 * decides whether the dark look applies, and switches the whole application between the two looks.
 * The two list tables are indexed by the ListColor enum, so each holds one colour per enumerator
 * in the enum's order. applyApplicationTheme records the style in use on its first call, so a
 * later switch to light restores that style instead of keeping the dark one.
 */
#include "widgets/theme.h"

#include "widgets/dark_field_style.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include <array>

namespace pv {
namespace {

// Entry i of each table is the colour for ListColor value i; adding an enumerator means adding a
// colour at the same position in both tables.
constexpr std::array<QRgb, 19> kLightList = {
    qRgb(255, 255, 255), qRgb(32, 32, 32),    qRgb(128, 128, 128), qRgb(246, 247, 249), qRgb(14, 138, 62),
    qRgb(217, 45, 32),   qRgb(30, 144, 208),  qRgb(255, 255, 255), qRgb(204, 228, 244), qRgb(16, 16, 16),
    qRgb(240, 242, 245), qRgb(30, 144, 208),  qRgb(255, 255, 255), qRgb(250, 250, 251), qRgb(255, 230, 194),
    qRgb(214, 234, 248), qRgb(180, 180, 180), qRgb(239, 233, 251), qRgb(138, 138, 138)};
constexpr std::array<QRgb, 19> kDarkList = {
    qRgb(27, 29, 33),    qRgb(229, 233, 240), qRgb(152, 162, 179), qRgb(27, 29, 33),   qRgb(61, 203, 122),
    qRgb(255, 107, 94),  qRgb(30, 111, 184),  qRgb(255, 255, 255), qRgb(46, 58, 72),   qRgb(229, 233, 240),
    qRgb(38, 42, 49),    qRgb(30, 95, 153),   qRgb(255, 255, 255), qRgb(33, 36, 42),   qRgb(74, 54, 24),
    qRgb(42, 63, 85),    qRgb(94, 101, 112),  qRgb(51, 43, 74),    qRgb(138, 147, 163)};

// Name of the style active when applyApplicationTheme first ran; empty until then.
QString& lightStyleName() {
  static QString name;
  return name;
}

}  // namespace

// Colours fill the struct's members in declaration order: background, line, text, disabledText,
// hot.
FramePalette framePalette(bool dark) {
  if (dark) return {QColor(32, 32, 32), QColor(51, 51, 51), QColor(229, 232, 240), QColor(152, 162, 179), QColor(51, 56, 64)};
  return {QColor(243, 243, 243), QColor(224, 224, 224), QColor(27, 27, 27), QColor(96, 100, 112), QColor(229, 229, 235)};
}

// std::array's operator[] does no bounds check, so only the enum's values 0 to 18 are valid here.
QColor listColor(ListColor entry, bool dark) { return QColor((dark ? kDarkList : kLightList)[entry]); }

bool systemPrefersDark() {
#ifdef Q_OS_WIN
  const QSettings personalize(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QSettings::NativeFormat);
  const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
  // A missing value counts as light; only an explicit 0 selects dark.
  return light.isValid() && light.toInt() == 0;
#else
  // Elsewhere the desktop's own palette tells: a dark window colour means a dark desktop.
  return QApplication::style()->standardPalette().color(QPalette::Window).lightness() < 128;
#endif
}

// Mode 2 forces dark and 0 follows the system; any other value, 1 included, gives light, e.g.
// darkModeFor(0) on a dark desktop is true.
bool darkModeFor(int colorMode) { return colorMode == 2 || (colorMode == 0 && systemPrefersDark()); }

void applyApplicationTheme(bool dark) {
  // Captured before any dark style is installed, so the light branch restores the original style
  // rather than the dark one.
  if (lightStyleName().isEmpty()) lightStyleName() = QApplication::style()->name();
  if (!dark) {
    QApplication::setStyle(QStyleFactory::create(lightStyleName()));
    // Taking the style's standard palette drops every dark colour set on an earlier call.
    QApplication::setPalette(QApplication::style()->standardPalette());
    return;
  }
  // The native styles of some platforms ignore palettes; Fusion honours every colour.
  QApplication::setStyle(new DarkFieldStyle);
  const FramePalette frame = framePalette(true);
  QPalette p;
  p.setColor(QPalette::Window, frame.background);
  p.setColor(QPalette::WindowText, frame.text);
  // Fields a shade lighter than the window so they stand out; the quote list and the tree set
  // their own background from the list palette.
  p.setColor(QPalette::Base, QColor(45, 46, 50));
  // Alternate rows and the selection reuse dark list-table entries, keeping plain widgets in step
  // with the tree and list.
  p.setColor(QPalette::AlternateBase, listColor(kListLotBackground, true));
  p.setColor(QPalette::Text, listColor(kListText, true));
  p.setColor(QPalette::Button, QColor(45, 45, 48));
  p.setColor(QPalette::ButtonText, frame.text);
  p.setColor(QPalette::Highlight, listColor(kListSelectedBackground, true));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(45, 45, 48));
  p.setColor(QPalette::ToolTipText, frame.text);
  p.setColor(QPalette::PlaceholderText, frame.disabledText);
  p.setColor(QPalette::Link, QColor(94, 160, 255));
  p.setColor(QPalette::Light, QColor(70, 70, 74));
  p.setColor(QPalette::Midlight, QColor(58, 58, 62));
  p.setColor(QPalette::Mid, QColor(88, 90, 96));
  p.setColor(QPalette::Dark, QColor(20, 20, 20));
  p.setColor(QPalette::Shadow, Qt::black);
  // Only these three text roles get an explicit disabled colour.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, frame.disabledText);
  QApplication::setPalette(p);
}

}  // namespace pv
