/*
 * Pins down exact results of the text and list helpers: how text splits into tokens, how a reader
 * carries on after an error, and how floats and CSV tables survive being written and read back.
 * The last test fixes how far list helpers advance a random generator, so that seeded results stay
 * repeatable.
 */
#include "core/util/arrays.h"
#include "core/util/csv.h"
#include "core/util/token_builder.h"
#include "core/util/token_stream.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

TEST(TokenStream, SplitsTextAndStopsAtTheEndOrAStrayCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"a<=b", "a (String) (Operator_LESSER_EQUAL)b (String) (End)"},
        {"3-5 - 1x", "3 (Integer)-5 (Integer) (Minus)1 (Integer)x (String) (End)"},
        {"1.5.2", "1.5 (Float)Starting at 3 (Unknown)"},
        {"2. żaba_1\u3000!", "2. (Float)żaba_1 (String)Starting at 10 (Unknown)"},
        {"==!=-", " (Operator_EQUAL) (Operator_EQUAL) (Operator_NOT_EQUAL) (Minus) (End)"},
        {"2147483648", "Starting at 0 (Unknown)"},
        {" \n", " (End)"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error, read;
        TokenStream tokens(text, error);
        for (; !tokens.AtEnd(); tokens.Next())
            read += tokens.Current.ToString();
        // One more Next at the end must leave the final token in place.
        tokens.Next();
        EXPECT_EQ(read + tokens.Current.ToString(), expected);
    }
}

TEST(TokenStream, AMismatchIsReportedAndReadingGoesOn) {
    std::string error;
    TokenStream tokens("2 two words ; x", error);
    EXPECT_EQ(tokens.GetFloat(), 0);
    EXPECT_EQ(error, "Wrong token, expected Float, found Integer 2 in 2<color=red><----</color> two words ; x\n");
    // The mismatched 2 was passed over, so reading starts at the words. The failed read after this
    // one leaves x unread for EatString to find.
    EXPECT_EQ(tokens.ReadToSemicolon(), "two words ");
    EXPECT_EQ(tokens.ReadToSemicolon(), "");
    EXPECT_THAT(error, testing::HasSubstr("Missing semicolon"));
    tokens.EatString("y");
    EXPECT_THAT(error, testing::HasSubstr("expected y, found String x"));
}

// Because GetFloat rejects integers, 2.0 must be written in a form that still reads as a float.
TEST(TokenBuilder, FloatsReadBackAsFloats) {
    for (const float value : {2.0f, -0.1f, 1e-9f, 3e30f}) {
        std::string error;
        EXPECT_EQ(TokenStream(TokenBuilder().Emit(value).ToString(), error).GetFloat(), value);
    }
}

TEST(Csv, AwkwardCellsSurviveARoundTrip) {
    const CSV::Table table = {{"say \"a\", b", "", " x\r"}, {}, {"\"", "two\nlines"}, {"ends in \""}};
    EXPECT_EQ(CSV::Read(CSV::Write(table)), table);
    EXPECT_EQ(CSV::Write({{"a", "b,"}, {"c"}}), "a,\"b,\"\nc");
}

TEST(Csv, RowEndsAndUnclosedQuotes) {
    // A trailing comma adds no cell, but a trailing newline adds an empty row.
    EXPECT_EQ(CSV::Read("a,\nb\n"), (CSV::Table{{"a"}, {"b"}, {}}));
    for (const char* text : {"", "a,\"", "\"open", "\"a\"b"})
        EXPECT_FALSE(CSV::Read(text)) << text;
}

TEST(Arrays, DrawsAreCountedExactly) {
    Random random(7), twin(7);
    std::vector<int> single{1};
    Shuffle(single, random);
    twin.NextState();
    EXPECT_EQ(random, twin);

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(RandomSample(std::vector{1, 2}, random), 1);

    std::vector<int> list{1, 2, 3, 4};
    random = Random::FromState(1);
    EXPECT_EQ(RandomSampleAndRemoveSwapBack(list, random), 1);
    // The last element, 4, fills the hole left by 1.
    EXPECT_THAT(list, testing::ElementsAre(4, 2, 3));
}

} // namespace
} // namespace veyrun
