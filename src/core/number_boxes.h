#pragma once
// The window's number boxes that read numbers leniently (Smooth Q, the crossovers, the offsets, Width, ...)
// while the user types into them. Each keeps its own reading of numbers once the edit ends; a text in which
// that reading finds no number at all ("abc") is refused instead of being read as 0: the box gets back the
// text in force before the typing, and an error names the box and the refused text.

#include <string>
#include <string_view>

namespace vorn {

struct Workspace;

// The caption the window shows for a number box ("Smooth Q" for `QFinal`), or "" when `name` is not one.
std::string NumberBoxCaption(std::string_view name);

// Whether `text` begins (after spaces) with a number: an optional sign, then digits, or a point or comma
// followed by a digit. "1.5", "-3", ".1", " 9", "2 dB" do; "", "abc", "-", "." do not.
bool StartsWithNumber(std::string_view text);

// A keystroke in the box: the box's control takes the text at once; the text in force before the first
// keystroke of the edit is kept.
void TypeIntoNumberBox(Workspace& ws, const std::string& name, const std::string& text);

// The edit ends (Return, or the focus leaves the box). Returns true when the text stands (it holds a number,
// or nothing was typed); otherwise the control gets back the text in force and the error
// "<caption>: "<text>" is not a number; it stays <text in force>" is raised.
bool FinishNumberBox(Workspace& ws, const std::string& name);

}  // namespace vorn
