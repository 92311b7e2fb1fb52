/*
 * Turns the error words of a body's topological and geometric diagnoses into text. Constant tables
 * pair each code with a wording, and a word is matched against them bit by bit, or as a whole for
 * some codes. Three reports are built on this: a summary that merges the words of cells of the
 * same dimension, a plain list with one block for each logged entry, and a full printout that
 * gives the ID and index of each faulty cell from the topological diagnosis. The body is only
 * read.
 */
#include "gorvik/operations/checks/KEPPolyBodyDiagnosisPrinter.h"

#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <span>

namespace {

using Topo = KEPPolyBodyDiagnosis;
using Geo = KEPPolyBodyGeoDiagnosis;

// The unit of all tables below: a code and the text that stands for it.
struct Wording {
    int code;
    const char* text;

    // A code may have several bits, and all must be set. Code 0x6 is not in the word 0x5, because
    // 0x5 & 0x6 is 0x4, while code 0x4 is. A code of 0 would be in every word, so such a code
    // belongs in a table that is compared as a whole.
    bool IsIn(int word) const { return (word & code) == code; }
};
using Wordings = std::span<const Wording>;

// The # operator makes the text from the enumerator's own name, so the two cannot drift apart, and
// renaming an enumerator changes what is printed.
#define KEP_NAMED(Diagnosis, code)                                                                                     \
    Wording                                                                                                            \
    {                                                                                                                  \
        Diagnosis::code, #code                                                                                         \
    }

constexpr Wording TopoSeverities[] = {
    KEP_NAMED(Topo, eNoError),
    KEP_NAMED(Topo, eFatalErrorMemory),
    KEP_NAMED(Topo, eFatalErrorData),
    KEP_NAMED(Topo, eWarning),
};

// Unlike the geometric table of findings, this one also holds the bare subjects such as
// eBadVertex, so they are named next to more specific findings whenever their bits are set.
constexpr Wording TopoFindings[] = {
    KEP_NAMED(Topo, eBadVertex),
    KEP_NAMED(Topo, eBadEdge),
    KEP_NAMED(Topo, eBadFace),
    KEP_NAMED(Topo, eBadBody),
    KEP_NAMED(Topo, eBadBoundingBox),
    KEP_NAMED(Topo, eBadVertex_OnEdge),
    KEP_NAMED(Topo, eBadVertex_OnVertex),
    KEP_NAMED(Topo, eBadVertex_EdgeOrientations),
    KEP_NAMED(Topo, eBadEdge_NonMatchingSurfaceVertexLine),
    KEP_NAMED(Topo, eBadEdge_NonMatchingGeometry),
    KEP_NAMED(Topo, eBadEdge_NoVertexPosition),
    KEP_NAMED(Topo, eBadEdge_InvalidNbVertices),
    KEP_NAMED(Topo, eBadEdge_InvalidSurfaceVertex),
    KEP_NAMED(Topo, eBadEdge_SelfIntersecting),
    KEP_NAMED(Topo, eBadEdge_OnVertex),
    KEP_NAMED(Topo, eBadEdge_OutsideBoundingBox),
    KEP_NAMED(Topo, eBadEdge_FaceOrientations),
    KEP_NAMED(Topo, eBadFace_NonManifoldSurface),
    KEP_NAMED(Topo, eBadFace_NonMatchingSurfaceVertexLine),
    KEP_NAMED(Topo, eBadFace_NonConsistentOrientation),
    KEP_NAMED(Topo, eBadFace_OutsideBoundingBox),
    KEP_NAMED(Topo, eBadFace_NonContiguousSurface),
    KEP_NAMED(Topo, eBadFace_BadTriangles),
    KEP_NAMED(Topo, eBadFace_UnreferencedVertices),
    KEP_NAMED(Topo, eBadFace_DuplicateTriangles),
    KEP_NAMED(Topo, eBadFace_WithoutBoundingEdges),
    KEP_NAMED(Topo, eBadBody_NonWatertight),
};

// The bare subjects stand here with the severities, so a geometric word that also carries a
// finding is named by the finding alone.
constexpr Wording GeoSeveritiesAndSubjects[] = {
    KEP_NAMED(Geo, eNoError), KEP_NAMED(Geo, eFatalError), KEP_NAMED(Geo, eGeometricError),
    KEP_NAMED(Geo, eWarning), KEP_NAMED(Geo, eBadVertex),  KEP_NAMED(Geo, eBadEdge),
    KEP_NAMED(Geo, eBadFace), KEP_NAMED(Geo, eBadBody),    KEP_NAMED(Geo, eBadCellCell),
};

// The order of the rows is the order of the names in the text.
constexpr Wording GeoFindings[] = {
    KEP_NAMED(Geo, eBadVertex_OutsideModelSize),
    KEP_NAMED(Geo, eBadEdge_DegenerateBars),
    KEP_NAMED(Geo, eBadEdge_TooSmallBars),
    KEP_NAMED(Geo, eBadEdge_SelfIntersecting),
    KEP_NAMED(Geo, eBadEdge_SelfContact),
    KEP_NAMED(Geo, eBadEdge_OutsideModelSize),
    KEP_NAMED(Geo, eBadEdgeEdgeIntersection),
    KEP_NAMED(Geo, eBadEdgeEdgeContact),
    KEP_NAMED(Geo, eBadFace_DegenerateTriangles),
    KEP_NAMED(Geo, eBadFace_NeedlesAndCaps),
    KEP_NAMED(Geo, eBadFace_SelfIntersecting),
    KEP_NAMED(Geo, eBadFace_SelfContact),
    KEP_NAMED(Geo, eBadFace_NonMatchingVertexNormals),
    KEP_NAMED(Geo, eBadFace_OutsideModelSize),
    KEP_NAMED(Geo, eBadFaceFaceIntersection),
    KEP_NAMED(Geo, eBadFaceFaceContact),
    KEP_NAMED(Geo, eBadEdgeFaceIntersection),
    KEP_NAMED(Geo, eBadEdgeFaceContact),
    KEP_NAMED(Geo, eBadVertexVertexContact),
    KEP_NAMED(Geo, eBadVertexEdgeContact),
    KEP_NAMED(Geo, eBadVertexFaceContact),
    KEP_NAMED(Geo, eBadBody_NonGeometricallyWatertight),
    KEP_NAMED(Geo, eBadBody_WrongOrientation),
    KEP_NAMED(Geo, eBadBody_OutsideModelSize),
};

#undef KEP_NAMED

/// The names of the codes of one diagnosis.
struct Vocabulary {
    /// Those that are named only when they are the whole word.
    Wordings alone;
    /// Those that a word is split into, in the order in which they are listed.
    Wordings parts;

    const char* NameOf(int code) const
    {
        // Looks for one exact code and splits nothing: a word that combines two findings is found
        // only if a row has that very value. If two rows share a value, the first one wins, with
        // the whole-word table searched before the other.
        for (const Wordings table : {alone, parts}) {
            if (const auto found = std::ranges::find(table, code, &Wording::code); found != table.end())
                return found->text;
        }
        return "Undefined error";
    }

    std::string NamesOf(int word) const
    {
        std::string text;
        // The line break goes before each name but the first, so the text never ends with one and
        // callers add their own.
        const auto append = [&](const char* name) { text.append(text.empty() ? "" : "\n").append(name); };
        // Whole words are compared for equality here, in contrast to the bit test below. A word
        // that matches no row in either table gives an empty text, not the "Undefined error" of
        // NameOf.
        for (const Wording& wording : alone) {
            if (wording.code == word)
                append(wording.text);
        }
        for (const Wording& wording : parts) {
            if (wording.IsIn(word))
                append(wording.text);
        }
        return text;
    }
};

// A vocabulary holds spans and not copies, so the tables behind it must live as long as it does;
// at namespace scope they last for the whole program.
constexpr Vocabulary TopoNames{TopoSeverities, TopoFindings};
constexpr Vocabulary GeoNames{GeoSeveritiesAndSubjects, GeoFindings};

constexpr Wording BodyLines[] = {
    {Topo::eBadBody_NonWatertight, " Non watertight body.\n"},
    {Geo::eBadBody_NonGeometricallyWatertight, " Non geometrically watertight body.\n"},
    {Geo::eBadBody_WrongOrientation, " Soldi body with wrong orientation.\n"},
    {Geo::eBadBody_OutsideModelSize, " Outside model size.\n"},
};

// Each suffix brings its own comma because it follows the hexadecimal word, or another suffix, on
// the same line.
constexpr Wording VertexSuffixes[] = {
    {Topo::eBadVertex_OnEdge, ", On E"},
    {Topo::eBadVertex_OnVertex, ", On V"},
    {Topo::eBadVertex_EdgeOrientations, ", Bad edge orientations"},
};

constexpr Wording EdgeSuffixes[] = {
    {Topo::eBadEdge_NonMatchingSurfaceVertexLine, ", No Match SVL"},
    {Topo::eBadEdge_NonMatchingGeometry, ", No Match Geo"},
    {Topo::eBadEdge_NoVertexPosition, ", No V Position"},
    {Topo::eBadEdge_InvalidNbVertices, ", Bad #V"},
    {Topo::eBadEdge_InvalidSurfaceVertex, ", No SV"},
    {Topo::eBadEdge_SelfIntersecting, ", Intersecting"},
    {Topo::eBadEdge_OnVertex, ", On V"},
    {Topo::eBadEdge_OutsideBoundingBox, ", Outside bounding box"},
    {Topo::eBadEdge_FaceOrientations, ", Bad face orientations"},
};

constexpr Wording FaceSuffixes[] = {
    {Topo::eBadFace_NonManifoldSurface, ", Non-Manifold"},
    {Topo::eBadFace_NonMatchingSurfaceVertexLine, ", No Match SVL"},
    {Topo::eBadFace_OutsideBoundingBox, ", Outside bounding box"},
    {Topo::eBadFace_NonConsistentOrientation, ", Non consistent orientation"},
    {Topo::eBadFace_NonContiguousSurface, ", Non contiguous"},
    {Topo::eBadFace_BadTriangles, ", Bad triangles"},
    {Topo::eBadFace_UnreferencedVertices, ", Unreferenced vertices"},
    {Topo::eBadFace_DuplicateTriangles, ", Duplicate triangles"},
    {Topo::eBadFace_WithoutBoundingEdges, ", Without bounding edges"},
};

/// The names of each word that is not 0 make one piece. Every piece but the first of the text starts with a new line,
/// even when the pieces before it named nothing.
template <class Diagnosis>
void AppendSummary(std::string& text, bool& hasPieces, const Diagnosis* diagnosis, const Vocabulary& names)
{
    if (!diagnosis)
        return;
    // One slot for each dimension from 0 to 2: vertices, edges and faces. A cell of a higher
    // dimension would write past the end.
    int wordOfDimension[3] = {};
    // The words are joined with a bitwise or, so a finding shared by many cells is named once. Two
    // edges with 0x1 and 0x4 give 0x5 for dimension 1. An entry without a cell is counted with the
    // vertices.
    for (typename Diagnosis::Iterator entry(*diagnosis); !entry.End(); ++entry)
        wordOfDimension[entry.GetCell() ? entry.GetCell()->GetDimension() : 0] |= entry.GetError();
    // The body's own word comes first, then vertices, edges and faces.
    for (const int word : {diagnosis->GetError(), wordOfDimension[0], wordOfDimension[1], wordOfDimension[2]}) {
        if (word == 0)
            continue;
        // The exchange returns the old value, so only the very first piece goes without a line
        // break. The flag belongs to the caller and carries over from one diagnosis to the next.
        if (std::exchange(hasPieces, true))
            text += '\n';
        text += names.NamesOf(word);
    }
}

template <class Diagnosis>
void PrintEntries(KEPZOLOutput& output, const char* heading, const Diagnosis* diagnosis, const Vocabulary& names)
{
    // The heading appears only if there is something to list, either for the body itself or for
    // one of its cells.
    if (!diagnosis || (diagnosis->GetError() == 0 && diagnosis->GetNbCellErrors() == 0))
        return;
    output << heading << '\n';
    if (diagnosis->GetError() != 0)
        output << names.NamesOf(diagnosis->GetError()) << '\n';
    // Nothing is merged here, unlike in AppendSummary: a finding logged for five cells appears
    // five times.
    for (typename Diagnosis::Iterator entry(*diagnosis); !entry.End(); ++entry)
        output << names.NamesOf(entry.GetError()) << '\n';
}

void PrintWordings(KEPZOLOutput& output, Wordings wordings, int word)
{
    // No separator is added, since the texts carry their own commas or line breaks.
    for (const Wording& wording : wordings) {
        if (wording.IsIn(word))
            output << wording.text;
    }
}

template <class Geometry>
unsigned int IdOf(const Geometry* geometry)
{
    unsigned int id = 0;
    // An ID counts only if the status is exactly S_OK. A result of 0 therefore stands for no
    // geometry as well as for geometry without an ID.
    return geometry && KEPPolyGetID(*geometry, id) == S_OK ? id : 0;
}

unsigned int IdOfGeometry(const KEPPolyCell& cell)
{
    // A face always has a surface to refer to, while the curve or point of the other cells may be
    // null, which IdOf accepts. A cell that is neither face nor edge is treated as a vertex.
    if (const KEPPolyFace* face = cell.CastToFace())
        return IdOf(&face->GetSurface());
    return cell.IsEdge() ? IdOf(KEPPolyGetACurve(cell.CastToEdge())) : IdOf(KEPPolyGetAPoint(cell.CastToVertex()));
}

template <class Cell>
void PrintCells(KEPZOLOutput& output, const Topo& diagnosis, const KEPPolyBodyList<Cell>& cells, const char* noun,
                const char* title, Wordings suffixes)
{
    // Keyed by cell, so a cell with several logged entries still gets a single line and counts as
    // one in the total.
    KEPHashMap<const Cell*, int> indexOfCell;
    for (Topo::Iterator entry(diagnosis); !entry.End(); ++entry) {
        if (const Cell* cell = Cell::Cast(entry.GetCell()))
            indexOfCell.Insert(cell, 0);
    }
    if (indexOfCell.IsEmpty())
        return;
    // One walk through the body's list finds the position of every wanted cell, counted from 1, so
    // the third edge gets 3. A cell that is logged but not in this list keeps the 0 it was
    // inserted with.
    for (int index = 1; const Cell* cell : cells) {
        if (int* wanted = indexOfCell.Find(cell))
            *wanted = index;
        ++index;
    }

    // Eight hexadecimal digits are enough for a word of 32 bits.
    constexpr int WordDigits = 8;
    output << "  " << indexOfCell.Size() << ' ' << noun << (indexOfCell.Size() == 1 ? " error.\n" : " errors\n");
    // The lines follow the order of the map; the printed index tells where a cell stands in the
    // body.
    for (const auto& [cell, index] : indexOfCell) {
        const int word = diagnosis.GetError(cell);
        std::string digits;
        KEPAppendHexadecimal(digits, static_cast<unsigned int>(word), WordDigits);
        output << "    " << title << " (ID " << IdOfGeometry(*cell) << ", Index " << index << "): 0x" << digits;
        PrintWordings(output, suffixes, word);
        output << '\n';
    }
}

void PrintHeading(KEPZOLOutput& output, const KEPPolyBody& body)
{
    // The three cases exclude each other: no attributes at all, attributes with an ID, and
    // attributes without one. The counts below follow in each case.
    output << "Diagnosis KEPPolyBody ";
    if (!body.GetAttributes())
        output << "(No attributes, No diagnosis)\n";
    else if (unsigned int id = 0; body.GetAttributes()->GetID(id) == S_OK)
        output << "(ID " << id << ")\n";
    else
        output << "(No ID)\n";
    output << "  " << body.GetNbVertices() << " vertices\n";
    output << "  " << body.GetNbEdges() << " edges\n";
    output << "  " << body.GetNbFaces() << " faces\n";
}

} // namespace

KEPUnicodeString KEPPolyBodyDiagnosisPrinter::GetStringFromError(KEPPolyBodyDiagnosis::Error error)
{
    return TopoNames.NameOf(error);
}

KEPUnicodeString KEPPolyBodyDiagnosisPrinter::GetStringFromGeoError(KEPPolyBodyGeoDiagnosis::Error error)
{
    return GeoNames.NameOf(error);
}

KEPUnicodeString KEPPolyBodyDiagnosisPrinter::GetStringFromErrors(int word)
{
    // The word may combine several codes, and each name goes on its own line; for a single exact
    // code, GetStringFromError answers instead.
    return TopoNames.NamesOf(word);
}

KEPUnicodeString KEPPolyBodyDiagnosisPrinter::GetStringFromGeoErrors(int word)
{
    return GeoNames.NamesOf(word);
}

KEPUnicodeString KEPPolyBodyDiagnosisPrinter::ListOfAllErrors(const KEPPolyBody& body)
{
    KEPUnicodeString text;
    // Shared by both calls, so that the geometric names start on a new line after the topological
    // ones.
    bool hasPieces = false;
    AppendSummary(text, hasPieces, KEPPolyGetDiagnosis(body), TopoNames);
    AppendSummary(text, hasPieces, KEPPolyGetGeoDiagnosis(body), GeoNames);
    return text;
}

void KEPPolyBodyDiagnosisPrinter::PrintAllErrors(const KEPPolyBody& body, KEPZOLOutput& output)
{
    PrintEntries(output, "Body errors:", KEPPolyGetDiagnosis(body), TopoNames);
    PrintEntries(output, "Body geo errors:", KEPPolyGetGeoDiagnosis(body), GeoNames);
}

void KEPPolyBodyDiagnosisPrinter::Print(const KEPPolyBody& body, KEPZOLOutput& output)
{
    PrintHeading(output, body);
    // Without a topological diagnosis just the heading and the closing line are written. Cells are
    // grouped by kind, and a kind without findings leaves no line.
    if (const Topo* diagnosis = KEPPolyGetDiagnosis(body)) {
        PrintWordings(output, BodyLines, diagnosis->GetError());
        output << "  " << diagnosis->GetNbCellErrors() << " logged errors.\n";
        PrintCells(output, *diagnosis, body.GetVertices(), "vertex", "Vertex", VertexSuffixes);
        PrintCells(output, *diagnosis, body.GetEdges(), "edge", "Edge", EdgeSuffixes);
        PrintCells(output, *diagnosis, body.GetFaces(), "face", "Face", FaceSuffixes);
    }
    output << "End Diagnosis KEPPolyBody\n";
}
