/*
 * Prints a memory area block by block for diagnosis, and is written to cope with a damaged one.
 * Dump walks the headers and stops at a zero or an excessive length, while DumpUsedBlock checks
 * the used byte count before DumpPayload reads any payload. Each problem is reported where it is
 * met, and a final line repeats that there was one.
 */
#include "gorvik/platform/io/KEPPolyFloatDump.h"
#include "gorvik/voxel/records/internal/MemoryArea.h"

namespace {

constexpr int LongestBlockDumped = 100'000;
constexpr std::string_view Margin = "           |";

/// Four bytes in hexadecimal, with a slash after each that ends an id.
template <class EndsId>
void DumpWord(KEPZOLOutput& output, const int& word, EndsId endsId)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&word);
    output << Margin;
    for (int i = 0; i < MemoryArea::WordBytes; ++i) {
        // Bytes appear in memory order, high digit first: 167 gives 10 and 7, printed as A7.
        output << "  " << Digits[bytes[i] / Digits.size()] << Digits[bytes[i] % Digits.size()];
        // The fourth byte gets no mark, so an id that ends with the word shows no slash.
        if (i + 1 < MemoryArea::WordBytes)
            output << (endsId(i) ? '/' : ' ');
    }
    output << "      |\n";
}

} // namespace

void MemoryArea::Dump(KEPZOLOutput& output, int grouping, int number) const
{
    if (number == None)
        output << "\n <MemoryArea> ";
    else
        output << "\n MemoryArea # " << number;
    output << "\n     starting at " << static_cast<const void*>(_words.data())
           << "\n     _FirstFreeBlock= " << _FirstFreeBlock << " _MemMaxSize= " << GetSize() << "\n\n";

    bool isSound = true;
    int block = 0;
    for (; block < GetSize(); block += GetLength(block)) {
        output << Margin << " ----------------------- |\n"
               << KEPRightAligned(block, 7) << " -> |" << KEPRightAligned(_words[block], 8);
        // A zero length would keep the walk at the same block forever.
        if (_words[block] == 0) {
            output << '\n' << Margin << " siz=0 => bcpu in dump   | \n";
            isSound = false;
            break;
        }
        if (_words[block] > 0) {
            // A bad byte count does not end the walk, because the block's length still leads to
            // the next header.
            isSound &= DumpUsedBlock(output, block, grouping);
        } else {
            output << " free            |\n"
                   << Margin << "      next free    =" << KEPRightAligned(_words[block + 1], 4) << " |\n"
                   << Margin << "          ...            | \n";
        }
        if (GetLength(block) > LongestBlockDumped) {
            output << ">>>>> Block size very large, probable error, dump interrupted\n";
            isSound = false;
            break;
        }
    }
    // After a complete walk of a sound area, block equals the size and 0 words are left. After an
    // interruption it is the block where the walk stopped.
    output << KEPRightAligned(block, 7) << " -> | --------- end --------- |\n"
           << Margin << ' ' << KEPRightAligned(GetSize() - block, 5) << " free left...      | \n";
    if (!isSound)
        output << "\n>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> Error found in dump ...\n";
}

bool MemoryArea::DumpUsedBlock(KEPZOLOutput& output, int block, int grouping) const
{
    const int usedBytes = GetUsedBytes(block);
    output << " locked          |  " << static_cast<const void*>(&_words[block]) << '\n'
           << Margin << "  Nb used bytes=" << KEPRightAligned(usedBytes, 6) << "   |\n";
    if (GetLength(block) > LongestBlockDumped)
        return false;

    // The words left in the area also limit the room, so a length that runs past the end cannot
    // lead the dump outside the array. A block of 33 words well inside has room for 31 words, or
    // 124 bytes.
    const int room = std::min(GetLength(block), GetSize() - block) - HeaderWords;
    if (usedBytes < 0 || usedBytes > room * WordBytes) {
        output << ">>>>> Nb used bytes not compliant with block size, block will not be dumped \n";
        return false;
    }
    DumpPayload(output, block, grouping);
    if (const int spare = room - WordsFor(usedBytes); spare > 0)
        output << Margin << "   " << KEPRightAligned(spare, 4) << " free in block..  | \n";
    return true;
}

void MemoryArea::DumpPayload(KEPZOLOutput& output, int block, int grouping) const
{
    int entryEnd = 0;
    for (int offset = 0; offset < GetUsedBytes(block); offset += WordBytes) {
        const int& word = _words[block + HeaderWords + offset / WordBytes];
        if (grouping == LengthWordGrouping && offset >= entryEnd) {
            output << Margin << "      prefix lg=" << KEPRightAligned(word, 4) << " |\n";
            // A length of 5 at offset 0 sets entryEnd to 9. The words at 4 and 8 are then dumped,
            // and the one at 12 is read as the next length.
            entryEnd = offset + WordBytes + word;
            continue;
        }
        DumpWord(output, word, [&](int byte) {
            const int end = offset + byte + 1;
            // In that example the slash follows the first byte of the word at 8. Without grouping
            // entryEnd stays 0, which `end` cannot equal, so no slash appears.
            return grouping > 0 ? end % grouping == 0 : end == entryEnd;
        });
    }
}
