/*
 * Pins down the exact bytes the writer produces, the rules by which the reader takes them apart,
 * and what whole-file reads and writes leave behind on failure. Reading beyond the content still
 * returns an empty text or zero, the same zero that "None" gives, so PastEnd is what tells a
 * missing field from a bad number.
 */
#include "core/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace vorn {
namespace {

// A number gets a blank behind it and, unless negative, one in front where the sign would stand:
// 1002 becomes " 1002 ". Texts go out bare, and an empty text still makes a line.
TEST(TextFileWriter, TextsBareNumbersWithBlanks) {
    TextFileWriter writer;
    writer.WriteText("VORN ANALYZER FILE 1.2");
    writer.WriteNumber(1002);
    writer.WriteNumber(-1.5);
    writer.WriteNumber(0);
    writer.WriteText("");
    EXPECT_EQ(writer.Content(), "VORN ANALYZER FILE 1.2\r\n 1002 \r\n-1.5 \r\n 0 \r\n\r\n");
}

TEST(FieldReader, ReadsFieldsByTheRules) {
    struct Case {
        const char* content;
        std::vector<std::string> fields;
    };
    // Blanks and tabs ahead of a field are dropped, those behind it stay. What follows a closing
    // quote is skipped up to the comma. A line end that closes the content adds no empty field.
    const Case cases[] = {
        {"abc\r\ndef\r\n", {"abc", "def"}},
        {" 1002 \r\n", {"1002 "}},
        {"a,b\r\nc", {"a", "b", "c"}},
        {"\"x,y\"\r\nz", {"x,y", "z"}},
        {"\"quoted\" tail,next\r\n", {"quoted", "next"}},
        {"  \t lead\n", {"lead"}},
        {"lf\nonly\n", {"lf", "only"}},
        {"cr\ronly", {"cr", "only"}},
        {"\r\n\r\nx", {"", "", "x"}},
        {"\"unterminated", {"unterminated"}},
        {"no line end", {"no line end"}},
    };
    for (const auto& c : cases) {
        FieldReader reader(c.content);
        std::vector<std::string> got;
        while (!reader.AtEnd()) got.push_back(reader.ReadField());
        EXPECT_EQ(got, c.fields) << c.content;
        EXPECT_FALSE(reader.PastEnd());
    }
}

TEST(FieldReader, NumbersAndReadingPastTheEnd) {
    FieldReader reader(" 1002 \r\n .5\r\nNone");
    EXPECT_EQ(reader.ReadNumber(), 1002);
    EXPECT_EQ(reader.ReadNumber(), 0.5);
    EXPECT_EQ(reader.ReadNumber(), 0);
    EXPECT_FALSE(reader.PastEnd());
    EXPECT_EQ(reader.ReadField(), "");
    EXPECT_TRUE(reader.PastEnd());
    EXPECT_EQ(reader.ReadNumber(), 0);
}

TEST(FieldReader, BinaryJunkEndsCleanly) {
    std::string junk;
    // 37 is odd, so each run of 256 steps yields every byte value once, with quotes, commas, line
    // ends and zero bytes among them.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) % 256);
    FieldReader reader(junk);
    int reads = 0;
    while (!reader.AtEnd() && reads < 100000) {
        reader.ReadField();
        ++reads;
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_LT(reads, 100000);
}

TEST(FieldReader, ReadLineTakesCommasAndQuotes) {
    FieldReader reader("a, \"b\" ,c\r\nnext");
    EXPECT_EQ(reader.ReadLine(), "a, \"b\" ,c");
    EXPECT_EQ(reader.ReadLine(), "next");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(AtomicWrite, ReplacesTheFileAndKeepsTheOldOneOnFailure) {
    testing::TempFolder folder;
    const std::string path = folder.Write("data.txt", "old");
    ASSERT_TRUE(WriteFileAtomically(path, "new content"));
    EXPECT_EQ(folder.Read("data.txt"), "new content");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/sub/data.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    // A target that cannot be replaced (a non-empty folder) keeps what it had and leaves no temporary.
    std::filesystem::create_directories(folder.File("blocked/inner"));
    EXPECT_FALSE(WriteFileAtomically(folder.File("blocked"), "x", &error));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("blocked/inner")));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    // The two are data.txt and blocked; a leftover temporary, or a "missing" folder created by the
    // failed write, would make it three.
    EXPECT_EQ(entries, 2);
}

TEST(ReadWholeFile, MissingFilesAndFoldersFail) {
    testing::TempFolder folder;
    std::string content;
    EXPECT_FALSE(ReadWholeFile(folder.File("nothing"), content));
    EXPECT_FALSE(ReadWholeFile(folder.Path(), content));
    folder.Write("f", std::string("a\0b", 3));
    ASSERT_TRUE(ReadWholeFile(folder.File("f"), content));
    EXPECT_EQ(content, std::string("a\0b", 3));
    // The last argument caps the size: three bytes against a limit of 2 are refused.
    EXPECT_FALSE(ReadWholeFile(folder.File("f"), content, nullptr, 2));
}

}  // namespace
}  // namespace vorn
