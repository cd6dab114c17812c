#pragma once
// A text box of one number within a range (the EQ's "Amount %" and "Width %", the "Dynamics %" amount):
// what is typed applies when it is a number within the range; anything else is refused with an error that
// says why and names the range, and the box shows the value in force again.

#include <string>

namespace vorn {

struct Workspace;

struct RangeBox {
    const char* control;  // the box; its value in force is kept under the same name
    const char* label;    // as the window captions it: "Amount %"
    const char* what;     // what the number is, in the refusal: "the amount"
    double low = 0;
    double high = 100;
    double empty = 100;  // an empty box reads as this, and so does a box that never held a value
};

// The value in force after reading the box (see above); refusals are raised through the error protocol:
//   "Amount %: '500' is outside -100 to 200; the amount stays 100 %."
//   "Amount %: 'abc' is not a number; the amount stays 100 %."
double ReadRangeBox(Workspace& ws, const RangeBox& box);

// Whether `text` is a number within the box's range.
bool InRange(const RangeBox& box, const std::string& text);

}  // namespace vorn
