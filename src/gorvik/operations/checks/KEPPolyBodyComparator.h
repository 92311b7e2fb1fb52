#pragma once

#include "gorvik/platform/base/KEPCompareElements.h"

class KEPPolyBody;
class KEPPolyEdge;
class KEPPolyFace;
class KEPPolyVertex;

/// Orders bodies by the exact geometry of their cells, whatever the order and the ids of cells, triangles and vertices.
/// A cell whose geometry is missing or cannot be read sorts before the others.
class KEP_EXPORT KEPPolyBodyComparator : public KEPCompareElements {
public:
    /// Hears of the cells that have no equal in the other body, with the body that they belong to.
    class KEP_EXPORT Observer {
    public:
        virtual void ReactToUnmatchedVertex(const KEPPolyBody& body, KEPPolyVertex* vertex) = 0;
        virtual void ReactToUnmatchedEdge(const KEPPolyBody& body, KEPPolyEdge* edge) = 0;
        virtual void ReactToUnmatchedFace(const KEPPolyBody& body, KEPPolyFace* face) = 0;

    protected:
        ~Observer() = default;
    };

    /// -1, 0 or 1. Compares the faces, then the edges, then the vertices, and stops after the first kind that differs.
    int Compare(const KEPPolyBody& left, const KEPPolyBody& right, Observer* observer = nullptr) const;
    /// The number of facets.
    unsigned int Hash(const KEPPolyBody& body) const;

    /// Both take pointers to bodies. Null comes first, and its hash is 0.
    int Compare(const void* left, const void* right) const override;
    unsigned int Hash(const void* body) const override;
};
