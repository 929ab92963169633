/*
 * Tests how the shared WriteBuf is filled for each overwrite pass. FillPattern writes one pattern
 * into whole words, PlanPasses gives a block's pass count, and FillForPass refills the buffer for
 * passes counted down from that count to 1. Options are set through SetPassOptions and the main
 * dialog. Held reduces the buffer after each pass to a short token, using the previous pass to
 * tell fresh random words from a repeat. A table of plans checks that every block writes the same
 * tokens, and later tests check that options changed mid-job take effect.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "ClassicRand.h"
#include "Fixture.h"
#include "Random.h"
#include "VantrelDlg.h"
#include "WritePatterns.h"

namespace {

// WriteBufSize is in bytes; this is the count of 32-bit words.
const int32_t kWords = WriteBufSize / 4;

typedef PassOptions Options;

class WritePatternsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog and its final DoE list must exist, because fills read their settings.
        EnsureMainDialog();
        EnsureFinalDoeList();
    }
    // Options are reset to all zeros, so no test inherits another's standards or pattern.
    void TearDown() override { Set({0, 0, 0, 0, 0, 0}); }

    static void Set(const Options& o) { SetPassOptions(o); }
    // The fill that starts a job's writes.
    static void StartJob() { ASSERT_EQ(FillPattern(theDlg.write_pattern, WriteBufSize, WriteBuf, WriteBufSize), WriteBufSize); }

    // What the buffer holds after a pass, in short: "00", "FF", "55" or "AA"
    // for one byte throughout, "rnd" for fresh random words (15-bit values,
    // nearly all different from the pass before), "?" for anything else.
    std::string Held()
    {
        std::vector<uint32_t> now(WriteBuf, WriteBuf + kWords);
        std::string held = "?";
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(WriteBuf);
        // When every byte is the same, its hex gives the token: 0x55 throughout gives "55".
        if (std::all_of(bytes, bytes + WriteBufSize, [&](unsigned char b) { return b == bytes[0]; })) {
            char hex[3];
            snprintf(hex, sizeof hex, "%02X", bytes[0]);
            held = hex;
        } else if (std::all_of(now.begin(), now.end(), [](uint32_t w) { return w <= 0x7FFF; })) {
            // Fresh random words differ from the previous pass in nearly every position. Fewer
            // than kWords/100 unchanged words counts as fresh.
            int32_t same = 0;
            for (int32_t i = 0; i < kWords; ++i)
                same += now[i] == previous[i];
            if (same < kWords / 100)
                held = "rnd";
        }
        // previous is updated on every call, whatever the token, so the next pass is compared with
        // this one.
        previous = now;
        return held;
    }

    // Runs the pass plan of one block, recording the buffer after each pass.
    std::string Block(int32_t size = WriteBufSize)
    {
        std::string passes;
        // Passes run from PlanPasses down to 1, the order in which the table's tokens read left to
        // right.
        for (int32_t p = PlanPasses(); p >= 1; --p) {
            EXPECT_EQ(FillForPass(p, size), size);
            passes += (passes.empty() ? "" : " ") + Held();
        }
        return passes;
    }

    // previous starts zeroed until the first Held call records a fill.
    std::vector<uint32_t> previous = std::vector<uint32_t>(kWords);
};

TEST_F(WritePatternsTest, FillPatternFillsWholeWordsAndAnswersTheWriteSize)
{
    // words is the size rounded up to whole words (102 gives 26, 10 gives 3), and result is the
    // size capped at WriteBufSize; a size past 32 bits is still capped.
    struct Case {
        int64_t size;
        int32_t words;
        int32_t result;
    } cases[] = {
        {102, 26, 102}, {10, 3, 10}, {1, 1, 1}, {4, 1, 4}, {0, 0, 0},
        {WriteBufSize, kWords, WriteBufSize}, {WriteBufSize + 5, kWords, WriteBufSize},
        {int64_t(1) << 40, kWords, WriteBufSize},
    };
    for (const Case& c : cases) {
        memset(WriteBuf, 0, sizeof WriteBuf);
        EXPECT_EQ(FillPattern(WP_ONES, c.size, WriteBuf, WriteBufSize), c.result) << c.size;
        // Counting over the whole buffer shows that no word past the filled ones was touched; the
        // next check shows they come first.
        int32_t filled = static_cast<int32_t>(std::count(WriteBuf, WriteBuf + kWords, 0xFFFFFFFFu));
        EXPECT_EQ(filled, c.words) << c.size;
        EXPECT_EQ(std::count(WriteBuf, WriteBuf + c.words, 0xFFFFFFFFu), c.words) << "not from the start";
    }
}

TEST_F(WritePatternsTest, EachPatternWritesItsBytes)
{
    struct Case {
        WritePatternType type;
        unsigned char byte;
    } fixed[] = {{WP_ZEROS, 0x00}, {WP_ONES, 0xFF}, {WP_ZEROS_AND_ONES, 0x55}, {WP_ONES_AND_ZEROS, 0xAA}};
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(WriteBuf);
    for (const Case& c : fixed) {
        // The 0x11 prefill shows that byte 4000, just past the fill, is left alone.
        memset(WriteBuf, 0x11, sizeof WriteBuf);
        FillPattern(c.type, 4000, WriteBuf, WriteBufSize);
        EXPECT_EQ(std::count(bytes, bytes + 4000, c.byte), 4000) << c.type;
        EXPECT_EQ(bytes[4000], 0x11);
    }

    // Random words: one generator value per word, in word order, little-endian,
    // the upper two bytes zero. Kestov Standard and an unknown type fill alike.
    for (WritePatternType type : {0, 1, 9, -1}) {
        memset(WriteBuf, 0x11, sizeof WriteBuf);
        // The same seed for both lets every word be checked against the reference.
        SeedRandom(4321);
        ClassicRand reference(4321);
        FillPattern(type, 4000, WriteBuf, WriteBufSize);
        int wrong = 0;
        for (int word = 0; word < 1000; ++word) {
            int value = reference.Next();
            const unsigned char* b = bytes + 4 * word;
            // Each word holds one value: low byte, then high byte, then two zero bytes.
            wrong += b[0] != (value & 0xFF) || b[1] != (value >> 8) || b[2] != 0 || b[3] != 0;
        }
        EXPECT_EQ(wrong, 0) << type;
        EXPECT_EQ(bytes[4000], 0x11);
    }
}

// One row of the plan table, named for readable test output.
struct PlanCase {
    const char* name;
    Options options;
    const char* block;  // what each pass writes, every block alike
};

// Makes gtest print a row by its name instead of its raw bytes.
void PrintTo(const PlanCase& plan, std::ostream* os)
{
    *os << plan.name;
}

// Options are the number of writes, the pattern, the Sanitize, NSA and DoE switches, and the final
// DoE selection. Example: ten writes of zeros with Sanitize and NSA give six zero passes, then FF,
// two random passes and 00.
const PlanCase kPlans[] = {
    {"SanitizeRaisesOneWriteToThree", {1, WP_KESTOV_STANDARD, 1, 0, 0, 0}, "00 FF rnd"},
    {"NsaAndDoeGiveThreeNsaAddsNone", {1, WP_KESTOV_STANDARD, 0, 1, 1, 1}, "rnd rnd FF"},
    {"AllThreeGiveFive", {2, WP_KESTOV_STANDARD, 1, 1, 1, 3}, "55 AA rnd rnd AA"},
    {"ZerosRefilledAfterSanitizeAndNsa", {10, WP_ZEROS, 1, 1, 0, 0}, "00 00 00 00 00 00 FF rnd rnd 00"},
    {"OnesRefilledAfterSanitizeAndNsa", {7, WP_ONES, 1, 1, 0, 0}, "FF FF 00 FF rnd rnd 00"},
    {"NsaAloneWithOnesAndZeros", {4, WP_ONES_AND_ZEROS, 0, 1, 0, 0}, "AA rnd rnd 00"},
    {"NsaAloneRaisesOneWriteToThree", {1, WP_ZEROS, 0, 1, 0, 2}, "rnd rnd 00"},
    {"SanitizeAndDoeWithZeros", {6, WP_ZEROS, 1, 0, 1, 0}, "00 55 AA rnd rnd 00"},
    {"KestovStandardWithDoe", {5, WP_KESTOV_STANDARD, 0, 0, 1, 2}, "rnd rnd rnd rnd 55"},
    {"DoeWithoutFinalSelectionWritesRandom", {3, WP_KESTOV_STANDARD, 0, 0, 1, -1}, "rnd rnd rnd"},
    {"RandomOverridesDoeAndItsFinalZeros", {4, WP_RANDOM, 0, 0, 1, 0}, "rnd rnd rnd rnd"},
    {"RandomOverridesSanitizeAndNsa", {5, WP_RANDOM, 1, 1, 0, 0}, "rnd rnd rnd rnd rnd"},
    {"FixedPatternWithoutStandards", {3, WP_ZEROS_AND_ONES, 0, 0, 0, 0}, "55 55 55"},
    {"UnknownPatternWritesFreshRandom", {2, 9, 0, 0, 0, 0}, "rnd rnd"},
    {"UnknownPatternKeepsTheStandardPasses", {4, 9, 1, 0, 0, 0}, "rnd 00 FF rnd"},
};

// Joins the fixture to the table's rows as parameters.
class PassPlanTest : public WritePatternsTest, public testing::WithParamInterface<PlanCase> {};

TEST_P(PassPlanTest, EveryBlockWritesTheTableSequence)
{
    Set(GetParam().options);
    StartJob();
    // Records the job's first fill as previous, so a first "rnd" pass must differ from it.
    Held();
    // Three blocks show that the plan repeats for every block, not just the first.
    for (int block = 1; block <= 3; ++block)
        EXPECT_EQ(Block(), GetParam().block) << "block " << block;
}

INSTANTIATE_TEST_SUITE_P(Rows, PassPlanTest, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST_F(WritePatternsTest, KestovStandardDrawsOneToThreePassesForEveryBlock)
{
    Set({0, WP_KESTOV_STANDARD, 0, 0, 0, 0});
    SeedRandom(777);
    ClassicRand reference(777);
    StartJob();
    // The job's first fill drew one value for each word of the buffer.
    reference.Skip(kWords);
    std::set<int32_t> counts;
    for (int block = 0; block < 30; ++block) {
        int32_t passes = PlanPasses();
        // Each block's count is the next value mod 3 plus 1: a value of 5 gives 3 passes.
        ASSERT_EQ(passes, reference.Next() % 3 + 1) << "block " << block;
        counts.insert(passes);
        for (int32_t p = passes; p >= 1; --p) {
            FillForPass(p, WriteBufSize);
            // A pass's first word is the next value; skipping the other kWords-1 keeps the
            // reference in step.
            ASSERT_EQ(WriteBuf[0], static_cast<uint32_t>(reference.Next())) << "not a fresh fill";
            reference.Skip(kWords - 1);
        }
    }
    // Thirty blocks are enough to see all three counts.
    EXPECT_EQ(counts, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(WritePatternsTest, OptionsAreReadAtEveryPass)
{
    // The final DoE selection is read at the final pass itself.
    Set({3, WP_KESTOV_STANDARD, 0, 0, 1, 0});
    StartJob();
    ASSERT_EQ(PlanPasses(), 3);
    FillForPass(3, WriteBufSize);
    FillForPass(2, WriteBufSize);
    // A selection changed between pass 2 and pass 1 still decides pass 1: index 1 writes FF.
    theDlg.final_doe_pattern_combo.SetCurSel(1);
    FillForPass(1, WriteBufSize);
    EXPECT_EQ(Held(), "FF");

    // A pattern changed during a job is written from the next pass on.
    Set({2, WP_ZEROS, 0, 0, 0, 0});
    StartJob();
    EXPECT_EQ(Block(), "00 00");
    // The pattern is changed between blocks; each next block writes the new one.
    theDlg.write_pattern = WP_ONES;
    EXPECT_EQ(Block(), "FF FF");
    theDlg.write_pattern = WP_RANDOM;
    EXPECT_EQ(Block(), "rnd rnd");
    theDlg.write_pattern = WP_ZEROS_AND_ONES;
    EXPECT_EQ(Block(), "55 55");

    // A switch turned on during a job counts from the next block.
    theDlg.check_dod_sanitize = 1;
    // Sanitize turned on mid-job raises the next block from two passes to three.
    EXPECT_EQ(Block(), "00 FF rnd");
}

TEST_F(WritePatternsTest, ReducedBlocksRefillOnlyTheirOwnWords)
{
    // A free-space fill near a full disk writes 102 bytes a pass.
    Set({4, WP_ONES, 1, 0, 0, 0});
    StartJob();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(WriteBuf);
    // 102 bytes round up to 26 words, so the pass touches 104 bytes.
    auto head = [&](unsigned char byte) { return std::count(bytes, bytes + 104, byte) == 104; };
    for (int block = 0; block < 2; ++block) {
        ASSERT_EQ(PlanPasses(), 4);
        EXPECT_EQ(FillForPass(4, 102), 102);
        EXPECT_TRUE(head(0xFF)) << "block " << block;
        EXPECT_EQ(FillForPass(3, 102), 102);
        EXPECT_TRUE(head(0x00));
        EXPECT_EQ(FillForPass(2, 102), 102);
        EXPECT_TRUE(head(0xFF));
        EXPECT_EQ(FillForPass(1, 102), 102);
        EXPECT_TRUE(std::all_of(WriteBuf, WriteBuf + 26, [](uint32_t w) { return w <= 0x7FFF; }));
        // Past the pass's last word the buffer keeps the job's first fill.
        EXPECT_EQ(std::count(bytes + 104, bytes + WriteBufSize, 0xFF), WriteBufSize - 104);
    }
}

// Sanitize and NSA together raise the count to at least 5, and either alone to at least 3. DoE
// raises nothing, zero writes count as one, and a larger count such as 7 or 35 is kept.
TEST_F(WritePatternsTest, NumPassesKnowsOnlySanitizeAndNsa)
{
    struct Case {
        int numWrites, sanitize, nsa, doe;
        int32_t passes;
    } cases[] = {
        {0, 1, 1, 0, 5}, {0, 1, 0, 0, 3}, {0, 0, 1, 0, 3}, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 1},
        {4, 1, 1, 0, 5}, {7, 1, 1, 0, 7}, {2, 1, 0, 0, 3}, {2, 0, 0, 1, 2}, {35, 0, 0, 0, 35},
    };
    for (const Case& c : cases) {
        Set({c.numWrites, WP_KESTOV_STANDARD, c.sanitize, c.nsa, c.doe, 0});
        EXPECT_EQ(NumPasses(), c.passes) << c.numWrites << c.sanitize << c.nsa << c.doe;
    }
}

}  // namespace
