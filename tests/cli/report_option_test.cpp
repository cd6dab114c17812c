// `vorn compare ... --report FILE.pdf`: the mastering report as a PDF, read back with poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "eq/comparison_files.h"
#include "eq/eq_layouts.h"
#include "support/run_vorn.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using testing::RunVorn;
using testing::TempFolder;
using testing::VornRun;

// Runs a command line of the test's own making; its standard output, or "" with `ok` false when it failed.
std::string RunTool(const std::string& command, bool* ok) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    *ok = pclose(pipe) == 0;
    return out;
}

struct Files {
    TempFolder folder;
    std::string source, reference;
    Files() {
        source = testing::WriteComparisonFile(
            folder.File("mix.vrn"), {[](int row, int channel) { return -40 + row % 17 + channel; }, -30});
        reference = testing::WriteComparisonFile(
            folder.File("master.vrn"), {[](int row, int) { return -33 + row % 5 * 0.5; }, -20, "Ann"});
    }
};

// The rows of a grid in `vorn compare --json` output ("NAME":[["a","b"],["c","d"]]); texts without quotes.
std::vector<std::vector<std::string>> JsonGrid(const std::string& json, const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    const size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos) return rows;
    const std::string grid = json.substr(at, json.find("]]", at) + 1 - at);
    const std::regex row("\\[([^\\]\\[]*)\\]"), cell("\"([^\"]*)\"");
    for (std::sregex_iterator r(grid.begin(), grid.end(), row), end; r != end; ++r) {
        const std::string cells = (*r)[1];
        rows.emplace_back();
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c)
            rows.back().push_back((*c)[1]);
    }
    return rows;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A binary PPM (P6) picture: its size and the colour of each pixel.
struct Ppm {
    int width = 0, height = 0;
    std::string pixels;  // RGB, row by row
    explicit Ppm(const std::string& bytes) {
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255) width = height = 0;
        pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    }
    size_t Count(bool (*what)(int r, int g, int b)) const {
        size_t count = 0;
        for (size_t i = 0; i + 2 < pixels.size(); i += 3)
            count += what(static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
                          static_cast<unsigned char>(pixels[i + 2]));
        return count;
    }
};

TEST(ReportOption, PdfHoldsTheBandGainsAsTextAndPagesThatArePictures) {
    Files f;
    const std::string pdf = f.folder.File("report.pdf");
    const VornRun run = RunVorn(
        f.folder, "compare " + f.source + " " + f.reference + " --layout standard15 --json --report " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;

    bool ok = false;
    const std::string info = RunTool("pdfinfo " + pdf, &ok);
    ASSERT_TRUE(ok) << "pdfinfo (poppler-utils) could not read " << pdf;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Title: +VORN Mastering Report\n"))) << info;

    // Each band's row of the grid, its texts in order on one line of the page's text.
    const std::string text = RunTool("pdftotext -layout " + pdf + " -", &ok);
    ASSERT_TRUE(ok);
    const auto bands = JsonGrid(run.out, "MSFlexGrid7");
    ASSERT_GE(bands.size(), 16u);
    EXPECT_EQ(bands[0], (std::vector<std::string>{"Freq", "Mono", "Left", "Right"}));
    for (size_t r = 0; r <= 15; ++r) {
        std::string pattern = "\n *";
        for (const std::string& cell : bands[r])
            pattern += std::regex_replace(Trimmed(cell), std::regex("[.]"), "\\.") + " +";
        pattern.resize(pattern.size() - 2);
        EXPECT_TRUE(std::regex_search(text, std::regex(pattern + " *\n")))
            << "band row " << r << ": " << pattern;
    }
    for (const char* part : {"VORN Mastering Report", "Band gains dB", "Ann", "Multiband analysis", "Signals",
                             "Effectiveness", "page 1 of"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    // Page 1 (texts and tables) and page 2 (charts) as pictures of an A4 page at 36 dots per inch.
    for (const int page : {1, 2}) {
        const std::string picture = RunTool(
            "pdftoppm -r 36 -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf, &ok);
        ASSERT_TRUE(ok);
        const Ppm ppm(picture);
        EXPECT_EQ(ppm.width, 298) << page;
        EXPECT_EQ(ppm.height, 421) << page;
        const size_t all = static_cast<size_t>(ppm.width) * static_cast<size_t>(ppm.height);
        const size_t inked = ppm.Count([](int r, int g, int b) { return r + g + b < 600; });
        EXPECT_GT(inked, all / 50) << "page " << page << " is nearly blank";
        EXPECT_LT(inked, all / 2) << "page " << page;
        // The spectrum's red source curve is drawn on page 2, none on page 1.
        const size_t red = ppm.Count([](int r, int g, int b) { return r > 180 && g < 90 && b < 90; });
        if (page == 1) {
            EXPECT_EQ(red, 0u);
        } else {
            EXPECT_GT(red, 100u);
        }
    }
}

// The words of a PDF as `pdftotext -bbox` finds them: page number, text and height in points.
struct PdfWord {
    int page = 0;
    std::string text;
    double height = 0;
    double bottom = 0;  // points from the top of the page
};

std::vector<PdfWord> PdfWords(const std::string& bbox) {
    std::vector<PdfWord> words;
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    int pageNumber = 0;
    size_t at = 0;
    for (std::sregex_iterator w(bbox.begin(), bbox.end(), word), end; w != end; ++w) {
        const auto position = static_cast<size_t>(w->position());
        for (size_t p = bbox.find("<page ", at); p != std::string::npos && p < position;
             p = bbox.find("<page ", p + 1)) {
            ++pageNumber;
            at = p + 1;
        }
        words.push_back({pageNumber, (*w)[5], std::stod((*w)[4]) - std::stod((*w)[2]), std::stod((*w)[4])});
    }
    return words;
}

TEST(ReportOption, TypeIsReadableAtFullSizeAndEveryChartHasALegend) {
    Files f;
    const std::string pdf = f.folder.File("report.pdf");
    const VornRun run = RunVorn(f.folder, "compare " + f.source + " " + f.reference + " --report " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    bool ok = false;
    // Every font is embedded, so the report reads the same everywhere.
    const std::string fonts = RunTool("pdffonts " + pdf, &ok);
    ASSERT_TRUE(ok) << fonts;
    EXPECT_NE(fonts.find("DejaVu"), std::string::npos) << fonts;
    std::istringstream fontLines(fonts.substr(fonts.find("---")));
    std::string line;
    std::getline(fontLines, line);
    while (std::getline(fontLines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        ASSERT_GE(field.size(), 5u) << line;
        EXPECT_EQ(field[field.size() - 5], "yes") << "not embedded: " << line;
    }

    const std::vector<PdfWord> words = PdfWords(RunTool("pdftotext -bbox " + pdf + " -", &ok));
    ASSERT_TRUE(ok);
    ASSERT_GT(words.size(), 200u);
    // The 18 pt title gives the height of a word per point of type in this font.
    double perPoint = 0;
    for (const PdfWord& w : words)
        if (w.page == 1 && w.text == "Mastering") perPoint = w.height / 18;
    ASSERT_GT(perPoint, 0.3);
    // Page 1 holds text and tables only: all of it at least 9 pt; the chart pages at least 7 pt (the
    // charts' axis labels), their body text at least 9.
    double smallestFirst = 100, smallestOther = 100;
    std::string smallestWord;
    for (const PdfWord& w : words) {
        const double points = w.height / perPoint;
        if (w.page == 1) {
            smallestFirst = std::min(smallestFirst, points);
        } else if (points < smallestOther) {
            smallestOther = points;
            smallestWord = w.text;
        }
    }
    EXPECT_GE(smallestFirst, 9 - 0.2);
    EXPECT_GE(smallestOther, 7 - 0.2) << "\"" << smallestWord << "\"";

    // The advice opens page 1, before the tables; each chart is followed by its legend.
    const std::string text = RunTool("pdftotext -layout " + pdf + " -", &ok);
    ASSERT_TRUE(ok);
    const size_t advice = text.find("Advice in short"), files = text.find("Files");
    ASSERT_NE(advice, std::string::npos);
    EXPECT_LT(advice, files);
    for (const char* line : {"EQ: ", "Loudness: ", "Stereo balance: "})
        EXPECT_NE(text.find(line, advice), std::string::npos) << line;
    for (const char* entry : {"Source left", "Source right", "Reference left", "Reference right",
                              "Band 1: to 120 Hz", "Band 4: from 10000 Hz"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

// The report of a few band layouts: the graphic EQ's band labels stand apart (no "100125160200": every
// word of the chart's label rows is one band's label or a number of its dB scale), and no page is nearly
// empty: on every page something is printed below the first third of the room between the margins.
TEST(ReportOption, BandLabelsStandApartAndNoPageIsNearlyEmpty) {
    Files f;
    for (const auto& [layout, bands] :
         {std::pair{"standard31", FixedLayout::kStandard31}, std::pair{"full100", FixedLayout::kFull100},
          std::pair{"firium50", FixedLayout::kFirium50}, std::pair{"standard15", FixedLayout::kStandard15}}) {
        const std::string pdf = f.folder.File(std::string(layout) + ".pdf");
        const VornRun run = RunVorn(
            f.folder, "compare " + f.source + " " + f.reference + " --layout " + layout + " --report " + pdf);
        ASSERT_EQ(run.status, 0) << run.err;
        bool ok = false;
        std::vector<std::string> labels;
        for (const std::string& label : MakeFixedLayout(bands).labels) labels.push_back(Trimmed(label));
        const std::string text = RunTool("pdftotext -layout " + pdf + " -", &ok);
        ASSERT_TRUE(ok);
        const size_t chart = text.find('\n', text.find("Graphic EQ: ")), legend = text.find("Left", chart);
        ASSERT_NE(chart, std::string::npos) << layout;
        std::istringstream rows(text.substr(chart, legend - chart));
        std::string row;
        size_t shown = 0;
        while (std::getline(rows, row)) {
            std::istringstream in(row);
            std::vector<std::string> row_words{std::istream_iterator<std::string>(in), {}};
            if (row_words.size() < 3) continue;  // the heading, the scale's numbers
            for (const std::string& word : row_words) {
                const bool band = std::find(labels.begin(), labels.end(), word) != labels.end();
                const bool scale = std::regex_match(word, std::regex("-?[0-9]{1,2}"));
                EXPECT_TRUE(band || scale) << layout << ": \"" << word << "\" in \"" << row << "\"";
                shown += band;
            }
        }
        EXPECT_GE(shown * 5, labels.size()) << layout << ": too few band labels shown";

        const std::vector<PdfWord> words = PdfWords(RunTool("pdftotext -bbox " + pdf + " -", &ok));
        const int pages = words.empty() ? 0 : words.back().page;
        ASSERT_GE(pages, 2) << layout;
        const double mm = 72 / 25.4, top = 15 * mm, bottom = (297 - 25) * mm;
        for (int page = 1; page <= pages; ++page) {
            double lowest = 0;
            for (const PdfWord& w : words)
                if (w.page == page && w.bottom < bottom) lowest = std::max(lowest, w.bottom);
            EXPECT_GT(lowest, top + (bottom - top) / 3) << layout << ": page " << page << " of " << pages;
        }
    }
}

TEST(ReportOption, NothingIsWrittenWhereTheReportCannotBe) {
    Files f;
    std::filesystem::create_directory(f.folder.File("taken.pdf"));
    struct Case {
        std::string path;
        std::string reason;  // on stderr after the path
    };
    for (const Case& c : {Case{f.folder.File("missing/report.pdf"), "No such file or directory"},
                          Case{f.folder.File("taken.pdf"), "Is a directory"}}) {
        const VornRun run =
            RunVorn(f.folder, "compare " + f.source + " " + f.reference + " --report " + c.path);
        EXPECT_EQ(run.status >> 8, 1) << c.path;
        EXPECT_NE(run.err.find(c.path + "  "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(f.folder.File("taken.pdf")));
    EXPECT_FALSE(std::filesystem::exists(f.folder.File("missing")));

    // A failed load keeps an existing report as it was.
    const std::string old = f.folder.File("old.pdf");
    f.folder.Write("old.pdf", "old report");
    const VornRun run =
        RunVorn(f.folder, "compare " + f.folder.File("none.vrn") + " " + f.reference + " --report " + old);
    EXPECT_EQ(run.status >> 8, 1);
    EXPECT_NE(run.err.find("not written, the source or the reference did not load: " + old + " (report)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(f.folder.Read("old.pdf"), "old report");
    for (const auto& entry : std::filesystem::directory_iterator(f.folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".vorn-save-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace vorn
