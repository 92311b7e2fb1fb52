/*
 * Writes the tree as text, to a file through WriteTreeToFile or to an open output through Dump.
 * Both go through Write, which puts a header first and then one block per voxel with its box,
 * links, position, path to the root and, if a dump method is set, its ids. The debug settings can
 * narrow which voxels are written, in both cases.
 */
#include "gorvik/platform/base/KEPPolyDebug.h"
#include "gorvik/platform/io/KEPPolyFloatDump.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

namespace {

std::string Joined(const KEPPolyVoxelTriple& values, const char* separator)
{
    return std::to_string(values[0]) + separator + std::to_string(values[1]) + separator + std::to_string(values[2]);
}

void WriteCorner(KEPZOLOutput& output, const KEPMathPoint& corner)
{
    constexpr int Width = 16;
    for (int axis = 0; axis < 3; ++axis)
        output << (axis == 0 ? "" : ", ") << KEPPolyFloatDump(corner[axis], Width);
}

/// One line an axis, the later ones indented as far as the label reaches.
void WriteBox(KEPZOLOutput& output, std::string_view label, const KEPMathBox& box)
{
    constexpr int Width = 20;
    // The spaces make up for the label, so the numbers of all three axes line up.
    const std::string indent(label.size(), ' ');
    for (int axis = 0; axis < 3; ++axis) {
        output << (axis == 0 ? label : indent) << KEPPolyFloatDump(box.GetLow()[axis], Width) << ", "
               << KEPPolyFloatDump(box.GetHigh()[axis], Width) << " in "
               << "XYZ"[axis] << '\n';
    }
}

} // namespace

int KEPPolyVoxelTreeImp::WriteTreeToFile(const char* path)
{
    if (!path)
        return 1;
    KEPZOLOutput output = KEPZOLOutput::ToFile(path);
    Write(output, false);
    // The result of closing decides the answer: 0 for success, 1 for failure or a null path.
    return KEPFailed(output.Close()) ? 1 : 0;
}

int KEPPolyVoxelTreeImp::Dump(KEPZOLOutput& output) const
{
    output << GetShortName();
    Write(output, _workAreaIsLocked);
    // Without a dump method the ids cannot be shown voxel by voxel, so the record areas are
    // written instead.
    if (!_dumpId)
        _records.DumpAreas(output);
    return 0;
}

void KEPPolyVoxelTreeImp::Write(KEPZOLOutput& output, bool withWorkAreas) const
{
    WriteHeader(output);
    const KEPPolyDebug& debug = KEPPolyDebug::Settings();
    // A valid single voxel takes precedence and brings its whole subtree, without work areas. Next
    // comes a range, both ends included, if both are voxels in the right order; otherwise every
    // voxel is written. The header gives the full tree size in each case.
    if (IsVoxel(debug.singleVoxel)) {
        ForEachInSubtree(debug.singleVoxel, [&](int voxel, int) { WriteVoxel(output, voxel, false); });
    } else {
        const bool hasRange =
            IsVoxel(debug.firstVoxel) && IsVoxel(debug.lastVoxel) && debug.firstVoxel <= debug.lastVoxel;
        const int last = hasRange ? debug.lastVoxel : GetVTreeSize();
        for (int voxel = hasRange ? debug.firstVoxel : 1; voxel <= last; ++voxel)
            WriteVoxel(output, voxel, withWorkAreas);
    }
    output << '\n';
}

void KEPPolyVoxelTreeImp::WriteHeader(KEPZOLOutput& output) const
{
    // A reader fits the tree anew, so one that has changed since its fitting must be written as a plain tree.
    const bool isFitted =
        _fitOctreeOverGrid && _geometry == KEPPolyVoxelGeometry::FittedOverGrid(_originalBox, _originalGridSize);

    output << "\n _VTreeSize = " << GetVTreeSize() << " _VTreeMaxSize = " << _capacity
           << " _RootVoxelIndex=" << _root - 1 << "\n _NSub = " << Joined(_geometry.counts, ", ")
           << (_geometry.counts == KEPPolyVoxelGeometry::Octree ? " (octree)" : " (not an octree)")
           << "\n  _DepthMajorant=" << _geometry.depthMajorant
           << "  _FitOctreeOverGrid = " << static_cast<int>(isFitted)
           << "  _IdLengthInBytes=" << GetCommonIdSizeInBytes() << '\n';
    WriteBox(output, " _Box = ", _geometry.box);
    if (isFitted) {
        output << " _OriginalGridSize = " << Joined(_originalGridSize, ", ") << '\n';
        WriteBox(output, " _OriginalBox = ", _originalBox);
    }
    if (_workAreaIsLocked)
        output << " _WorkAreaIsLocked=1\n";
    output << " _DisabledCut = " << Joined(_disabledCut, ", ") << "\n\n";
}

void KEPPolyVoxelTreeImp::WriteVoxel(KEPZOLOutput& output, int voxel, bool withWorkArea) const
{
    KEPMathBox box;
    GetVoxelBox(voxel, box);
    output << "#Voxel N." << KEPRightAligned(voxel, 4) << " ------------------------------- :   from ";
    WriteCorner(output, box.GetLow());
    output << " to ";
    WriteCorner(output, box.GetHigh());

    const Voxel& record = At(voxel);
    output << "\n _1stSonNb=" << record.firstChild << "\t_NxBroNb=" << record.nextSibling
           << "\t_FatNb=" << record.father;
    // The root has no position of its own, so zeros are written in its place.
    if (voxel == _root)
        output << "  Root( _PosWRFather=0,0,0 )";
    else
        output << "  _PosWRF=" << Joined(PositionOf(voxel), ",");
    // GetDepth takes an index from 0, whereas voxel numbers start at 1.
    output << "\t Depth=" << GetDepth(voxel - 1);
    if (record.area != 0)
        output << " _AreaNb=" << static_cast<int>(record.area) << "  _LocalAdd=" << record.block;

    output << "\n Reverse path to root = ";
    // Each step shows the position of a voxel in its father: 7 under 3 under root 1 gives 7, 3 and
    // 1, with the positions of 7 and 3 between them.
    for (int step = voxel; step != _root; step = At(step).father)
        output << step << " <-(" << Joined(PositionOf(step), ",") << ")- ";
    output << _root << " (=root)\n";

    if (withWorkArea) {
        output << "     _WorkArea = [";
        for (const int byte : record.workArea)
            output << "  " << byte;
        output << " ]\n";
    }
    if (_dumpId)
        WriteIds(output, voxel);
}

// Calls _dumpId unchecked, so a dump method must be set, as WriteVoxel makes sure.
void KEPPolyVoxelTreeImp::WriteIds(KEPZOLOutput& output, int voxel) const
{
    output << " Attached Elements = " << (At(voxel).area != 0 ? "\n" : "Empty list");
    int offset = 0;
    // NextId moves offset on through the record and gives null data after the last id, which ends
    // the loop. The voxel number goes along because DumpTextId writes a heading when it changes.
    for (std::span<char> id; (id = _records.NextId(RecordOf(voxel), offset)).data();) {
        _dumpId(output, id.data(), static_cast<int>(id.size()), voxel, _dumpContext);
        output << "//";
    }
    output << '\n';
}
