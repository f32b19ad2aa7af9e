#pragma once
#include "drawings/drawing.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pv {

class DrawingList;

// The Text Note dialog's text as a note keeps it: without carriage returns.
std::string noteText(std::string_view edited);

enum class NoteEdit { kUnchanged, kChanged, kRemoved };
// Stores an existing note's edited text, undoably; an empty text removes the note.
NoteEdit editNote(DrawingList& list, std::size_t index, std::string_view edited);

}  // namespace pv
