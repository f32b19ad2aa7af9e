#pragma once
#include "drawings/drawing.h"

#include <string>
#include <string_view>
#include <vector>

namespace pv {

// The stored form of a symbol's drawings: "key|colour|value1|value2|t1,p1,t2,p2,...|text" per
// drawing, drawings separated by ";". Numbers are written the same in every locale; the note's
// control bytes and "%", ";", "|" are escaped as "%XX". Empty for no drawings.
std::string writeDrawings(const std::vector<Drawing>& drawings);

// Reads the stored form, and the older "key,t1,p1,t2,p2,value1[,colour]" items of the first five
// tools. A damaged item is skipped; the rest load, normalised. Never more than 500.
std::vector<Drawing> readDrawings(std::string_view text);

}  // namespace pv
