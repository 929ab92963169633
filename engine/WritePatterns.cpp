#include "WritePatterns.h"
#include "Random.h"
#include "VantrelDlg.h"

uint32_t WriteBuf[WriteBufSize / 4];

namespace {

// What the buffer is known to hold: HeldBytes bytes from its start of the
// fixed pattern HeldPattern (0 bytes after a random fill). A fixed pattern is
// written again only when the buffer does not already hold it, so its passes
// reuse the buffer, and a standard pass, a reduced block size or a pattern
// changed in the dialog during the job still gets the right bytes.
WritePatternType HeldPattern = WP_ZEROS;
int32_t HeldBytes = WriteBufSize;

bool IsFixed(WritePatternType type)
{
    return type >= WP_ZEROS && type <= WP_ONES_AND_ZEROS;
}

int32_t Smaller(int64_t size, int32_t max)
{
    return size < max ? static_cast<int32_t>(size) : max;
}

void FillWords(uint32_t* words, int32_t count, uint32_t word)
{
    for (int32_t i = 0; i < count; ++i)
        words[i] = word;
}

// The standard sequences. cells[0] is what pass 1 (written last) writes.
const WritePatternType kFinalDoe = INT32_MIN;
const WritePatternType kPatternPass = INT32_MIN + 1;
struct Standard {
    int32_t passes;
    WritePatternType cells[5];
};
const Standard kSanitizeDoe = {5, {kFinalDoe, WP_RANDOM, WP_RANDOM, WP_ONES_AND_ZEROS, WP_ZEROS_AND_ONES}};
const Standard kSanitizeNsa = {5, {WP_ZEROS, WP_RANDOM, WP_RANDOM, WP_ONES, WP_ZEROS}};
const Standard kSanitize = {3, {WP_RANDOM, WP_ONES, WP_ZEROS}};
const Standard kDoe = {3, {kFinalDoe, WP_RANDOM, WP_RANDOM}};
const Standard kNsa = {3, {WP_ZEROS, WP_RANDOM, WP_RANDOM}};

// The sequence of the standards switched on now, or null.
const Standard* StandardInForce()
{
    bool sanitize = theDlg.check_dod_sanitize != 0;
    bool nsa = theDlg.check_nsa != 0;
    bool doe = theDlg.check_doe != 0;
    if (sanitize && doe)
        return &kSanitizeDoe;
    if (sanitize && nsa)
        return &kSanitizeNsa;
    if (sanitize)
        return &kSanitize;
    if (doe)
        return &kDoe;
    if (nsa)
        return &kNsa;
    return nullptr;
}

WritePatternType CellOfPass(int32_t p)
{
    const Standard* standard = StandardInForce();
    if (standard == nullptr || p < 1 || p > standard->passes)
        return kPatternPass;
    WritePatternType cell = standard->cells[p - 1];
    return cell == kFinalDoe ? FinalDoePatternType() : cell;
}

}  // namespace

void FillZeros(uint32_t* words, int32_t count)
{
    FillWords(words, count, 0x00000000u);
}

void FillOnes(uint32_t* words, int32_t count)
{
    FillWords(words, count, 0xFFFFFFFFu);
}

void FillZerosAndOnes(uint32_t* words, int32_t count)
{
    FillWords(words, count, 0x55555555u);
}

void FillOnesAndZeros(uint32_t* words, int32_t count)
{
    FillWords(words, count, 0xAAAAAAAAu);
}

void FillRandom(uint32_t* words, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        words[i] = static_cast<uint32_t>(RandomValue());
}

int32_t FillPattern(WritePatternType type, int64_t size, uint32_t* words, int32_t max)
{
    int32_t n = Smaller(size, max);
    int32_t count = n > 0 ? (n + 3) / 4 : 0;
    switch (type) {
    case WP_ZEROS: FillZeros(words, count); break;
    case WP_ONES: FillOnes(words, count); break;
    case WP_ZEROS_AND_ONES: FillZerosAndOnes(words, count); break;
    case WP_ONES_AND_ZEROS: FillOnesAndZeros(words, count); break;
    default: FillRandom(words, count); break;
    }
    if (words == WriteBuf && count > 0) {
        int32_t bytes = count * 4;
        if (!IsFixed(type)) {
            HeldBytes = 0;
        } else if (type != HeldPattern) {
            HeldPattern = type;
            HeldBytes = bytes;
        } else if (bytes > HeldBytes) {
            HeldBytes = bytes;
        }
    }
    return n;
}

WritePatternType FinalDoePatternType()
{
    return theDlg.final_doe_pattern_combo.GetCurSel() + 2;
}

int32_t PlanPasses()
{
    int32_t passes = theDlg.num_writes;
    if (passes == 0)
        passes = RandomValue() % 3 + 1;
    const Standard* standard = StandardInForce();
    if (standard != nullptr && passes < standard->passes)
        passes = standard->passes;
    // A block without passes would count as shredded unwritten.
    return passes < 1 ? 1 : passes;
}

int32_t FillForPass(int32_t p, int32_t size)
{
    WritePatternType pattern = theDlg.write_pattern;
    WritePatternType cell = CellOfPass(p);
    if (cell != kPatternPass) {
        FillPattern(cell, size, WriteBuf, WriteBufSize);
        if (pattern == WP_RANDOM)
            FillPattern(WP_RANDOM, size, WriteBuf, WriteBufSize);
    } else if (!IsFixed(pattern) || HeldPattern != pattern || HeldBytes < size) {
        FillPattern(pattern, size, WriteBuf, WriteBufSize);
    }
    return Smaller(size, WriteBufSize);
}

int32_t NumPasses()
{
    int32_t passes = theDlg.num_writes;
    bool sanitize = theDlg.check_dod_sanitize != 0;
    bool nsa = theDlg.check_nsa != 0;
    int32_t least = sanitize && nsa ? 5 : sanitize || nsa ? 3 : 1;
    return passes < least ? least : passes;
}
