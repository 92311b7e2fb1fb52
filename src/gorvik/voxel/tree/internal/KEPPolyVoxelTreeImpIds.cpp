/*
 * Attaches ids to voxels, walks over them and turns them into text. A voxel keeps just the area
 * and block of its record in _records, so reads go through RecordOf, and whatever moves a record
 * must bring those two fields up to date. Dumping uses one function and context pair, in which
 * UseTextIds and UseIdMode replace each other's choice. In the text form an id is an offset from
 * AppendStringAndGiveOffsetInIdRef, which DumpTextId resolves.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <cstring>

namespace {

void DumpTextId(KEPZOLOutput& output, char* id, int idLength, int voxel, void* context)
{
    auto& idRef = *static_cast<KEPPolyVoxelTreeImp::IdRef*>(context);
    // A negative lastVoxelHandled turns this heading off; otherwise it appears when the dump
    // passes to another voxel, not before each id.
    if (idRef.lastVoxelHandled >= 0) {
        if (voxel != idRef.lastVoxelHandled && voxel >= 1 && voxel <= std::ssize(idRef.fileNumbers))
            output << "OldVoxelNum " << idRef.fileNumbers[voxel - 1] << " :";
        idRef.lastVoxelHandled = voxel;
    }
    unsigned offset = 0;
    if (idLength < static_cast<int>(sizeof offset))
        return;
    std::memcpy(&offset, id, sizeof offset);
    if (offset < idRef.texts.size())
        output << &idRef.texts[offset];
}

void DumpIdInCreateFromMethod(KEPZOLOutput& output, char* id, int idLength, int, void* context)
{
    const int mode = *static_cast<const int*>(context);
    if (mode == KEPPolyVoxelTree::eRankIds) {
        int rank = 0;
        KEPPolyVoxelTree::Decode(1, &idLength, id, &rank);
        output << rank;
    } else if (mode == KEPPolyVoxelTree::eTextIds) {
        output << std::string_view(id, std::max(idLength, 0));
    } else {
        // A negative mode limits the bytes shown: with -3, i runs over 0, 1 and 2, and the bytes
        // 1, 2, 255 give 1->2->-1.
        for (int i = 0; i < idLength && -i > mode; ++i)
            output << (i == 0 ? "" : "->") << static_cast<int>(static_cast<signed char>(id[i]));
    }
}

} // namespace

KEPPolyRecordManager::Record KEPPolyVoxelTreeImp::RecordOf(int voxel) const
{
    return IsVoxel(voxel) ? KEPPolyRecordManager::Record{At(voxel).area, At(voxel).block}
                          : KEPPolyRecordManager::Record();
}

void KEPPolyVoxelTreeImp::AddElementId(int voxel, const char* id, int idLength)
{
    if (!IsVoxel(voxel) || !id || idLength < 0)
        return;
    KEPPolyRecordManager::Record record = RecordOf(voxel);
    if (_records.AddId({id, id + (idLength != 0 ? idLength : GetCommonIdSizeInBytes())}, record)) {
        // The voxel takes over the place that the record holds after AddId, or it would go on
        // pointing at the former one.
        At(voxel).area = static_cast<unsigned char>(record.area);
        At(voxel).block = record.block;
    }
}

void KEPPolyVoxelTreeImp::FollowMovedRecords(int area, std::span<const MemoryArea::Move> moves)
{
    for (Voxel& voxel : _voxels) {
        if (voxel.area != area)
            continue;
        // The search needs moves sorted by from. Each voxel is matched once, by its old block:
        // with moves 4 to 0 and 8 to 4, a voxel at 8 ends at 4, not at 0.
        const auto move = std::ranges::lower_bound(moves, voxel.block, {}, &MemoryArea::Move::from);
        if (move != moves.end() && move->from == voxel.block)
            voxel.block = move->to;
    }
}

char* KEPPolyVoxelTreeImp::GetId(int voxel, int rank, int* idLength)
{
    const std::span<char> id = _records.GetId(RecordOf(voxel), rank);
    AssignIfAsked(idLength, static_cast<int>(id.size()));
    return id.data();
}

void KEPPolyVoxelTreeImp::ReplaceId(int voxel, const char* id, int rank)
{
    // The old length decides how much is copied, so id must hold at least that many bytes.
    if (const std::span<char> old = _records.GetId(RecordOf(voxel), rank); id && !old.empty())
        std::memmove(old.data(), id, old.size());
}

int KEPPolyVoxelTreeImp::GetNbIds(int voxel)
{
    if (voxel != 0)
        return _records.GetNbIds(RecordOf(voxel));
    int count = 0;
    for (voxel = 1; voxel <= GetVTreeSize(); ++voxel)
        count += _records.GetNbIds(RecordOf(voxel));
    return count;
}

// The position lives in _idIteration, and a cursor of 0 means a new start, so a tree serves one
// walk at a time. Ancestors come first, from the father up, then the voxel itself, then its
// descendants. The cursor is 0 again at the end.
char* KEPPolyVoxelTreeImp::NextElementId(int voxel, int& cursor, int* idLength, bool skipAncestors,
                                         bool skipDescendants, int* idVoxel)
{
    IdIteration& iteration = _idIteration;
    if (cursor == 0) {
        if (const int father = GetFatherVoxelNumber(voxel); father != 0 && !skipAncestors)
            iteration = {voxel, IdIteration::eAncestors, father};
        else
            iteration = {voxel, IdIteration::eItself, IsVoxel(voxel) ? voxel : 0};
    }

    std::span<char> id;
    while (iteration.current != 0 && !(id = _records.NextId(RecordOf(iteration.current), iteration.offset)).data())
        MoveToNextVoxel(iteration, skipDescendants);

    cursor = iteration.current;
    AssignIfAsked(idLength, static_cast<int>(id.size()));
    AssignIfAsked(idVoxel, iteration.current);
    return id.data();
}

void KEPPolyVoxelTreeImp::MoveToNextVoxel(IdIteration& iteration, bool skipDescendants) const
{
    const auto firstLeafOf = [&](int voxel) {
        while (At(voxel).firstChild != 0)
            voxel = At(voxel).firstChild;
        return voxel;
    };

    const Voxel& current = At(iteration.current);
    iteration.offset = 0;
    if (iteration.phase == IdIteration::eAncestors) {
        iteration.current = current.father != 0 ? current.father : iteration.reference;
        iteration.phase = current.father != 0 ? IdIteration::eAncestors : IdIteration::eItself;
        return;
    }
    // Descendants come children first: if 2 has children 3 and 4, and 3 has child 5, the walk
    // gives 5, 3, 4. Coming back to the reference, as a leaf does at once, ends it.
    if (iteration.phase == IdIteration::eItself)
        iteration.current = firstLeafOf(iteration.reference);
    else
        iteration.current = current.nextSibling != 0 ? firstLeafOf(current.nextSibling) : current.father;
    iteration.phase = IdIteration::eDescendants;
    if (skipDescendants || iteration.current == iteration.reference)
        iteration = {};
}

KEPPolyVoxelTreeImp::IdRef& KEPPolyVoxelTreeImp::UseTextIds()
{
    _idRef = IdRef();
    SetDumpElementMethod(DumpTextId, &*_idRef);
    return *_idRef;
}

void KEPPolyVoxelTreeImp::UseIdMode(int idMode)
{
    _idMode = idMode;
    SetDumpElementMethod(DumpIdInCreateFromMethod, &_idMode);
}

int KEPPolyVoxelTreeImp::AppendStringAndGiveOffsetInIdRef(const char* text, int length)
{
    if (!_idRef || !text || length < 0)
        return 0;
    const int offset = static_cast<int>(_idRef->texts.size());
    // DumpTextId stops at this zero. In an empty table "ab" gets offset 0 and fills three
    // characters, so the next text gets 3.
    _idRef->texts.append(text, length).push_back('\0');
    return offset;
}

void KEPPolyVoxelTreeImp::SetDumpElementMethod(IdDumper dump, void* context)
{
    _dumpId = dump;
    _dumpContext = context;
}

// The caller owns text and releases it with delete[]; it is null when there is nothing to show.
void KEPPolyVoxelTreeImp::DumpIdInString(char* id, int idLength, int voxel, char*& text)
{
    text = nullptr;
    if (!id || idLength == 0 || !_dumpId)
        return;
    std::string dump;
    KEPZOLOutput output = KEPZOLOutput::ToString(dump);
    _dumpId(output, id, idLength, voxel, _dumpContext);
    if (!dump.empty()) {
        text = new char[dump.size() + 1];
        std::copy_n(dump.c_str(), dump.size() + 1, text);
    }
}
