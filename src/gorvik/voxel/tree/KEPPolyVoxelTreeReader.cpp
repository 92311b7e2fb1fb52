/*
 * Rebuilds a voxel tree from its text form. The part before the first voxel gives box, subdivision
 * and depth, from which an empty tree is made. The records are then indexed by their numbers in
 * one pass and added, either in number order or by following the links from the root. A header,
 * record or link that breaks a rule makes the whole read return null and frees what was built.
 * Scanner, records and index hold views into the text, which must therefore outlive the read.
 */
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

using Triple = KEPPolyVoxelTriple;

constexpr std::size_t NotFound = std::string_view::npos;
constexpr std::string_view RecordMark = "#Voxel N.";
constexpr std::string_view ElementsMark = "Attached Elements";
/// Traversals recurse once a level. No box of doubles can be halved more often than this.
constexpr int DeepestTree = 2048;

/// Walks the "_Key = value" fields of a text.
class FieldScanner {
public:
    // The scanner copies nothing. What is left to read is at all times a tail of this text.
    explicit FieldScanner(std::string_view text) : _rest(text) {}

    /// Whether some number was too large or not finite.
    bool HasFailed() const { return _failed; }

    /// Moves to the next key.
    bool Next()
    {
        // A key that no Take accepts needs no skipping, as the next call simply searches on from
        // behind its underscore.
        if (!SkipPast('_'))
            return false;
        // Many underscores may share one sign: it is looked for once.
        if (!_equalSign || _equalSign < _rest.data())
            _equalSign = std::find(_rest.data(), End(), '=');
        // With no equal sign ahead, no later key can have a value either, so the scan ends here.
        return _equalSign != End();
    }

    /// Moves on to the value when the key, after its underscore, starts with the name.
    bool Take(std::string_view name)
    {
        // Only the start of the key has to fit, so the name Box would also take a key BoxInfo, but
        // not OriginalBox.
        if (!_rest.starts_with(name))
            return false;
        // Whatever stands between name and equal sign is dropped. This needs a preceding Next that
        // returned true, since otherwise there is no sign to step over.
        _rest = {_equalSign + 1, End()};
        return true;
    }

    /// 0 when there is no number.
    template <class Number>
    Number Read()
    {
        // If only blanks are left, the search finds nothing and the minimum clears the rest
        // instead of running past it.
        _rest.remove_prefix(std::min(_rest.find_first_not_of(" \t\r\n"), _rest.size()));
        Number value = 0;
        // The failure flag is only ever set, never cleared, so one check after all fields is
        // enough. Refused text that begins with a sign or digit counts as a bad number, while a
        // word such as none reads as 0 without failure.
        if (KEPTakeNumber(_rest, value))
            _failed |= !std::isfinite(value);
        else
            _failed |= _rest.find_first_of("+-0123456789") == 0;
        return value;
    }

    // The commas must stand on one line: "3, 4, 5" gives all three values, but a line that ends
    // after "3, 4" gives nothing.
    std::optional<Triple> ReadTriple()
    {
        Triple values;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != 0 && !SkipComma())
                return std::nullopt;
            values[axis] = Read<int>();
        }
        return values;
    }

    // Reads one line for each axis, low before high. The lines "0, 10", "0, 20" and "0, 30" give
    // the corners (0,0,0) and (10,20,30).
    std::optional<KEPMathBox> ReadBox()
    {
        KEPMathPoint low;
        KEPMathPoint high;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != 0 && !SkipPast('\n'))
                return std::nullopt;
            low[axis] = Read<double>();
            if (!SkipComma())
                return std::nullopt;
            high[axis] = Read<double>();
        }
        return KEPMathBox(low, high);
    }

private:
    const char* End() const { return _rest.data() + _rest.size(); }

    bool SkipPast(char character)
    {
        // If the character is missing, the rest becomes empty, so that later searches fail as
        // well.
        const std::size_t position = _rest.find(character);
        _rest.remove_prefix(position == NotFound ? _rest.size() : position + 1);
        return position != NotFound;
    }

    /// A line that lacks its comma ends the scan.
    bool SkipComma()
    {
        // Looking for comma and line end together keeps a short line from borrowing a comma of the
        // next. Clearing the rest makes the following Next return false, so later fields keep
        // their defaults.
        const std::size_t position = _rest.find_first_of(",\n");
        const bool found = position != NotFound && _rest[position] == ',';
        _rest.remove_prefix(found ? position + 1 : _rest.size());
        return found;
    }

    // Only its front moves. Its end stays that of the whole text, which keeps _equalSign
    // comparable with it.
    std::string_view _rest;
    const char* _equalSign = nullptr;
    bool _failed = false;
};

// The defaults decide what a missing field means: no voxel count describes an empty tree, while a
// missing depth stays 0 and is refused by ParseHeader.
struct Header {
    int nbVoxels = 0;
    int rootIndex = 0;
    int depthMajorant = 0;
    bool isFitted = false;
    std::optional<Triple> counts;
    std::optional<Triple> gridSize;
    std::optional<KEPMathBox> box;
    std::optional<KEPMathBox> gridBox;
};

// Fields may come in any order, and of a repeated one the last counts.
std::optional<Header> ParseHeader(std::string_view text)
{
    Header header;
    FieldScanner fields(text);
    while (fields.Next()) {
        if (fields.Take("VTreeSize"))
            header.nbVoxels = fields.Read<int>();
        else if (fields.Take("RootVoxelIndex"))
            header.rootIndex = fields.Read<int>();
        else if (fields.Take("DepthMajorant"))
            header.depthMajorant = fields.Read<int>();
        else if (fields.Take("FitOctreeOverGrid"))
            header.isFitted = fields.Read<int>() != 0;
        else if (fields.Take("NSub"))
            header.counts = fields.ReadTriple();
        else if (fields.Take("OriginalGridSize"))
            header.gridSize = fields.ReadTriple();
        else if (fields.Take("Box"))
            header.box = fields.ReadBox();
        else if (fields.Take("OriginalBox"))
            header.gridBox = fields.ReadBox();
    }
    // Either kind of subdivision is enough, as MakeTree has a fallback for missing counts.
    const bool isComplete = header.box && (header.counts || header.gridSize);
    // The maximum lets an empty tree pass with root index 0. With 5 voxels the index may run from
    // 0 to 4.
    const bool isInRange = header.depthMajorant >= 1 && header.depthMajorant <= DeepestTree && header.nbVoxels >= 0 &&
                           header.rootIndex >= 0 && header.rootIndex < std::max(header.nbVoxels, 1);
    return isComplete && isInRange && !fields.HasFailed() ? std::optional(header) : std::nullopt;
}

std::unique_ptr<KEPPolyVoxelTreeImp> MakeTree(const Header& header)
{
    // Fitting needs the original box and a grid size without zeros. If one is lacking, the tree is
    // made from the plain box instead.
    const bool fit =
        header.isFitted && header.gridBox && header.gridSize && std::ranges::count(*header.gridSize, 0) == 0;
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a parsed header always has its box.
    const KEPMathBox& box = fit ? *header.gridBox : *header.box;
    // A header that has only a grid size but is not fitted becomes an octree.
    const Triple counts = fit ? *header.gridSize : header.counts.value_or(KEPPolyVoxelGeometry::Octree);
    if (box.IsEmpty())
        return nullptr;
    // The id length is that of the ids made in VoxelReader::Attach, which refer to texts by
    // offset.
    return KEPPolyVoxelTreeImp::Make(&box, KEPPolyVoxelTreeImp::IdRef::IdLength, counts.data(), header.depthMajorant,
                                     fit);
}

/// The record of one voxel, with the numbers of the text.
struct VoxelRecord {
    // Voxels are numbered from 1 in the text, so 0 means that there is no such link.
    int firstChild = 0;
    int nextSibling = 0;
    int father = 0;
    int area = 0;
    int block = 0;
    std::optional<Triple> position;
    std::string_view elements; ///< From the mark of the attached elements on.
};

std::optional<VoxelRecord> ParseRecord(std::string_view text, int nbVoxels)
{
    VoxelRecord record;
    // Fields are looked for only before the mark, so underscores and equal signs in the texts of
    // ids cannot pass for fields. Without a mark the whole record is fields and the elements are
    // empty.
    const std::size_t elementsStart = std::min(text.find(ElementsMark), text.size());
    record.elements = text.substr(elementsStart);
    FieldScanner fields(text.substr(0, elementsStart));
    while (fields.Next()) {
        if (fields.Take("1stSonNb"))
            record.firstChild = fields.Read<int>();
        else if (fields.Take("NxBroNb"))
            record.nextSibling = fields.Read<int>();
        else if (fields.Take("FatNb"))
            record.father = fields.Read<int>();
        else if (fields.Take("AreaNb"))
            record.area = fields.Read<int>();
        else if (fields.Take("LocalAdd"))
            record.block = fields.Read<int>();
        else if (fields.Take("PosWRF"))
            record.position = fields.ReadTriple();
    }
    // The smallest and largest link stand for all three. This range is what lets TakeRecord use a
    // link as an index without a test of its own. The list form of minmax returns values, so
    // nothing refers to the temporary list.
    const auto [lowest, highest] = std::minmax({record.firstChild, record.nextSibling, record.father});
    const bool isSound = record.position && lowest >= 0 && highest <= nbVoxels && !fields.HasFailed();
    return isSound ? std::optional(record) : std::nullopt;
}

/// Fills an empty tree from the records of its voxels.
class VoxelReader {
public:
    // Switches the tree to text ids before any voxel or id is added. IndexRecords must then
    // succeed before one of the two read methods is called.
    VoxelReader(KEPPolyVoxelTreeImp& tree, int nbVoxels, bool skipElements)
        : _tree(tree), _idRef(tree.UseTextIds()), _nbVoxels(nbVoxels), _skipElements(skipElements)
    {}

    /// Finds every record in one pass.
    bool IndexRecords(std::string_view text)
    {
        // A record takes at least the 9 characters of its mark, so 90 characters cannot hold more
        // than 10 voxels. Testing this first keeps a false count from causing a huge allocation.
        if (static_cast<std::size_t>(_nbVoxels) > text.size() / RecordMark.size())
            return false;
        _records.resize(_nbVoxels);
        for (std::size_t start = text.find(RecordMark); start != NotFound;) {
            // The start is moved behind the mark before the search, or the same mark would be
            // found again. After the last mark the end is NotFound, and substr cuts the excessive
            // length to what is left.
            const std::size_t next = text.find(RecordMark, start += RecordMark.size());
            const std::string_view record = text.substr(start, next - start);
            const int number = FieldScanner(record).Read<int>();
            const std::size_t lineEnd = record.find('\n');
            // Refuses numbers out of range, a number used twice, and a record without a line end
            // after its number.
            if (number < 1 || number > _nbVoxels || _records[number - 1] || lineEnd == NotFound)
                return false;
            _records[number - 1] = record.substr(lineEnd + 1);
            start = next;
        }
        // A number without a record is no error yet. It fails when that record is asked for, and
        // ReadFromRoot never asks for one that no link reaches.
        return true;
    }

    // Keeps the numbers of the text, so each father must come before its children: record 5 with
    // father 7 is refused. The tree must also hand out exactly the expected number, which fails if
    // two records share one place. The links to children and siblings are not followed.
    bool ReadInSequence()
    {
        for (int number = 1; number <= _nbVoxels; ++number) {
            const std::optional<VoxelRecord> record = TakeRecord(number);
            if (!record || record->father >= number || AddVoxel(number, *record, record->father) != number)
                return false;
        }
        return true;
    }

    // Numbers the voxels anew in the order of the visit. If root 4 has the childless child 9,
    // whose sibling is 2, they become 1, 2 and 3. An explicit stack is used, as chains of siblings
    // and children may be long.
    bool ReadFromRoot(int root)
    {
        struct Pending {
            int number;
            int father; ///< In the new tree.
        };
        for (std::vector<Pending> pending = {{root, 0}}; !pending.empty();) {
            const auto [number, father] = pending.back();
            pending.pop_back();
            const std::optional<VoxelRecord> record = TakeRecord(number);
            if (!record)
                return false;
            const int voxel = AddVoxel(number, *record, father);
            if (voxel == 0)
                return false;
            // The sibling is pushed before the child, so the child is popped first and a subtree
            // is finished before its sibling begins. A sibling of the root is ignored, as it would
            // have no father.
            if (father != 0 && record->nextSibling != 0)
                pending.push_back({record->nextSibling, father});
            if (record->firstChild != 0)
                pending.push_back({record->firstChild, voxel});
        }
        return true;
    }

private:
    /// Each record can be taken once, which breaks any cycle of links.
    std::optional<VoxelRecord> TakeRecord(int number)
    {
        // Takes the entry out of the index. A second request, like one for a number that had no
        // record, gives nothing and ends the read.
        const std::optional<std::string_view> text = std::exchange(_records[number - 1], std::nullopt);
        return text ? ParseRecord(*text, _nbVoxels) : std::nullopt;
    }

    // The number is that of the text, while father is a number in the new tree. Returns the voxel
    // in the new tree, or 0 on failure.
    int AddVoxel(int number, const VoxelRecord& record, int father)
    {
        const bool isRoot = father == 0;
        // The root must name no father and be the first voxel, and any other voxel must name one
        // and come later. This rules out a second root.
        if (isRoot != (record.father == 0) || isRoot != (_tree.GetVTreeSize() == 0))
            return 0;
        const int voxel =
            // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a parsed record always has its position.
            isRoot ? _tree.GetOrAddRoot() : _tree.GetOrAddChildVoxelToFather(father, record.position->data());
        if (voxel == 0)
            return 0;
        // The list grows with the tree, so entry voxel - 1 holds the number in the text. If the
        // place was already taken, the voxel is not new and its first number stays.
        if (voxel > std::ssize(_idRef.fileNumbers))
            _idRef.fileNumbers.push_back(number);
        if (!_skipElements)
            AttachIds(voxel, record);
        return voxel;
    }

    void AttachIds(int voxel, const VoxelRecord& record)
    {
        constexpr std::string_view Separator = "//";
        const std::size_t lineEnd = record.elements.find('\n');
        // Without a list, area and block stand in for it: area 12 with block 3 gives the single id
        // 12.3. Area 0 means that nothing is attached.
        if (lineEnd == NotFound || record.elements.starts_with("Attached Elements = Empty list")) {
            if (record.area != 0)
                Attach(voxel, std::to_string(record.area) + '.' + std::to_string(record.block));
            return;
        }
        // The ids start on the line after the mark, and a line end where the next id would begin
        // closes the list. From "a//b//" and a line end come a and b. A last id without separator
        // takes all that is left, and the minimum then empties the rest.
        for (std::string_view rest = record.elements.substr(lineEnd + 1); !rest.empty() && rest.front() != '\n';) {
            const std::string_view text = rest.substr(0, rest.find(Separator));
            Attach(voxel, text);
            rest.remove_prefix(std::min(text.size() + Separator.size(), rest.size()));
        }
    }

    void Attach(int voxel, std::string_view text)
    {
        // The id is not the text itself but its offset among the strings of the tree, followed by
        // 0. Both ints are passed on as raw bytes.
        const int id[] = {_tree.AppendStringAndGiveOffsetInIdRef(text.data(), static_cast<int>(text.size())), 0};
        _tree.AddElementId(voxel, reinterpret_cast<const char*>(id), sizeof id);
    }

    KEPPolyVoxelTreeImp& _tree;
    KEPPolyVoxelTreeImp::IdRef& _idRef;
    int _nbVoxels;
    bool _skipElements;
    // Entry number - 1 belongs to voxel number. It is empty if no record was found or if it has
    // been taken.
    std::vector<std::optional<std::string_view>> _records;
};

KEPPolyVoxelTree* ReadTree(std::string_view text, bool keepNumbers, bool skipElements)
{
    const std::size_t headerSize = std::min(text.find("#Voxel"), text.size());
    const std::optional<Header> header = ParseHeader(text.substr(0, headerSize));
    // Text lengths are passed on as int when ids are attached, so longer texts are refused.
    if (!header || text.size() > INT_MAX)
        return nullptr;
    std::unique_ptr<KEPPolyVoxelTreeImp> tree = MakeTree(*header);
    if (!tree)
        return nullptr;

    // Made before the test for an empty tree, so that a tree without voxels is switched to text
    // ids too.
    VoxelReader reader(*tree, header->nbVoxels, skipElements);
    if (header->nbVoxels == 0)
        return tree.release();
    // The header counts the root from 0, the records from 1. The root index plays no part when the
    // numbers are kept.
    const bool isRead = reader.IndexRecords(text.substr(headerSize)) &&
                        (keepNumbers ? reader.ReadInSequence() : reader.ReadFromRoot(header->rootIndex + 1));
    // The depth is measured on the finished tree as well, because the links decide it and not the
    // header alone.
    return isRead && tree->GetDownwardDepth(nullptr, -1) <= DeepestTree ? tree.release() : nullptr;
}

} // namespace

KEPPolyVoxelTree* KEPPolyVoxelTree::ReadTreeFromFile(const char* path, bool keepNumbers, bool skipElements)
{
    return KEPGuardObject([&]() -> KEPPolyVoxelTree* {
        // A text beyond what the reader takes is not loaded.
        std::string text;
        return path && KEPSucceeded(KEPReadFile(path, text, INT_MAX)) ? ReadTree(text, keepNumbers, skipElements)
                                                                      : nullptr;
    });
}

// The text ends at the end marker, at the given length or at its terminating zero, whichever comes
// first.
KEPPolyVoxelTree* KEPPolyVoxelTree::ReadTreeFromString(const char* text, bool keepNumbers, bool skipElements,
                                                       const char* endMarker, int length)
{
    if (!text || length < 0)
        return nullptr;
    // Length 0 means up to the terminating zero. A positive length is only an upper limit, and a
    // zero before it still ends the text.
    const std::string_view whole(text, length == 0 ? std::strlen(text) : strnlen(text, length));
    const std::size_t markerStart = endMarker ? whole.find(endMarker) : NotFound;
    // A marker that is missing is an error only if no length was given. Otherwise the length
    // bounds the text, and the substr below takes all of it.
    if (endMarker && markerStart == NotFound && length == 0)
        return nullptr;
    return KEPGuardObject([&] { return ReadTree(whole.substr(0, markerStart), keepNumbers, skipElements); });
}
