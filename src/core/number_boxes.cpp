/*
 * Guards edits of the lenient number boxes. TypeIntoNumberBox runs for each keystroke and
 * FinishNumberBox at the end of the edit; between them the fallback text sits in
 * ws.run.numberBoxesInForce under the box's name, and an entry there means that an edit is open.
 * StartsWithNumber decides whether the typed text stands.
 */
#include "core/number_boxes.h"

#include <array>
#include <cctype>
#include <utility>

#include "core/program_log.h"
#include "core/workspace.h"
#include "dynamics/dynamics_choice.h"
#include "eq/match_eq_choice.h"

namespace vorn {
namespace {

// The boxes that read their text as numbers the lenient way (a text without a number reads as 0). The
// Amount, Ceiling and Weight boxes are not here: they refuse such texts themselves when they take them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNumberBoxes{{
    {"QFinal", "Smooth Q"},
    {"DFG", "Corrected Diviation"},
    {"Addsubstract1", "Calculate dB"},
    {"txtBO", "Offset in bytes to chunk"},
    {"Multiband1", "Crossover 1"},
    {"Multiband2", "Crossover 2"},
    {"Multiband3", "Crossover 3"},
    {"Qmulti", "Multiband Q"},
    {kWidthBox, "Width"},
    {kDynamicsAmountBox, "Dynamics %"},
}};

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string NumberBoxCaption(std::string_view name) {
    for (const auto& [box, caption] : kNumberBoxes)
        if (box == name) return std::string(caption);
    return {};
}

bool StartsWithNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // With the sign skipped, "-.5" fails here at the point but passes the next test by the digit
    // behind it; "-" runs out of text and fails both.
    if (at < text.size() && IsDigit(text[at])) return true;
    return at + 1 < text.size() && (text[at] == '.' || text[at] == ',') && IsDigit(text[at + 1]);
}

void TypeIntoNumberBox(Workspace& ws, const std::string& name, const std::string& text) {
    // try_emplace leaves an existing entry alone, so later keystrokes cannot replace the saved
    // text with a half-typed one.
    ws.run.numberBoxesInForce.try_emplace(name, ws.ui.Text(name));
    ws.ui.Text(name) = text;
}

bool FinishNumberBox(Workspace& ws, const std::string& name) {
    const auto kept = ws.run.numberBoxesInForce.find(name);
    if (kept == ws.run.numberBoxesInForce.end()) return true;
    const std::string inForce = kept->second;
    // The edit closes whether or not the text stands, so the next keystroke saves afresh. The copy
    // comes first because erasing destroys the entry.
    ws.run.numberBoxesInForce.erase(kept);
    const std::string typed = ws.ui.Text(name);
    if (StartsWithNumber(typed)) return true;
    ws.ui.Text(name) = inForce;
    const size_t shown = inForce.find_first_not_of(' ');
    RaiseError(ws, NumberBoxCaption(name) + ": \"" + typed + "\" is not a number; it stays " +
                       (shown == std::string::npos ? inForce : inForce.substr(shown)));
    return false;
}

}  // namespace vorn
