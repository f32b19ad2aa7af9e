/*
 * Tests editNote on a DrawingList and the status line that drawingRowStatus builds from a
 * DrawingRowState. The note test chains its edits so that each undo step can be checked in turn.
 * Each status case sets only the fields that select one message.
 */
#include "drawings/drawing_edits.h"
#include "drawing_fixture.h"
#include "drawings/drawing_list.h"
#include "drawings/drawing_status.h"
#include "drawings/drawing_tools.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using namespace pv::testing;

TEST(DrawingEdits, NoteEditsAreUndoableAndEmptyRemoves) {
  DrawingList list;
  Drawing note = make(kTextNote, {at(2, 100)});
  note.text = "old";
  list.add(note);
  // Setting the same text records nothing, which is why two undos later are enough to get back to
  // "old".
  EXPECT_EQ(editNote(list, 0, "old"), NoteEdit::kUnchanged);
  // CR LF is stored as LF, as the next check shows.
  EXPECT_EQ(editNote(list, 0, "new\r\nline"), NoteEdit::kChanged);
  EXPECT_EQ(list.drawings()[0].text, "new\nline");
  // A lone carriage return leaves no text once normalized, so the note is removed rather than
  // emptied.
  EXPECT_EQ(editNote(list, 0, "\r"), NoteEdit::kRemoved);
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(list.undo());
  EXPECT_EQ(list.drawings()[0].text, "new\nline");
  ASSERT_TRUE(list.undo());
  EXPECT_EQ(list.drawings()[0].text, "old");
  // Index 5 is past the end, and the edit reports kUnchanged instead of failing.
  EXPECT_EQ(editNote(list, 5, "x"), NoteEdit::kUnchanged);
}

TEST(DrawingEdits, RowStatus) {
  // Fields a case does not name keep their defaults. In Placing, clicksDone 2 selects the Fib
  // Extension prompt for point C.
  const struct {
    const char* name;
    DrawingRowState state;
    const char* text;
  } cases[] = {
      {"Nothing", {}, ""},
      {"One", {.count = 1}, "1 drawing"},
      {"Hidden", {.count = 3, .hidden = true}, "3 drawings (hidden)"},
      {"Placing",
       {.activeTool = kFibExtension, .clicksDone = 2, .count = 3},
       "Fib Extension: Click the end of the retracement (C)   \xC2\xB7   Esc to cancel"},
      {"Comparing",
       {.activeTool = kTrendLine, .comparing = true},
       "Drawings are not available while comparing symbols"},
      {"Selected",
       {.selectedType = kRectangle, .count = 2},
       "Rectangle selected   \xC2\xB7   drag to move, drag a handle to reshape   \xC2\xB7   Del to delete   \xC2\xB7   "
       "Ctrl+Z to undo"},
      {"DroppedOldest",
       {.selectedType = kTrendLine, .count = 500, .droppedOldest = true},
       "The oldest drawing was removed to make room: a symbol keeps at most 500 drawings"},
  };
  for (const auto& c : cases) EXPECT_EQ(drawingRowStatus(c.state), c.text) << c.name;
}

}  // namespace
}  // namespace pv
