#pragma once

#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/platform/io/KEPRecordFacility.h"
#include "gorvik/platform/math/KEPSetOfFloatPoints.h"

// A body is closed when each bar is run along as often one way as the other. Both tests answer S_OK for a closed body,
// S_FALSE for an open one or one with a face that is no mesh, and E_NOTIMPL for a face on a tri-quad mesh.
// An observer stays the caller's, unless the record facility drives the test: then the test deletes it.

class KEP_EXPORT KEPPolyBodyIsClosedObserver {
public:
    virtual ~KEPPolyBodyIsClosedObserver() = default;

    virtual void BeginTest(const KEPPolyBody& body, int* nbOpenBars) = 0;
    /// Only when the caller asked for the count.
    virtual void TellNbOpenBars(int* nbOpenBars) = 0;
    virtual void TellResult(KEPStatus result) = 0;
    virtual void TellCreated() = 0;
    virtual void TellStarted() = 0;
    virtual void EndTest() = 0;
    virtual void TellDestroyed() = 0;
};

/// Matches bars by their vertices within a face, and from face to face through the curves of the edges.
class KEP_EXPORT KEPPolyBodyIsClosed {
public:
    KEPPolyBodyIsClosed();
    ~KEPPolyBodyIsClosed();

    void SetObserver(KEPPolyBodyIsClosedObserver* observer) { _observer = observer; }
    KEPPolyBodyIsClosedObserver* GetObserver() const { return _observer; }

    /// Without a count to fill, it stops at the first open bar within a face. An edge whose two faces run along it the
    /// same way is logged in the body's diagnosis.
    KEPStatus IsBodyClosed(const KEPPolyBody& body, int* nbOpenBars = nullptr) const;

private:
    KEPPolyBodyIsClosedObserver* _observer = nullptr;
    KEPechParticipant _record{"KEPPolyBodyIsClosedOpe"};
};

class KEP_EXPORT KEPPolyBodyIsGeometricallyClosedObserver {
public:
    virtual ~KEPPolyBodyIsGeometricallyClosedObserver() = default;

    virtual void BeginTest(const KEPPolyBody& body, int* nbOpenBars) = 0;
    virtual void TellComparator(bool hasComparator) = 0;
    /// Only when the caller asked for the count, and the test did not fail.
    virtual void TellNbOpenBars(int* nbOpenBars) = 0;
    virtual void TellResult(KEPStatus result) = 0;
    virtual void TellCreated() = 0;
    virtual void TellStarted() = 0;
    virtual void EndTest() = 0;
    virtual void TellDestroyed() = 0;
};

/// Matches bars by the positions of their ends, in single precision, whatever the edges say.
class KEP_EXPORT KEPPolyBodyIsGeometricallyClosed {
public:
    /// The comparator must outlive the test. Without one, positions match when they are equal.
    explicit KEPPolyBodyIsGeometricallyClosed(const KEPCompareFloatPoints* comparator = nullptr);
    ~KEPPolyBodyIsGeometricallyClosed();

    void SetObserver(KEPPolyBodyIsGeometricallyClosedObserver* observer) { _observer = observer; }
    KEPPolyBodyIsGeometricallyClosedObserver* GetObserver() const { return _observer; }

    KEPStatus IsBodyClosed(const KEPPolyBody& body, int* nbOpenBars = nullptr) const;
    /// Releases the triangle iterators of the last run, which are otherwise held until the next.
    KEPStatus ReleaseFaces() const;

protected:
    /// Adds the bars that the mesh leaves open to the pairs, whose keys are identities among the points.
    KEPStatus ProcessMesh(const KEPIPolyMesh& mesh, KEPSetOfFloatPoints& points, KEPMapOfPtrPtrToInt& pairs) const;
    /// The same; S_FALSE for a surface that is no mesh.
    KEPStatus ProcessSurface(const KEPIPolySurface& surface, KEPSetOfFloatPoints& points,
                             KEPMapOfPtrPtrToInt& pairs) const;

private:
    KEPStatus CountOpenBars(const KEPPolyBody& body, int& nbOpenBars) const;

    const KEPCompareFloatPoints* _comparator;
    mutable std::vector<KEPRef<KEPIPolyMeshTriangleVertexIterator>> _heldIterators;
    KEPPolyBodyIsGeometricallyClosedObserver* _observer = nullptr;
    KEPechParticipant _record{"KEPPolyBodyIsGeometricallyClosedOpe"};
};
