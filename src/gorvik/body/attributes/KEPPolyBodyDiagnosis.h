#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

// An error code is made of a severity (bits 0-2), a subject (bits 4-8) and a finding (from bit 16). The codes logged
// for one cell are ORed together. Entries are walked in the order in which they were first logged.

/// Walks the entries of a diagnosis.
template <class Map>
class KEPPolyDiagnosisIterator {
public:
    void Begin() { _current = _errors->begin(); }
    bool End() const { return _current == _errors->end(); }
    void operator++() { ++_current; }
    int GetError() const { return End() ? 0 : _current->value; }

protected:
    explicit KEPPolyDiagnosisIterator(const Map& errors) : _errors(&errors), _current(errors.begin()) {}
    auto GetKey() const { return End() ? decltype(_current->key)() : _current->key; }

private:
    const Map* _errors;
    typename Map::const_iterator _current;
};

/// What the checkers found wrong with the topology of a body.
class KEP_EXPORT KEPPolyBodyDiagnosis {
    using CellErrors = KEPHashMap<KEPPolyCell*, int>;

public:
    enum Error : int {
        eNoError = 0,
        eFatalErrorMemory = 0x1,
        eFatalErrorData = 0x2,
        eWarning = 0x4,
        eBadVertex = 0x10,
        eBadEdge = 0x20,
        eBadFace = 0x40,
        eBadBody = 0x80,
        eBadBoundingBox = 0x100,

        eBadVertex_OnEdge = 0x10012,
        eBadVertex_OnVertex = 0x20012,
        eBadVertex_EdgeOrientations = 0x40012,

        eBadEdge_OutsideBoundingBox = 0x122,
        eBadEdge_NonMatchingSurfaceVertexLine = 0x10022,
        eBadEdge_NonMatchingGeometry = 0x20022,
        eBadEdge_NoVertexPosition = 0x40022,
        eBadEdge_InvalidNbVertices = 0x80022,
        eBadEdge_InvalidSurfaceVertex = 0x100022,
        eBadEdge_SelfIntersecting = 0x200022,
        eBadEdge_OnVertex = 0x400022,
        eBadEdge_FaceOrientations = 0x800022,

        eBadFace_OutsideBoundingBox = 0x142,
        eBadFace_NonManifoldSurface = 0x10042,
        eBadFace_NonMatchingSurfaceVertexLine = 0x20042,
        eBadFace_NonConsistentOrientation = 0x40042,
        eBadFace_NonContiguousSurface = 0x80042,
        eBadFace_BadTriangles = 0x100042,
        eBadFace_UnreferencedVertices = 0x200042,
        eBadFace_DuplicateTriangles = 0x400042,
        eBadFace_WithoutBoundingEdges = 0x800044,

        eBadBody_NonWatertight = 0x10084,
    };

    class Iterator : public KEPPolyDiagnosisIterator<CellErrors> {
    public:
        explicit Iterator(const KEPPolyBodyDiagnosis& diagnosis) : KEPPolyDiagnosisIterator(diagnosis._cellErrors) {}
        KEPPolyCell* GetCell() const { return GetKey(); }
    };

    /// Logs a code for the body as a whole.
    KEPStatus LogError(int code);
    KEPStatus LogError(KEPPolyCell* cell, int code);

    int GetError() const { return _bodyError; }
    int GetError(const KEPPolyCell* cell) const;
    int GetNbCellErrors() const { return _cellErrors.Size(); }
    /// Looks at the body's own codes only.
    bool HasFatalErrors() const { return (_bodyError & (eFatalErrorMemory | eFatalErrorData)) != 0; }

    void Clear() { *this = {}; }
    /// Erases the entry of a cell that is about to be destroyed.
    void ForgetCell(const KEPPolyCell* cell);

private:
    int _bodyError = eNoError;
    CellErrors _cellErrors;
};

/// What geometric checks, which other libraries run, found wrong with the cells of a body and with pairs of them.
class KEP_EXPORT KEPPolyBodyGeoDiagnosis {
    using CellPair = std::pair<KEPPolyCell*, KEPPolyCell*>;
    using PairErrors = KEPHashMap<CellPair, int>;

public:
    enum Error : int {
        eNoError = 0,
        eFatalError = 0x1,
        eGeometricError = 0x2,
        eWarning = 0x4,
        eBadVertex = 0x10,
        eBadEdge = 0x20,
        eBadFace = 0x40,
        eBadBody = 0x80,
        eBadCellCell = 0x100,

        eBadVertex_OutsideModelSize = 0x10014,

        eBadEdge_DegenerateBars = 0x10022,
        eBadEdge_TooSmallBars = 0x20024,
        eBadEdge_SelfIntersecting = 0x40022,
        eBadEdge_SelfContact = 0x80024,
        eBadEdge_OutsideModelSize = 0x100024,

        eBadFace_DegenerateTriangles = 0x10042,
        eBadFace_NeedlesAndCaps = 0x20044,
        eBadFace_SelfIntersecting = 0x40042,
        eBadFace_SelfContact = 0x80044,
        eBadFace_NonMatchingVertexNormals = 0x100042,
        eBadFace_OutsideModelSize = 0x200044,

        eBadEdgeEdgeIntersection = 0x10102,
        eBadEdgeEdgeContact = 0x20104,
        eBadFaceFaceIntersection = 0x40102,
        eBadFaceFaceContact = 0x80104,
        eBadEdgeFaceIntersection = 0x100102,
        eBadEdgeFaceContact = 0x200104,
        eBadVertexVertexContact = 0x400104,
        eBadVertexEdgeContact = 0x800104,
        eBadVertexFaceContact = 0x1000104,

        eBadBody_NonGeometricallyWatertight = 0x10084,
        eBadBody_WrongOrientation = 0x20084,
        eBadBody_OutsideModelSize = 0x40084,
    };

    class Iterator : public KEPPolyDiagnosisIterator<PairErrors> {
    public:
        explicit Iterator(const KEPPolyBodyGeoDiagnosis& diagnosis) : KEPPolyDiagnosisIterator(diagnosis._pairErrors) {}
        KEPPolyCell* GetCell() const { return GetKey().first; }
        /// Null for a finding about one cell.
        KEPPolyCell* GetSecondCell() const { return GetKey().second; }
    };

    /// Logs a code for the body as a whole.
    KEPStatus LogError(int code);
    /// The order of the two cells does not matter. E_INVALIDARG when the first is null.
    KEPStatus LogError(KEPPolyCell* cell, KEPPolyCell* other, int code);
    KEPStatus LogError(KEPPolyCell* cell, int code) { return LogError(cell, nullptr, code); }

    int GetError() const { return _bodyError; }
    int GetError(KEPPolyCell* cell, KEPPolyCell* other) const;
    int GetNbCellErrors() const { return _pairErrors.Size(); }
    /// Looks at the body's own codes only.
    bool HasFatalErrors() const { return (_bodyError & eFatalError) != 0; }

    /// The tolerance with which the checks ran, -1 when they did not.
    double GetToleranceUsed() const { return _toleranceUsed; }
    void SetToleranceUsed(double tolerance) { _toleranceUsed = tolerance; }

    void Clear() { *this = {}; }
    /// Erases the entries of a cell that is about to be destroyed.
    void ForgetCell(const KEPPolyCell* cell);

private:
    static CellPair MakePair(KEPPolyCell* cell, KEPPolyCell* other);

    int _bodyError = eNoError;
    PairErrors _pairErrors;
    KEPHashMap<const KEPPolyCell*, std::vector<CellPair>> _pairsOfCell;
    double _toleranceUsed = -1;
};

/// The diagnoses that the body's attributes hold, borrowed; null for a body without attributes.
KEP_EXPORT KEPPolyBodyDiagnosis* KEPPolyGetDiagnosis(const KEPPolyBody& body);
KEP_EXPORT KEPPolyBodyGeoDiagnosis* KEPPolyGetGeoDiagnosis(const KEPPolyBody& body);
