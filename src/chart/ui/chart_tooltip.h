#pragma once
#include <QString>

class QFont;

namespace pv {

// The tip as rich text for QToolTip: lines broken at word boundaries (inside a word only when the
// word alone is wider) so that none is wider than `maxWidth` pixels of `font`; the text's own line
// feeds stay line breaks.
QString wrappedTipText(const QString& text, const QFont& font, double maxWidth);

}  // namespace pv
