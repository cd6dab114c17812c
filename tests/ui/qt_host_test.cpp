/*
 * Runs two text conversions over tables of cases: dialog filter strings into Qt name filters and a
 * default suffix, and typed metadata into its cleaned form.
 */
#include "ui/qt_host.h"

#include <gtest/gtest.h>

#include "ui/metadata_text.h"

namespace vorn {
namespace {

TEST(QtHost, DialogFiltersBecomeQtNameFilters) {
    const struct {
        // Captions and patterns alternate between bars; a pattern is added only to a caption that
        // lacks it.
        const char* filter;
        QStringList names;
        const char* suffix;
    } cases[] = {
        {"All Files (*.wav)|*.wav|", {"All Files (*.wav)"}, "wav"},
        {"VORN User EQ Preset (*.vue)|*.vue|", {"VORN User EQ Preset (*.vue)"}, "vue"},
        {"Text|*.txt|All|*.*|", {"Text (*.txt)", "All (*.*)"}, "txt"},
        {"", {"All Files (*)"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameFiltersOf(c.filter), c.names) << c.filter;
        EXPECT_EQ(DefaultSuffixOf(c.filter).toStdString(), c.suffix) << c.filter;
    }
}

// Only leading quotes go, and commas become semicolons, so two quotes, a comma and x give ;x.
TEST(MetadataText, CommasAndLeadingQuotesAreKeptOut) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Ann, Bob", "Ann; Bob"}, {"\"Live\"", "Live\""}, {"\"\",x", ";x"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(CleanMetadataText(c.typed).toStdString(), c.kept) << c.typed;
}

}  // namespace
}  // namespace vorn
