#pragma once
// Hostile inputs shared by the tests of the file readers: a valid file cut at its lines, number texts at
// the edges of the number reading, and file names that hold shell syntax, quotes, commas, line breaks and
// bytes that are not UTF-8.

#include <string>
#include <vector>

namespace vorn::testing {

// The prefixes of `content` that end just after a line end, plus each of them followed by the first half
// of the next line, for every `stride`-th line (the first `everyLineBefore` lines always). The whole
// content is not among them.
inline std::vector<std::string> CutAtLines(const std::string& content, size_t stride = 1,
                                           size_t everyLineBefore = 0) {
    std::vector<std::string> cuts;
    size_t line = 0;
    for (size_t start = 0; start < content.size(); ++line) {
        size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        if (line < everyLineBefore || line % stride == 0) {
            cuts.push_back(content.substr(0, start));
            cuts.push_back(content.substr(0, start + (end - start) / 2));
        }
        start = end;
    }
    return cuts;
}

// Number texts at the edges of the leading-number reading.
inline const std::vector<std::string>& HostileNumberTexts() {
    static const std::vector<std::string> texts = {
        "1e999", "-1e999", "nan", "-nan", "inf", "-0", "2147483648", "-2147483649", "4294967296",
        "1e308", "-1e308", "1.7976931348623157e308", "4.9e-324", "", "\xFF\xFE", "0x10", "1,5"};
    return texts;
}

// File names (without folder) that a shell or a careless reader would take apart.
inline const std::vector<std::string>& HostileFileNames() {
    static const std::vector<std::string> names = {
        "with blanks and  two.x",  "quote\"d 'single'.x", "semi;colon && |pipe|.x", "$(touch pwned) `x`.x",
        "new\nline\r.x",           "\xFF\xFE not utf8 \xC3(.x", "comma, name.x",          "-starts-with-dash.x",
        "tab\there.x"};
    return names;
}

}  // namespace vorn::testing
