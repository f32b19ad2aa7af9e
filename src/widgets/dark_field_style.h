#pragma once
#include <QProxyStyle>

namespace pv {

// Fusion, with the outlines of fields and check boxes drawn for a dark window. Fusion takes
// those outlines from a shade darker than the window colour, which all but vanishes on a dark
// window; here they are drawn as if the window were a mid grey, so every field and box keeps
// a visible edge while the window itself stays dark.
class DarkFieldStyle : public QProxyStyle {
 public:
  DarkFieldStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

}  // namespace pv
