/*
 * Adds up one fixed width per character, chosen by byte value, so a text's width depends on its
 * bytes alone.
 */
#include "core/text_measure.h"

namespace vorn {
namespace {

// The switch takes out the narrow and wide characters before the range tests give the other
// letters their width: "Win" is 1.10 + 0.35 + 0.72 = 2.17 ems. The first byte of a longer UTF-8
// sequence ends at 0.80.
double CharEms(unsigned char c) {
    if ((c & 0xC0) == 0x80) return 0;  // inside a UTF-8 sequence: counted at its first byte
    if (c >= '0' && c <= '9') return 0.70;
    switch (c) {
        case ' ':
        case 'i':
        case 'j':
        case 'l':
        case '\'':
        case '|':
            return 0.35;
        case '.':
        case ',':
        case ':':
        case ';':
        case 'I':
        case '/':
            return 0.38;
        case 'f':
        case 't':
        case 'r':
        case '-':
        case '(':
        case ')':
            return 0.50;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
        case '%':
            return 1.10;
        default:
            break;
    }
    if (c >= 'a' && c <= 'z') return 0.72;
    if (c >= 'A' && c <= 'Z') return 0.84;
    return 0.80;
}

}  // namespace

double TextEms(std::string_view text) {
    double ems = 0;
    for (const char c : text) ems += CharEms(static_cast<unsigned char>(c));
    return ems;
}

}  // namespace vorn
