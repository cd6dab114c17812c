#pragma once
// One cell of the spectrum or signals table: the exact text it shows, with the number that the
// leading-number reading gives for that text kept beside it.

#include <string>
#include <string_view>

#include "core/number_text.h"

namespace vorn {

class TableCell {
public:
    const std::string& Text() const { return text_; }
    // The leading-number reading of Text(); an empty or non-numeric text reads as 0.
    double Value() const { return value_; }

    // Stores the number as short number text (rounded to two decimals).
    void SetNumber(double value) { SetText(ShortNumberText(value)); }
    // Stores a text unchanged.
    void SetText(std::string_view text) {
        text_.assign(text);
        value_ = Val(text_);
    }

private:
    std::string text_;
    double value_ = 0.0;
};

}  // namespace vorn
