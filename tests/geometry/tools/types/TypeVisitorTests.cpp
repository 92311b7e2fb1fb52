/*
 * Pins the numbers that the type visitors give to meshes, curves and points, and the order in
 * which the shared-data comparator puts objects. TypesOf turns new objects into a list of numbers,
 * which is compared with a literal list in the order of the arguments. ForeignPoint serves both
 * halves: the visitors do not know its class, and its tools claim shared data between distinct
 * objects, which makes the comparator answer 0.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyMeshPoint.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/KEPPolyObjectSharedDataComparator.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

/// The type numbers of new objects, which it releases.
template <class Visitor, class... Objects>
std::vector<int> TypesOf(Objects*... objects)
{
    // Each adopted reference lives until the end of this statement, so no object goes before its
    // number is read, and the braces keep the numbers in argument order.
    return {Visitor::Type(*KEPAdopt(objects))...};
}

// Streams choose their layouts by these numbers.
TEST(TypeVisitors, NumberEveryClass)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    const auto line = KEPAdopt(KEPPolySurfaceVertexLine::New(*mesh));
    int vertex = 0;
    line->AppendSurfaceVertex(1, vertex);
    // vertex ends up with what this second call writes, and the curve vertex made further down
    // uses it.
    line->AppendSurfaceVertex(2, vertex);
    const auto readOnly = KEPAdopt(KEPPolyCompactMeshConst::New());
    EXPECT_THAT(TypesOf<KEPPolyMeshTypeVisitor>(KEPPolyMeshImpl::New(), KEPPolyPreAllocatedMesh::New(*mesh),
                                                KEPPolySubMesh::New(*mesh), KEPPolyProxyMesh::New(*mesh),
                                                KEPPolyCompactMeshConst::New(), KEPPolyEditableMesh::New(*mesh)),
                ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_THAT(TypesOf<KEPPolyCurveTypeVisitor>(
                    KEPPolyLine::New(), KEPPolyLineConst::New(), KEPPolyMeshCurve::New(*mesh),
                    KEPPolyMeshCurveConst::New(*readOnly), KEPPolyMeshVertexLine::New(*mesh),
                    KEPPolyPreAllocatedMeshVertexLine::New(*mesh, 2),
                    KEPPolyCompactSurfaceVertexLineConst::New(*readOnly), KEPPolyEditableCurve::New(*line),
                    KEPPolyEditableSurfaceVertexLine::New(*mesh, *line)),
                ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
    // Points take even numbers here, while meshes and curves count up by one.
    EXPECT_THAT(TypesOf<KEPPolyPointTypeVisitor>(KEPPolyPoint::New(), KEPPolyCurvePoint::New(*line),
                                                 KEPPolyMeshPoint::New(*mesh), KEPPolyCurveVertex::New(*line, vertex),
                                                 KEPPolySurfaceVertex::New(*mesh, 1)),
                ElementsAre(0, 2, 4, 6, 8));
}

/// A point of no known class, which shares its data with every other of its kind.
class ForeignPoint final : public KEPIPolyPoint, KEPIPolyPointConstTools {
    bool IsEditable() const override { return false; }
    KEPStatus GetPosition(KEPMathPoint&) const override { return E_FAIL; }
    // The tools are a private base, so the conversion of this to them works only inside the class.
    const KEPIPolyPointConstTools* GetConstTools() const override { return this; }
    KEPStatus GetID(const KEPIPolyPoint&, unsigned int&) const override { return S_FALSE; }
    unsigned int SizeOf(const KEPIPolyPoint&) const override { return 0; }
    bool ShareDataWith(const KEPIPolyPoint&, const KEPIPolyPoint& other) const override
    {
        // A null result of the cast turns into false, so data are shared exactly when other is a
        // ForeignPoint too, whatever its address.
        return dynamic_cast<const ForeignPoint*>(&other);
    }
};

TEST(TypeVisitors, DoNotKnowOtherClasses)
{
    // The start value differs from -1, so the check below proves that the visitor has overwritten
    // it.
    auto type = KEPPolyPointTypeVisitor::ePoint;
    EXPECT_EQ(KEPPolyPointTypeVisitor().GetType(ForeignPoint(), type), S_FALSE);
    EXPECT_EQ(type, -1);
}

TEST(SharedDataComparator, OrdersByAddressUnlessDataAreShared)
{
    const ForeignPoint one, another;
    const auto mesh = MakeMesh(), otherMesh = MakeMesh();
    const auto compare = [](const KEPIPolyObject* left, const KEPIPolyObject* right) {
        return KEPPolyObjectSharedDataComparator().Compare(left, right);
    };
    EXPECT_EQ(compare(&one, &another), 0);
    EXPECT_EQ(compare(mesh.Get(), mesh.Get()), 0);
    // Which mesh has the lower address varies from run to run, but swapping the arguments must
    // swap the sign: 1 times -1 is -1, whereas two equal signs would give 1.
    EXPECT_EQ(compare(mesh.Get(), otherMesh.Get()) * compare(otherMesh.Get(), mesh.Get()), -1);
    EXPECT_EQ(compare(&one, mesh.Get()) * compare(mesh.Get(), &one), -1);
    // A null pointer sorts before an object.
    EXPECT_EQ(compare(nullptr, &one), -1);
}

} // namespace
