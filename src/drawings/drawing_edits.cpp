/*
 * Turns the Text Note dialog's text into a note's stored text and applies it to an existing note
 * in a DrawingList. The edit either leaves the note as it is, replaces it with an undo step, or
 * removes it.
 */
#include "drawings/drawing_edits.h"

#include "drawings/drawing_list.h"

namespace pv {

std::string noteText(std::string_view edited) {
  std::string text;
  for (const char c : edited)
    if (c != '\r') text += c;
  return text;
}

NoteEdit editNote(DrawingList& list, std::size_t index, std::string_view edited) {
  if (index >= list.size()) return NoteEdit::kUnchanged;
  const Drawing& before = list.drawings()[index];
  std::string text = noteText(edited);
  // The comparison is made after carriage returns are stripped, so a dialog that only added '\r'
  // counts as no edit and leaves no undo step.
  if (text == before.text) return NoteEdit::kUnchanged;
  if (text.empty()) {
    list.remove(index);
    return NoteEdit::kRemoved;
  }
  Drawing now = before;
  now.text = std::move(text);
  normalizeDrawing(now);
  // `before` refers into the list that changed() modifies, so its pre-edit state is copied out
  // first.
  const Drawing copy = before;
  list.changed(index, std::move(now), copy);
  return NoteEdit::kChanged;
}

}  // namespace pv
