/*
 * Attaches a suggestion popup to a line edit. Each edit asks the local symbol directory for rows
 * and shows them in a SuggestPopupWindow under the field. When shouldLookUpOnline agrees, the edit
 * also starts a single-shot timer before the online lookup is asked in the background. An event
 * filter on the field sends Enter, Escape, Tab and the arrow and page keys to the list, and it
 * hides the popup when the field loses focus. m_sequence rises on every edit and pick, so an
 * online answer for text that has since changed is dropped.
 */
#include "symbols/ui/symbol_suggest.h"

#include "model/background_job.h"
#include "platform/qt_text.h"
#include "symbols/suggestion_list.h"
#include "symbols/symbol_directory_state.h"
#include "symbols/symbol_text.h"
#include "symbols/ui/suggest_popup_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace pv {
namespace {

// The most rows the local directory is asked for per edit.
constexpr size_t kPopupRows = 10;
constexpr int kLookupDelayMs = 400;
constexpr int kFollowFieldMs = 100;

// A function-local static created on first use; every suggester reads it at the moment it asks, so
// setOnlineSymbolLookup reaches suggesters that are already attached.
OnlineSymbolLookup& onlineLookup() {
  static OnlineSymbolLookup lookup;
  return lookup;
}

// Keeps the popup's list in step with the field: typing, the keys, the pause before the
// online lookup and following the field when the dialog moves.
class SymbolSuggest final : public QObject {
 public:
  // The field is the QObject parent, so the suggester is deleted with the field. m_list reads
  // m_options, which is declared before it and so already holds the moved options.
  SymbolSuggest(QLineEdit* field, QWidget* anchor, SuggestOptions options)
      : QObject(field),
        m_field(field),
        m_anchor(anchor),
        m_options(std::move(options)),
        m_list(m_options.maxSymbolLength),
        m_window(new SuggestPopupWindow(m_list, field)) {
    setObjectName(QStringLiteral("symbolSuggest"));
    m_lookupDelay.setSingleShot(true);
    m_lookupDelay.setInterval(kLookupDelayMs);
    m_follow.setInterval(kFollowFieldMs);
    connect(&m_lookupDelay, &QTimer::timeout, this, [this] { askOnline(); });
    connect(&m_follow, &QTimer::timeout, this, [this] { followField(); });
    connect(field, &QLineEdit::textEdited, this, [this] { suggestForText(); });
    connect(m_window, &SuggestPopupWindow::rowHovered, this, [this](int row) {
      m_list.highlightRow(row);
      m_window->update();
    });
    connect(m_window, &SuggestPopupWindow::rowClicked, this, [this](int row) { pick(row); });
    // The field's key and focus events pass through eventFilter before the field sees them.
    field->installEventFilter(this);
  }
  // m_window is a QPointer: if the window is already gone, data() is null and the delete does
  // nothing.
  ~SymbolSuggest() override { delete m_window.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_field) return false;
    // FocusOut hides the popup but is not consumed, so the field still handles it.
    if (event->type() == QEvent::FocusOut) hide();
    if (event->type() != QEvent::KeyPress) return false;
    return handleKey(static_cast<QKeyEvent*>(event)->key());
  }

 private:
  std::string trimmedText() const { return std::string(trimDirectoryBlanks(fromQt(m_field->text()))); }

  // True when the key was used up here.
  bool handleKey(int key) {
    // Whether the popup was open decides each key: Up and the page keys act only while it is
    // shown, and Down on a closed popup reopens suggestions for the current text.
    const bool shown = m_window->isVisible();
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (shown && m_list.highlight() >= 0) {
          pick(m_list.highlight());
          return true;
        }
        hide();
        return false;  // the dialog presses its OK button
      case Qt::Key_Escape:
        if (!shown) return false;
        hide();
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: hide(); return false;
      case Qt::Key_Up: return shown && moveHighlight(SuggestionList::Key::up);
      case Qt::Key_Down:
        if (!shown) {
          suggestForText();
          return true;
        }
        return moveHighlight(SuggestionList::Key::down);
      case Qt::Key_PageUp: return shown && moveHighlight(SuggestionList::Key::pageUp);
      case Qt::Key_PageDown: return shown && moveHighlight(SuggestionList::Key::pageDown);
      default: return false;
    }
  }

  bool moveHighlight(SuggestionList::Key key) {
    m_list.move(key);
    m_window->update();
    return true;
  }

  void suggestForText() {
    // Stopping the timer and bumping the sequence make a pending or in-flight online lookup for
    // the earlier text come to nothing.
    m_lookupDelay.stop();
    ++m_sequence;
    const std::string text = trimmedText();
    if (SuggestionList::showsNothingFor(text)) {
      hide();
      return;
    }
    std::vector<SymbolSuggestion> rows = symbolDirectory().get()->suggest(text, kPopupRows);
    const size_t found = rows.size();
    showRows(std::move(rows));
    // The local count goes in so shouldLookUpOnline can decide, and m_lastAsked keeps the same
    // text from being sent twice.
    if (shouldLookUpOnline(found, text, m_lastAsked)) m_lookupDelay.start();
  }

  void showRows(std::vector<SymbolSuggestion> rows) {
    // The caller's existing symbols are fetched only if a callback was given; otherwise none are
    // marked.
    m_list.show(std::move(rows), fromQt(m_field->text()),
                m_options.existingSymbols ? m_options.existingSymbols() : std::vector<std::string>());
    if (!m_list.visible()) {
      hide();
      return;
    }
    m_window->place(m_field, m_anchor);
    // The rect is recorded so followField re-places the popup only when the field has actually
    // moved.
    m_placedAt = fieldRect();
    m_window->show();
    m_window->update();
    m_follow.start();
  }

  void hide() {
    m_list.hide();
    m_window->hide();
    m_follow.stop();
  }

  // Global coordinates change when the dialog moves, even though the field's geometry inside the
  // dialog does not.
  QRect fieldRect() const { return QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()); }

  void followField() {
    if (!m_window->isVisible() || !m_field->hasFocus()) {
      hide();
      return;
    }
    if (fieldRect() == m_placedAt) return;
    m_window->place(m_field, m_anchor);
    m_placedAt = fieldRect();
  }

  void pick(int row) {
    if (row < 0 || row >= static_cast<int>(m_list.rows().size())) return;
    // The row is copied before hide(), so it does not depend on what m_list keeps once hidden.
    const SymbolSuggestion chosen = m_list.rows()[static_cast<size_t>(row)];
    hide();
    m_field->setText(toQt(chosen.symbol));  // setText is no edit: no new suggestions
    m_field->setCursorPosition(static_cast<int>(m_field->text().size()));
    // Bumping the sequence and stopping the timer keep a late online answer from reopening the
    // popup over the picked symbol.
    ++m_sequence;
    m_lookupDelay.stop();
    if (m_options.onPick) m_options.onPick(toQt(chosen.symbol), toQt(chosen.name));
    m_field->setFocus();
  }

  void askOnline() {
    const OnlineSymbolLookup& lookup = onlineLookup();
    const std::string text = trimmedText();
    // The check is repeated with a count of 0 against the current text, and a lookup without a
    // worker, dispatcher or ask function asks nothing.
    if (!lookup.ask || !lookup.work || !lookup.ui || !shouldLookUpOnline(0, text, m_lastAsked)) return;
    m_lastAsked = text;  // a failed request is not repeated for the same text
    // ask runs on a worker; the reply holds only a QPointer and the sequence at ask time, so it
    // does nothing once the suggester has been deleted.
    runInBackground(
        *lookup.work, lookup.ui, m_receiver, [ask = lookup.ask, text] { return ask(text); },
        [self = QPointer<SymbolSuggest>(this), sequence = m_sequence,
         text](std::optional<std::vector<SymbolSuggestion>> rows) {
          if (self) self->lookupAnswered(sequence, text, std::move(rows));
        });
  }

  void lookupAnswered(int sequence, const std::string& query, std::optional<std::vector<SymbolSuggestion>> rows) {
    // The rows are shown only if they arrived, no newer edit or pick came in, the field still
    // holds the asked text and it still has focus.
    if (!rows || sequence != m_sequence || trimmedText() != query || !m_field->hasFocus()) return;
    showRows(std::move(*rows));
  }

  QLineEdit* m_field;
  QPointer<QWidget> m_anchor;
  SuggestOptions m_options;
  SuggestionList m_list;
  QPointer<SuggestPopupWindow> m_window;
  QTimer m_lookupDelay;
  QTimer m_follow;
  QRect m_placedAt;
  std::string m_lastAsked;
  int m_sequence = 0;
  ReceiverToken m_receiver = makeReceiverToken();
};

}  // namespace

void setOnlineSymbolLookup(OnlineSymbolLookup lookup) { onlineLookup() = std::move(lookup); }

void attachSymbolSuggest(QLineEdit* field, QWidget* anchor, SuggestOptions options) {
  // A suggester already attached is found by its object name among the field's direct children and
  // deleted, so attaching twice leaves one.
  if (auto* previous = field->findChild<QObject*>(QStringLiteral("symbolSuggest"), Qt::FindDirectChildrenOnly))
    delete previous;
  new SymbolSuggest(field, anchor, std::move(options));
}

}  // namespace pv
