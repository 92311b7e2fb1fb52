#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyDart.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

// What a test keeps of a body to say that another reads as it did: the numbers of its cells and darts, and for each
// vertex its fans, its darts and those of its darts on no edge. The fans are counted from the darts' mates, as the
// classes that alpha1 and alpha2 join, so that the count does not depend on how a vertex lists them.

struct BodyCounts {
    int nbFaces = 0;
    int nbEdges = 0;
    int nbVertices = 0;
    int nbDarts = 0;
    /// Fans, darts and darts on no edge, vertex by vertex in the body's order.
    std::vector<std::array<int, 3>> vertices;

    bool operator==(const BodyCounts&) const = default;
};

inline BodyCounts CountsOf(const KEPPolyBody& body)
{
    std::vector<const KEPPolyDart*> darts(body.GetDarts().begin(), body.GetDarts().end());
    std::map<const KEPPolyDart*, std::size_t> indexOf;
    for (std::size_t i = 0; i < darts.size(); ++i)
        indexOf[darts[i]] = i;
    std::vector<std::size_t> rootOf(darts.size());
    std::iota(rootOf.begin(), rootOf.end(), std::size_t{0});
    const auto root = [&](std::size_t i) {
        while (rootOf[i] != i)
            i = rootOf[i] = rootOf[rootOf[i]];
        return i;
    };
    for (std::size_t i = 0; i < darts.size(); ++i) {
        for (const KEPPolyDart* mate : {darts[i]->GetAlpha1(), darts[i]->GetAlpha2()}) {
            const auto found = indexOf.find(mate);
            if (found != indexOf.end())
                rootOf[root(i)] = root(found->second);
        }
    }

    BodyCounts counts{body.GetNbFaces(), body.GetNbEdges(), body.GetNbVertices(), static_cast<int>(darts.size()), {}};
    std::map<const KEPPolyVertex*, std::array<int, 3>> ofVertex;
    std::map<const KEPPolyVertex*, std::vector<std::size_t>> fansOf;
    for (std::size_t i = 0; i < darts.size(); ++i) {
        auto& [nbFans, nbDarts, nbLoneDarts] = ofVertex[darts[i]->GetVertex()];
        ++nbDarts;
        nbLoneDarts += darts[i]->GetEdge() ? 0 : 1;
        std::vector<std::size_t>& fans = fansOf[darts[i]->GetVertex()];
        if (std::find(fans.begin(), fans.end(), root(i)) == fans.end()) {
            fans.push_back(root(i));
            ++nbFans;
        }
    }
    for (const KEPPolyVertex* vertex : body.GetVertices())
        counts.vertices.push_back(ofVertex[vertex]);
    return counts;
}

/// As C++ source, to be kept in a table.
inline std::string SourceOf(const BodyCounts& counts)
{
    std::string text = "BodyCounts{" + std::to_string(counts.nbFaces) + ", " + std::to_string(counts.nbEdges) + ", " +
                       std::to_string(counts.nbVertices) + ", " + std::to_string(counts.nbDarts) + ", {";
    for (const char* separator = ""; const auto& [nbFans, nbDarts, nbLoneDarts] : counts.vertices) {
        text += separator + ("{" + std::to_string(nbFans)) + ", " + std::to_string(nbDarts) + ", " +
                std::to_string(nbLoneDarts) + "}";
        separator = ", ";
    }
    return text + "}}";
}

inline std::ostream& operator<<(std::ostream& out, const BodyCounts& counts)
{
    out << counts.nbFaces << " faces, " << counts.nbEdges << " edges, " << counts.nbVertices << " vertices, "
        << counts.nbDarts << " darts; fans, darts and darts on no edge of each vertex:";
    for (const auto& [nbFans, nbDarts, nbLoneDarts] : counts.vertices)
        out << " (" << nbFans << ", " << nbDarts << ", " << nbLoneDarts << ")";
    return out;
}
