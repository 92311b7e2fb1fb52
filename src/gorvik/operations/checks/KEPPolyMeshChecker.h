#pragma once

#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/platform/base/KEPPolyObserver.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/math/KEPPolyGriddedPositions.h"

/// Hears of the findings of a mesh checker as they are made. The answers are not used.
class KEP_EXPORT KEPPolyMeshCheckerObserver : public KEPPolyObserver<KEPPolyMeshCheckerObserver> {
public:
    virtual KEPStatus ReactToNonManifoldBar(const KEPIPolyMesh& mesh, int vertex1, int vertex2) = 0;
    virtual KEPStatus ReactToUnreferencedVertex(const KEPIPolyMesh& mesh, int vertex) = 0;
    virtual KEPStatus ReactToDuplicateTriangle(const KEPIPolyMesh& mesh, int triangle, int otherTriangle) = 0;
    virtual KEPStatus ReactToBadTriangle(const KEPIPolyMesh& mesh, int triangle) = 0;
    virtual KEPStatus ReactToDegenerateTriangle(const KEPIPolyMesh& mesh, int triangle) = 0;
};

/// Finds the defects of a triangle mesh that the caller switches on; all are off at first. A run answers S_OK whatever
/// it finds, and E_FAIL when the mesh cannot be read. The findings stay as they are until the next run.
class KEP_EXPORT KEPPolyMeshChecker {
public:
    /// The arithmetic must outlive the checker. Without one, nothing is degenerate.
    explicit KEPPolyMeshChecker(const KEPPolyExactArithmetic* arithmetic) : _arithmetic(arithmetic) {}
    explicit KEPPolyMeshChecker(const KEPPolyExactArithmetic& arithmetic) : _arithmetic(&arithmetic) {}
    virtual ~KEPPolyMeshChecker() = default;

    void SetCheckUnreferencedVertices(bool check) { _checks.unreferencedVertices = check; }
    void SetCheckHoleVertices(bool check) { _checks.holeVertices = check; }
    void SetCheckNonManifoldVertices(bool check) { _checks.nonManifoldVertices = check; }
    /// A hole bar has one triangle, a non-manifold bar more than two, and a degenerate bar no length.
    void SetCheckHoleBars(bool check) { _checks.holeBars = check; }
    void SetCheckNonManifoldBars(bool check) { _checks.nonManifoldBars = check; }
    void SetCheckDegenerateBars(bool check) { _checks.degenerateBars = check; }
    /// A bad triangle repeats a vertex, a degenerate one has no area, and a duplicate has the vertices of another.
    void SetCheckBadTriangles(bool check) { _checks.badTriangles = check; }
    void SetCheckDegenerateTriangles(bool check) { _checks.degenerateTriangles = check; }
    void SetCheckDuplicateTriangles(bool check) { _checks.duplicateTriangles = check; }

    /// The mesh of Run(), on which the checker holds no reference.
    void SetMesh(const KEPIPolyMesh* mesh) { _mesh = mesh; }
    void RegisterObserver(KEPPolyMeshCheckerObserver* observer) { _observers.Register(observer); }

    /// S_FALSE without an arithmetic, or for a mesh without positions.
    KEPStatus Run(const KEPIPolyMesh& mesh);
    /// E_FAIL when the positions belong to another arithmetic than the checker's.
    KEPStatus Run(const KEPIPolyMesh& mesh, const KEPPolyGriddedPositionsConst& positions);
    /// S_FALSE when no mesh is set, or it has no positions.
    KEPStatus Run();

    const KEPRawCollint& GetUnreferencedVertices() const { return _found.unreferencedVertices; }
    const KEPRawCollint& GetHoleVertices() const { return _found.holeVertices; }
    const KEPRawCollint& GetNonManifoldVertices() const { return _found.nonManifoldVertices; }
    const KEPRawCollint& GetBadTriangles() const { return _found.badTriangles; }
    const KEPRawCollint& GetDegenerateTriangles() const { return _found.degenerateTriangles; }
    /// A triangle is listed once for each of its duplicates.
    const KEPRawCollint& GetDuplicateTriangles() const { return _found.duplicateTriangles; }
    /// The sets are lent, and null when their check was off.
    const KEPPolyBars* GetHoleBars() const { return _found.holeBars.Get(); }
    const KEPPolyBars* GetNonManifoldBars() const { return _found.nonManifoldBars.Get(); }
    const KEPPolyBars* GetDegenerateBars() const { return _found.degenerateBars.Get(); }

    int GetNbUnreferencedVertices() const { return GetUnreferencedVertices().Size(); }
    int GetNbNonManifoldVertices() const { return GetNonManifoldVertices().Size(); }
    int GetNbBadTriangles() const { return GetBadTriangles().Size(); }
    int GetNbDegenerateTriangles() const { return GetDegenerateTriangles().Size(); }
    int GetNbDuplicateTriangles() const { return GetDuplicateTriangles().Size(); }
    int GetNbHoleBars() const { return CountOf(GetHoleBars()); }
    int GetNbNonManifoldBars() const { return CountOf(GetNonManifoldBars()); }
    int GetNbDegenerateBars() const { return CountOf(GetDegenerateBars()); }

private:
    struct Checks {
        bool unreferencedVertices, holeVertices, nonManifoldVertices;
        bool holeBars, nonManifoldBars, degenerateBars;
        bool badTriangles, degenerateTriangles, duplicateTriangles;
    };
    struct Findings {
        KEPRawCollint unreferencedVertices, holeVertices, nonManifoldVertices;
        KEPRef<KEPPolyBars> holeBars, nonManifoldBars, degenerateBars;
        KEPRawCollint badTriangles, degenerateTriangles, duplicateTriangles;
    };
    class TrianglePass;

    static int CountOf(const KEPPolyBars* bars) { return bars ? bars->GetNbBars() : 0; }

    /// The positions are null when there is no arithmetic to judge them.
    KEPStatus Inspect(const KEPIPolyMesh& mesh, const KEPPolyGriddedPositionsConst* positions);
    KEPStatus InspectVertices(const KEPIPolyMesh& mesh);

    const KEPPolyExactArithmetic* _arithmetic;
    Checks _checks{};
    Findings _found;
    const KEPIPolyMesh* _mesh = nullptr;
    KEPPolyObserverChain<KEPPolyMeshCheckerObserver> _observers;
};
