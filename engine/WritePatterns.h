// What goes onto the disk: the one write buffer, the six write patterns with
// their fills, and the pass plan of a block (the government standards'
// sequences included).
#pragma once
#include <cstdint>

// The stored write pattern. Any other value (only an edited registry value can
// give one) fills random words.
typedef int32_t WritePatternType;
enum : WritePatternType {
    WP_KESTOV_STANDARD = 0,
    WP_RANDOM = 1,
    WP_ZEROS = 2,
    WP_ONES = 3,
    WP_ZEROS_AND_ONES = 4,
    WP_ONES_AND_ZEROS = 5,
};

const int32_t WriteBufSize = 1024000;  // also the size of a full block
// The content of the next write, as little-endian 32-bit words. Zero at start
// and never cleared: each fill overwrites only the words it covers.
extern uint32_t WriteBuf[WriteBufSize / 4];

// Fills the first min(size, max) bytes of words, rounded up to whole words,
// with the pattern of type, and answers that byte count.
int32_t FillPattern(WritePatternType type, int64_t size, uint32_t* words, int32_t max);
// Each fills count words (none when count is 0 or below).
void FillZeros(uint32_t* words, int32_t count);
void FillOnes(uint32_t* words, int32_t count);
void FillZerosAndOnes(uint32_t* words, int32_t count);
void FillOnesAndZeros(uint32_t* words, int32_t count);
void FillRandom(uint32_t* words, int32_t count);  // one RandomValue per word

// The type that the final DoE pass writes: the Final DoE Pattern selection as
// it stands now, + 2 (no selection gives WP_RANDOM).
WritePatternType FinalDoePatternType();

// The number of passes of the next block, at least 1, from the options as they
// stand now; "Kestov Standard" draws 1 to 3 for every block.
int32_t PlanPasses();
// Prepares WriteBuf for pass p of a block (passes run from N down to 1) and
// answers the byte count to write: size, at most WriteBufSize.
int32_t FillForPass(int32_t p, int32_t size);
// The pass count by the simpler rule that knows neither DoE nor the random count.
int32_t NumPasses();
