/*
 * Fills a voxel tree, new or given, with the points, segments and triangles that the caller's
 * sources hand out one at a time. The sources may be run through twice: first to find the box and
 * the number of elements, then to place them, so they must start over when their cursor is null
 * and give the same elements again. Placing works out an id from the id mode and then picks the
 * insertion that suits the kind of element and the wanted exactness.
 */
#include "gorvik/platform/base/KEPPolyDebug.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

/// An element as a source gave it.
struct Element {
    enum Kind { ePoint = 1, eSegment = 2, eTriangle = 3 }; ///< The number of corners.

    // The corner must be less than the kind. Corner 2 of a triangle is read from coordinates 6 to
    // 8.
    KEPMathPoint GetCorner(std::size_t corner) const
    {
        return {coordinates[3 * corner], coordinates[3 * corner + 1], coordinates[3 * corner + 2]};
    }

    Kind kind = ePoint;
    int rank = 0; ///< From 1, among its kind.
    const char* text = nullptr;
    // Room for the largest kind, three corners of three values. Smaller kinds fill only the front.
    std::array<double, 9> coordinates = {};
};

// The caller's callbacks with their shared context. A null callback is a source without elements.
struct Sources {
    // Every call begins with a null cursor, which the source moves on, and ends at the first null
    // coordinates. The text is reset for each element, so one without a text does not inherit that
    // of its predecessor.
    template <class Visit>
    void ForEach(Element::Kind kind, Visit visit) const
    {
        void* cursor = nullptr;
        for (Element element = {kind};;) {
            char* text = nullptr;
            const float* coordinates = Next(kind, cursor, text);
            if (!coordinates)
                return;
            ++element.rank;
            element.text = text;
            std::copy_n(coordinates, 3 * kind, element.coordinates.begin());
            visit(element);
        }
    }

    const float* Next(Element::Kind kind, void*& cursor, char*& text) const
    {
        int unusedNumber = 0;
        float* unusedValues = nullptr;
        if (kind == Element::ePoint)
            return points ? points(context, cursor, text, &unusedNumber, unusedValues) : nullptr;
        if (kind == Element::eSegment)
            return segments ? segments(context, cursor, text) : nullptr;
        return triangles ? triangles(context, cursor, text, unusedNumber) : nullptr;
    }

    KEPPolyVoxelTree::PointSource points;
    KEPPolyVoxelTree::SegmentSource segments;
    KEPPolyVoxelTree::TriangleSource triangles;
    void* context;
};

struct Survey {
    KEPMathBox box;
    int nbElements = 0;
};

// Elements with a corner that is not finite still count, since they get a rank too, but such a
// corner is kept out of the box, which it would spoil.
Survey SurveyElements(const Sources& sources)
{
    Survey survey;
    for (const Element::Kind kind : {Element::ePoint, Element::eSegment, Element::eTriangle}) {
        sources.ForEach(kind, [&](const Element& element) {
            ++survey.nbElements;
            for (int i = 0; i < kind; ++i) {
                // One test covers three values, because an infinity or NaN carries through the
                // sum. The values began as floats, so finite ones cannot overflow here as doubles.
                if (const KEPMathPoint corner = element.GetCorner(i); std::isfinite(corner.x + corner.y + corner.z))
                    survey.box.AddInside(corner);
            }
        });
    }
    return survey;
}

struct Placer {
    void Place(const Element& element) const
    {
        // The rank is written in the common id length, which CreateFrom took from the number of
        // all elements. A rank counts only its own kind and so never exceeds that number.
        char rank[sizeof element.rank];
        const char* id = nullptr;
        int length = idLength;
        if (idMode == KEPPolyVoxelTree::eRankIds) {
            KEPPolyVoxelTree::Encode(1, &length, &element.rank, rank);
            id = rank;
        } else if (idMode == KEPPolyVoxelTree::eTextIds && element.text) {
            // The text abc gets length 3. An empty one gets 1, its terminating zero, if the tree
            // has a common id size, and 0 otherwise.
            id = element.text;
            // A length of 0 would stand for the common one, and reach past an empty text.
            length = std::max(static_cast<int>(std::strlen(id)), std::min(tree.GetCommonIdSizeInBytes(), 1));
        } else if (idMode < 0) {
            // In the negative modes the text pointer is a binary id of idLength bytes, which may
            // contain zeros and is not measured. If no branch applies, the id stays null.
            id = element.text;
        }
        Place(element, id, length);
    }

    // Points take one path whether exact or not. For segments and triangles, inflate has an effect
    // only when exact is off, as the exact insertions do not receive it.
    void Place(const Element& element, const char* id, int length) const
    {
        const double* coordinates = element.coordinates.data();
        if (element.kind == Element::ePoint)
            tree.AddElement(id, coordinates, inflate, length, exact);
        else if (!exact)
            tree.AddElement(id, InflatedBox(element), length, true);
        else if (element.kind == Element::eSegment)
            tree.AddSegmentToDeepestVoxels(id, coordinates, length);
        else
            tree.AddTriangleToDeepestVoxels(id, coordinates, length);
    }

    KEPMathBox InflatedBox(const Element& element) const
    {
        KEPMathBox box;
        for (int i = 0; i < element.kind; ++i)
            box.AddInside(element.GetCorner(i));
        // Zero or a negative value leaves the box as the corners made it.
        if (inflate > 0)
            box.Inflate(inflate);
        return box;
    }

    KEPPolyVoxelTree& tree;
    bool exact;
    double inflate;
    int idMode;
    int idLength;
};

} // namespace

// Returns the given tree itself, or a new one that the caller then owns, or null if the new one
// cannot be made.
KEPPolyVoxelTree* KEPPolyVoxelTree::CreateFrom(PointSource points, TriangleSource triangles, SegmentSource segments,
                                               void* context, bool exact, const int* nsub, int depthMajorant,
                                               double inflate, const KEPMathBox* box, int idMode,
                                               KEPPolyVoxelTree* tree, bool extendBox)
{
    const Sources sources = {points, segments, triangles, context};
    // A given tree that is not to be extended keeps its own box, so no box has to be found for it.
    const bool needsBox = !box && (!tree || extendBox);
    // The extra pass over the sources is made only if its box or its count is used. Otherwise the
    // survey stays empty, and so does the box taken from it, which is then not read.
    const Survey survey = needsBox || idMode == eRankIds ? SurveyElements(sources) : Survey();
    if (!box)
        box = &survey.box;
    // A negative mode is a length: -16 means ids of 16 bytes, while modes above 0 give 0. The
    // lower bound is there because INT_MIN cannot be negated.
    const int idLength = idMode == eRankIds ? GetNbBytesToCode(survey.nbElements) : -std::clamp(idMode, -INT_MAX, 0);

    std::unique_ptr<KEPPolyVoxelTreeImp> made;
    if (!tree) {
        made = KEPPolyVoxelTreeImp::Make(box, idLength, nsub, depthMajorant, false);
        if (!made)
            return nullptr;
        made->UseIdMode(idMode);
        // Atomic because several threads may create trees at once. No other data depends on this
        // store, so it needs no ordering.
        std::atomic_ref(_IdModeForDebug).store(idMode, std::memory_order_relaxed);
    } else if (extendBox) {
        tree->IncreaseDefinitionBoxWith(*box, eGrowUpward);
    }

    const Placer placer = {made ? *made : *tree, exact, inflate, idMode, idLength};
    // A setting of 7 keeps only the seventh triangle, while 0 or less keeps all. Segments and
    // points are not filtered, and neither is the survey, so box and id length stay the same.
    const int singleTriangle = KEPPolyDebug::Settings().singleTriangle;
    for (const Element::Kind kind : {Element::eTriangle, Element::eSegment, Element::ePoint}) {
        sources.ForEach(kind, [&](const Element& element) {
            if (kind != Element::eTriangle || singleTriangle <= 0 || element.rank == singleTriangle)
                placer.Place(element);
        });
    }
    // Until this release an exception frees a new tree, while a given one keeps the elements added
    // so far.
    return made ? made.release() : tree;
}
