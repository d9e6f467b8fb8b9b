/*
 * Tests the base library: random numbers, parsing, text, colours, curves, files, lists with
 * built-in room, and the log. The list tests check that copies stay independent whether the
 * elements sit in the room or in a separate block. Tests that provoke logged errors hold a
 * LogCapture, because an error logged without one fails the test, as the last test here proves.
 */
#include "base/block_vector.h"
#include "base/color.h"
#include "base/curve.h"
#include "base/files.h"
#include "base/inline_list.h"
#include "base/numbers.h"
#include "base/random.h"
#include "base/room_list.h"
#include "base/strings.h"
#include "support/base/log_capture.h"
#include "support/base/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace veyrun {
namespace {

TEST(Random, ADrawYieldsTheStateBeforeItSteps) {
    Random random = Random::FromState(1);
    EXPECT_EQ(random.NextState(), 1u);
    EXPECT_EQ(random.State, 270369u);
    // Seeding steps once where FromState takes the state as it is, so Random(1) equals the
    // generator above after its first draw.
    EXPECT_EQ(Random(1), random);
    // 0x80000000 is half of the 32-bit range, so a draw lands in the middle: 0 between -10 and 10,
    // and 3 between 2 and 4.
    EXPECT_EQ(Random::FromState(0x80000000).NextInt(-10, 10), 0);
    EXPECT_EQ(Random::FromState(0x80000000).NextFloat(2, 4), 3.0f);
    // A range of one value still uses up a draw, so the sequence does not depend on the bounds.
    EXPECT_EQ(random.NextInt(4, 4), 4);
    EXPECT_NE(random.State, 270369u);
}

TEST(Numbers, ParsingRefusesWhatIsMalformedOrOutOfRange) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseInt("-2147483648"), INT_MIN);
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    // 2147483648 is one more than INT_MAX.
    for (const char* text : {"", "2147483648", "1x", "+-1", "1.0"})
        EXPECT_FALSE(ParseInt(text)) << text;
    // A decimal comma, a value that is not a number, and one too large for a float are refused
    // alike.
    for (const char* text : {"1,5", "nan", "1e99"})
        EXPECT_FALSE(ParseFloat(text)) << text;
    EXPECT_FALSE(ParseUInt("-1"));
}

TEST(Numbers, HalvesRoundToEvenAndDivisionWraps) {
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    // The true quotient is INT_MAX + 1, which overflows; plain division would be undefined
    // behaviour here.
    EXPECT_EQ(WrappingDivide(INT_MIN, -1), INT_MIN);
}

TEST(Strings, Utf8SurvivesARoundTripAndDamage) {
    std::string text;
    // These take one, two, three and four bytes in UTF-8, and the last needs a surrogate pair in
    // UTF-16.
    for (const char32_t codePoint : {U'a', U'ż', U'森', U'\U0001F332'})
        AppendUtf8(text, codePoint);
    EXPECT_EQ(ToUtf16(text), u"aż森\U0001F332");
    // C0 80 is an overlong form, so both bytes are replaced one by one. E6 opens a three-byte
    // sequence that the text ends too early to finish, which gives one replacement.
    EXPECT_EQ(ToUtf16("\xC0\x80z\xE6"), u"\uFFFD\uFFFDz\uFFFD");
}

TEST(Color, ReadsAndWritesHexText) {
    // Each short digit is doubled, and the alpha is left out of the result; the eight-digit colour
    // below keeps its alpha of 80.
    EXPECT_EQ(Color::Parse("#f80")->ToHex(), "#ff8800");
    EXPECT_EQ(Color::Parse("#D9B36A80")->ToHex(), "#d9b36a80");
    EXPECT_FALSE(Color::Parse("#12345"));
}

TEST(Curve, InterpolatesBetweenKeysAndHoldsOutside) {
    const Curve curve{{0, 2}, {1, 4}, {2, 0}};
    EXPECT_EQ(curve.Evaluate(-1), 2);
    // A quarter of the way from 4 down to 0 is 3.
    EXPECT_EQ(curve.Evaluate(1.25f), 3);
    EXPECT_EQ(curve.Evaluate(9), 0);
}

TEST(Files, FailureIsReportedByTheResult) {
    const ScratchFolder folder;
    // The length is given because the text holds a zero byte, where a plain literal would end.
    const std::string bytes("a\0b", 3);
    // The folder "new" does not exist yet, so the write has to create it.
    ASSERT_TRUE(WriteFile(folder.Path / "new/file.bin", bytes));
    EXPECT_EQ(ReadFile(folder.Path / "new/file.bin"), bytes);
    EXPECT_FALSE(ReadFile(folder.Path / "new"));
    EXPECT_FALSE(WriteFile(folder.Path / "new/file.bin/below", bytes));
    // On Linux this device opens normally but fails writes as if the disk were full.
    EXPECT_FALSE(WriteFile("/dev/full", bytes));
    // A failed write removes its partial file, as the next test checks, but must not remove a
    // device.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(Files, AWriteThatRunsOutOfRoomLeavesNoFile) {
    const ScratchFolder folder;
    const auto file = folder.Path / "full.log";
    // A file size limit stands in for a full disk.
    const auto writeBeyondTheLimit = [&] {
        // The signal would kill the process at the limit; ignored, it lets the write return an
        // error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exits with 0 when the write reports failure. _Exit skips the usual cleanup, which
        // belongs to the parent process.
        std::_Exit(WriteFile(file, std::string(4096, 'x')) ? 2 : 0);
    };
    // The statement runs in a child process, so the size limit does not touch the other tests.
    EXPECT_EXIT(writeBeyondTheLimit(), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(InlineList, InsertsAndErasesInPlaceAndRefusesBeyondItsRoom) {
    InlineList<int, 5> list{1, 5};
    const std::array middle{2, 3, 4};
    list.insert(list.begin() + 1, middle.begin(), middle.end());
    EXPECT_THAT(list, testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_TRUE(list.full());

    const LogCapture log;
    EXPECT_FALSE(list.TryPushBack(6));
    const std::array more{7, 8};
    list.insert(list.begin(), more.begin(), more.end());
    // One error for the refused push and one for the refused insert, which is turned down whole
    // rather than in part.
    EXPECT_THAT(log.Errors(), testing::SizeIs(2));
    EXPECT_THAT(list, testing::ElementsAre(1, 2, 3, 4, 5));

    list.erase(list.begin() + 1, list.begin() + 3);
    EXPECT_THAT(list, testing::ElementsAre(1, 4, 5));
    EXPECT_EQ(list, (InlineList<int, 5>{1, 4, 5}));
    EXPECT_NE(list, (InlineList<int, 5>{1, 4}));
}

TEST(BlockVector, CopiesAreIndependentInsideItsRoomAndPastIt) {
    BlockVector<int, 3> small{1, 2};
    BlockVector<int, 3> grown{1, 2, 3};
    // Its own elements, inserted into itself, are read before the room moves or grows.
    grown.insert(grown.begin() + 1, grown.begin(), grown.end());
    EXPECT_THAT(grown, testing::ElementsAre(1, 1, 2, 3, 2, 3));
    // The argument refers to an element of the list itself, so it must survive a move to a larger
    // block.
    grown.push_back(grown.front());
    EXPECT_THAT(grown, testing::ElementsAre(1, 1, 2, 3, 2, 3, 1));

    // One source fits the room of three and the other has a block, so both ways of copying and
    // moving are covered.
    for (const BlockVector<int, 3>* source : {&small, &grown}) {
        BlockVector<int, 3> copy = *source;
        copy.front() = 9;
        EXPECT_EQ(source->front(), 1);
        EXPECT_EQ(copy.size(), source->size());
        BlockVector<int, 3> moved = std::move(copy);
        EXPECT_EQ(moved.front(), 9);
    }

    BlockVector<int, 3> target = grown;
    target = small;
    EXPECT_EQ(target, small);
    // Erased down to what fits its room, a list goes back there.
    target = grown;
    EXPECT_FALSE(target.InRoom());
    // Seven elements less three leaves four, still one too many for the room; the next erase
    // brings it to three.
    target.erase(target.begin(), target.begin() + 3);
    EXPECT_FALSE(target.InRoom());
    EXPECT_EQ(*target.erase(target.begin()), 2);
    EXPECT_TRUE(target.InRoom());
    EXPECT_THAT(target, testing::ElementsAre(2, 3, 1));
    target.resize(5, 7);
    EXPECT_THAT(target, testing::ElementsAre(2, 3, 1, 7, 7));
    EXPECT_THROW(static_cast<void>(target.at(5)), std::out_of_range);
    // The new element has no promised value, so it is written before the comparison.
    target.resize_for_overwrite(6);
    target.back() = 8;
    EXPECT_THAT(target, testing::ElementsAre(2, 3, 1, 7, 7, 8));

    // A list with a block of its own keeps it for whatever fits there, and takes a larger one for more.
    const BlockVector<int, 3> longer(9, 4);
    target = longer;
    EXPECT_EQ(target, longer);
    const int* block = target.data();
    // Assigning a short list keeps the block, unlike erasing, which went back to the room above.
    target = small;
    EXPECT_EQ(target.data(), block);
    EXPECT_EQ(target, small);
}

/// Lists and their room in one object, copied as bytes, as a battle state copies its decks.
struct RoomedLists {
    // Declared first, because the lists below take their shares from it while they are
    // initialised.
    ListRoom<32> Room;
    RoomList<int> Order{Room.Take<int>(4)};
    RoomList<char> Marks{Room.Take<char>(4)};

    // Overwrites the lists without running their assignment. A block that the target owns must be
    // taken out beforehand, and a block of the source must be replaced by an own one afterwards.
    void CopyBytesOf(const RoomedLists& other) { std::memcpy(static_cast<void*>(this), &other, sizeof other); }
};

TEST(RoomList, ACopyOfItsHoldersBytesHoldsTheSameElementsApartAndAGrownListItsOwn) {
    RoomedLists source;
    source.Order = {1, 2, 3};
    source.Marks.push_back('a');
    EXPECT_TRUE(source.Order.InRoom());
    EXPECT_TRUE((source.Room.Take<std::uint64_t>(3).empty())) << "only 24 bytes were left";

    RoomedLists copy;
    copy.CopyBytesOf(source);
    // The copied list must now use the room of its own holder, or this write would show in the
    // source.
    copy.Order[0] = 9;
    copy.Marks.push_back('b');
    EXPECT_THAT(copy.Order, testing::ElementsAre(9, 2, 3));
    EXPECT_THAT(source.Order, testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(copy.Marks, testing::ElementsAre('a', 'b'));
    EXPECT_THAT(source.Marks, testing::ElementsAre('a'));

    // Past its room a list takes a block, which a copy of the bytes must give its own elements.
    source.Order.insert(source.Order.begin() + 1, 2, 7);
    EXPECT_FALSE(source.Order.InRoom());
    // Saved before the bytes are overwritten, then offered back as the block for the copied
    // elements.
    const BlockVectorBlock spare = copy.Order.TakeBlock();
    copy.CopyBytesOf(source);
    // Until this call both lists refer to the same block, and the write below would change the
    // source too.
    copy.Order.OwnBytesCopiedFrom(source.Order, spare);
    copy.Order.back() = 0;
    EXPECT_THAT(copy.Order, testing::ElementsAre(1, 7, 7, 2, 0));
    EXPECT_THAT(source.Order, testing::ElementsAre(1, 7, 7, 2, 3));

    // A list copied or moved out of its holder keeps its elements.
    RoomList<int> kept = source.Order;
    RoomList<int> moved = std::move(copy.Order);
    kept.erase(kept.begin());
    EXPECT_THAT(kept, testing::ElementsAre(7, 7, 2, 3));
    EXPECT_THAT(moved, testing::ElementsAre(1, 7, 7, 2, 0));
    EXPECT_TRUE(copy.Order.empty());
    // These elements still lie in the holder's room, which cannot be handed over, so the new list
    // needs its own storage for them.
    RoomList<char> marks = std::move(source.Marks);
    EXPECT_THAT(marks, testing::ElementsAre('a'));
}

TEST(Log, LinesFromAnyThreadReachSubscribersAndTheFile) {
    const ScratchFolder folder;
    const LogCapture log;
    ASSERT_TRUE(SetLogFile(folder.Path / "log.txt"));
    std::thread([] { LogError("from {}", "afar"); }).join();
    // The file is detached from the log before it is read back.
    SetLogFile({});
    EXPECT_THAT(log.Errors(), testing::ElementsAre("from afar"));
    // The file line carries the level and a line break, while the subscriber gets the bare
    // message.
    EXPECT_EQ(ReadFile(folder.Path / "log.txt"), "[error] from afar\n");
}

TEST(Log, AnUnexpectedErrorFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(LogError("surprise"), "surprise");
}

} // namespace
} // namespace veyrun
