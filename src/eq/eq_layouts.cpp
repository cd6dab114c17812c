/*
 * Builds the fixed graphic EQ layouts and makes a chosen one current. MakeFixedLayout picks
 * between typed tables, evenly stepped bands and a piano-key formula, and SetCurrentLayout copies
 * the result into the workspace. SelectEqLayout ties these together: it checks that an EQ Final is
 * loaded, copies the layout, then saves it. Frequencies and labels are parallel lists throughout,
 * so a change to one needs the matching change in the other.
 */
#include "eq/eq_layouts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/host.h"
#include "core/number_text.h"
#include "core/program_log.h"
#include "core/workspace.h"
#include "eq/user_eq_file.h"

namespace vorn {
namespace {

EqLayout Listed(std::string title, std::vector<double> freq, std::vector<std::string> labels) {
    return {std::move(title), std::move(freq), std::move(labels)};
}

// Bands first, first + step, ... labelled with their frequency as plain text.
EqLayout Stepped(std::string title, int bands, double first, double step) {
    EqLayout layout{std::move(title), {}, {}};
    for (int k = 1; k <= bands; ++k) {
        // Each band is computed from the first one, not from its neighbour, so rounding does not
        // add up: with first 5 and step 2.5, band 3 is 5 + 2.5 * 2 = 10.
        const double f = first + step * (k - 1);
        layout.freq.push_back(f);
        layout.labels.push_back(PlainText(f));
    }
    return layout;
}

// The frequency rounded to five significant digits, as the nearest double to that decimal.
double FiveDigits(double hz) {
    char text[32];
    // One digit before the point and four after it make five: 29.135235 is written as 2.9135e+01
    // and read back as 29.135.
    std::snprintf(text, sizeof text, "%.4e", hz);
    return std::strtod(text, nullptr);
}

// One band per piano key from A0 to D#7 (keys 1..79), then E7..A#7 and C8 with their listed frequencies.
EqLayout KeysLayout() {
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    EqLayout layout{"Keys 86 Band Graphic Equalizer", {}, {}};
    for (int m = 1; m <= 79; ++m) {
        // The 9 makes key 1 land on A, while the octave number rises at C: m = 1 gives note 9,
        // octave 0 (A0), and m = 4 gives note 0, octave 1 (C1).
        const int note = (m - 1 + 9) % 12;
        const int octave = (m - 1 + 9) / 12;
        layout.labels.push_back(std::string(kNames[note]) + std::to_string(octave));
        // Equal temperament around key 49, A4 at 440 Hz: twelve keys double the frequency, so key
        // 1 is 440 / 16 = 27.5 Hz.
        layout.freq.push_back(FiveDigits(440 * std::pow(2.0, (m - 49) / 12.0)));
    }
    // The index is the key number minus one. The formula gives 659.26 for E5, so the listed value
    // has to be written after the loop to replace it.
    layout.freq[55] = 659.25;  // band 56, E5
    layout.freq[74] = 1979.5;  // band 75, B6
    const std::vector<std::string> topLabels = {"E7", "F7", "F#7", "G7", "G#7", "A7", "A#7", "C8"};
    const std::vector<double> topFreq = {2793.8, 2960, 3136, 3322.4, 3520, 3729.3, 3951.1, 4186};
    // The top bands go behind the 79 computed ones. Both insertions must add the same number of
    // entries, because SetCurrentLayout reads a label for each frequency.
    layout.labels.insert(layout.labels.end(), topLabels.begin(), topLabels.end());
    layout.freq.insert(layout.freq.end(), topFreq.begin(), topFreq.end());
    return layout;
}

EqLayout Firium50() {
    EqLayout layout{"Firium 50 Band Graphic Equalizer",
                    {18,   36,   56,   78,    102,   128,   157,   189,   224,   263,   306,  353,  405,
                     462,  525,  594,  670,   755,   847,   949,   1062,  1186,  1322,  1472, 1638, 1820,
                     2021, 2243, 2486, 2755,  3051,  3377,  3736,  4131,  4567,  5046,  5575, 6157, 6799,
                     7505, 8283, 9141, 10085, 11125, 12271, 13533, 14924, 16455, 18143, 19950},
                    {}};
    // Labels are derived from the table above, so changing a frequency there changes its label
    // too.
    for (double f : layout.freq) layout.labels.push_back(SignedPlainText(f));
    return layout;
}

EqLayout Full100() {
    EqLayout layout{"100 Bands Full Graphic Equalizer (1=200 Hz/100=20Khz)", {}, {}};
    for (int k = 1; k <= 100; ++k) {
        // The frequency is 200 times the band number while the label is the number itself: band 5
        // is 1000 Hz and band 100 is 20000 Hz.
        layout.freq.push_back(200.0 * k);
        layout.labels.push_back(SignedPlainText(k));
    }
    return layout;
}

EqLayout Highs41() {
    // The 40 stepped bands end at 10000 + 250 * 39 = 19750 Hz. The last band does not fit the
    // step, so it is appended by hand with a label of its own.
    EqLayout layout = Stepped("41 Bands Highs Graphic Equalizer", 40, 10000, 250);
    layout.freq.push_back(19950);
    layout.labels.push_back("20000");
    return layout;
}

EqLayout HighMids41() {
    // 41 bands from 2000 Hz in steps of 250 end at 2000 + 250 * 40 = 12000 Hz; only that last
    // label is replaced by a short form.
    EqLayout layout = Stepped("41 Bands High Mids Graphic Equalizer", 41, 2000, 250);
    layout.labels.back() = "12K";
    return layout;
}

}  // namespace

EqLayout MakeFixedLayout(FixedLayout layout) {
    // There is no default case, so a compiler can warn when a new enumerator has no layout here.
    switch (layout) {
        case FixedLayout::kStandard15:
            return Listed("Standard 15 Band Graphic Equalizer",
                          {20, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000, 16000},
                          {"20", "40", "64", "100", "160", "250", "400", "630", "1k", "1k6", "2k5", "4k",
                           "6k3", "10k", "16k"});
        case FixedLayout::kStandard31:
            // The labels are typed separately and need not equal the frequency: the top band lies
            // at 19950 Hz and reads 20k.
            return Listed("Standard 31 Band Graphic Equalizer",
                          {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                           250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                           3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 19950},
                          {"20",   "25",  "31",  "40",  "50",  "63",  "80",   "100",  "125", "160", "200",
                           "250",  "315", "400", "500", "630", "800", "1k",   "1k25", "1k6", "2k",  "2k5",
                           "3k15", "4k",  "5k",  "6k2", "8k",  "10k", "12k5", "16k",  "20k"});
        case FixedLayout::kKeys:
            return KeysLayout();
        case FixedLayout::kSamsung15:
            return Listed("Samsung 15 Band Graphic Equalizer",
                          {25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500, 4000, 6300, 10000, 16000},
                          {"25", "40", "63", "100", "160", "250", "400", "630", "1k", "1k6", "2k5", "4k",
                           "6k3", "10k", "16k"});
        case FixedLayout::kAlesis24:
            return Listed(
                "Alesis 24 Band Graphic Equalizer",
                {25,  34,   45,   60,   80,   107,  143,  191,  255,  340,   454,   607,
                 810, 1100, 1400, 1900, 2600, 3100, 4600, 6100, 8200, 11000, 15000, 19000},
                {"25",  "34",  "45",  "60",  "80",  "107", "143", "191", "255", "340", "454", "607",
                 "810", "1k1", "1k4", "1k9", "2k6", "3k1", "4k6", "6k1", "8k2", "11k", "15k", "19k"});
        case FixedLayout::kSonicFoundry10:
            return Listed("Sonic Foundry Plugin 10 Band Graphic Equalizer",
                          {20, 56, 113, 225, 450, 900, 1800, 3600, 7200, 15000},
                          {"20", "56", "113", "225", "450", "900", "1k8", "3k6", "7k2", "15k"});
        case FixedLayout::kSonicFoundry20:
            return Listed("Sonic Foundry Plugin 20 Band Graphic Equalizer",
                          {20,  28,  40,   56,   80,   113,  160,  225,  320,   450,
                           640, 900, 1300, 1800, 2500, 3600, 5100, 7200, 10000, 15000},
                          {"20",  "28",  "40",  "56",  "80",  "113", "160", "225", "320", "450",
                           "640", "900", "1k3", "1k8", "2k5", "3k6", "5k1", "7k2", "10k", "15k"});
        case FixedLayout::kFirium50:
            return Firium50();
        case FixedLayout::kBottomEnd55:
            // Covers 5 Hz to 5 + 2.5 * 54 = 140 Hz.
            return Stepped("55 Bands Bottom End Graphic Equalizer", 55, 5, 2.5);
        case FixedLayout::kLowMids49:
            // Covers 100 Hz to 100 + 50 * 48 = 2500 Hz, overlapping the bottom end layout below it
            // and the high mids layout above it, which starts at 2000 Hz.
            return Stepped("49 Bands Mid Lows Graphic Equalizer", 49, 100, 50);
        case FixedLayout::kHighMids41:
            return HighMids41();
        case FixedLayout::kHighs41:
            return Highs41();
        case FixedLayout::kFull100:
            return Full100();
    }
    // Reached only by a value that matches no enumerator; the result then has no title and no
    // bands.
    return {};
}

const std::vector<FixedLayoutButton>& FixedLayoutButtons() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Each row carries its own enumerator, so a button is matched to its layout without
    // relying on the row's position.
    static const std::vector<FixedLayoutButton> kButtons = {
        {FixedLayout::kStandard15, "PluginBand16eq", "Standard 15 Band EQ", "standard15"},
        {FixedLayout::kStandard31, "PluginBand32eq", "Standard 31 band EQ", "standard31"},
        {FixedLayout::kKeys, "PluginBandKeyeq", "Standard Keys ", "keys"},
        {FixedLayout::kSamsung15, "PluginSamsung15B", "Samsung 15 Band EQ", "samsung15"},
        {FixedLayout::kAlesis24, "PluginAlesis24B", "Alesis D224 24 Band EQ", "alesis24"},
        {FixedLayout::kSonicFoundry10, "PluginSonicFoundry10BEQ", "Sony 10 Band EQ", "sonic10"},
        {FixedLayout::kSonicFoundry20, "PluginSonicFoundry20BEQ", "Sony 20 Band Graphic EQ", "sonic20"},
        {FixedLayout::kFirium50, "ComFirium50bandBut1", "Firium Plugin 50 Band EQ Plugin", "firium50"},
        {FixedLayout::kBottomEnd55, "Complugineqbottomend", "Bottom end EQ", "bottom55"},
        {FixedLayout::kLowMids49, "ComPluginLowMidsEQ", "Low Mids EQ", "lowmids49"},
        {FixedLayout::kHighMids41, "ComPluginHighMidsEQ", "High Mids EQ", "highmids41"},
        {FixedLayout::kHighs41, "ComPluginHighsEQ", "Highs EQ", "highs41"},
        {FixedLayout::kFull100, "ComPluginFullBandEQ", "Full Band EQ", "full100"},
    };
    return kButtons;
}

void SetCurrentLayout(Workspace& ws, const EqLayout& layout) {
    ws.ui.Text("PluginBandsLabel") = layout.title;
    // A layout may hold at most kMaxBands (101) bands, the last index of the workspace arrays; the
    // largest fixed one has 100.
    ws.eq.bandCount = static_cast<int>(layout.freq.size());
    for (size_t k = 0; k < layout.freq.size(); ++k) {
        // The vectors count from 0 and the workspace from 1, so entry 0 is left alone: a 10-band
        // layout fills entries 1 to 10.
        ws.eq.bandFreq[k + 1] = layout.freq[k];
        ws.eq.bandLabel[k + 1] = layout.labels[k];
    }
}

void SelectEqLayout(Workspace& ws, Host& host, FixedLayout layout) {
    // Checked before anything is written, so a refusal leaves both the current layout and its
    // saved file as they were.
    if (!IsLoaded(ws, "Chart7label", "EQ Final not Loaded")) {
        RaiseError(ws, "No Final EQ Loaded, can't calculate preset");
        return;
    }
    SetCurrentLayout(ws, MakeFixedLayout(layout));
    // Must follow SetCurrentLayout: the save is handed only the workspace, not the layout.
    SaveCurrentEqLayout(ws, host);
    host.Yield();
}

}  // namespace vorn
