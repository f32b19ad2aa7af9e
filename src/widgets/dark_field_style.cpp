#include "widgets/dark_field_style.h"

#include <QStyleFactory>
#include <QStyleOption>

namespace pv {
namespace {

// Fusion darkens the window colour by 140% for outlines: this gives about (89, 89, 93).
const QColor kOutlineWindow(125, 125, 130);

// Draws with a copy of the option whose window colour gives a visible outline; false when the
// option is not of the type the element is drawn with, so that it is drawn as it came.
template <typename Option, typename Draw>
bool drawOutlined(const QStyleOption* option, Draw draw) {
  const auto* typed = qstyleoption_cast<const Option*>(option);
  if (!typed) return false;
  Option outlined(*typed);
  outlined.palette.setColor(QPalette::Window, kOutlineWindow);
  draw(&outlined);
  return true;
}

}  // namespace

DarkFieldStyle::DarkFieldStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void DarkFieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  const auto draw = [&](const QStyleOption* outlined) {
    QProxyStyle::drawPrimitive(element, outlined, painter, widget);
  };
  // Item views draw their check boxes through PE_IndicatorCheckBox too.
  if (element == PE_PanelLineEdit || element == PE_FrameLineEdit) {
    if (drawOutlined<QStyleOptionFrame>(option, draw)) return;
  } else if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
    if (drawOutlined<QStyleOptionButton>(option, draw)) return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void DarkFieldStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  const auto draw = [&](const QStyleOption* outlined) {
    QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(outlined), painter, widget);
  };
  if (control == CC_ComboBox) {
    if (drawOutlined<QStyleOptionComboBox>(option, draw)) return;
  } else if (control == CC_SpinBox) {
    if (drawOutlined<QStyleOptionSpinBox>(option, draw)) return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace pv
