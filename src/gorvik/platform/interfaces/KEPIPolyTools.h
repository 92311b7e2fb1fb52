/*
 * Declares the questions and the few changes that a family of surfaces, curves or points answers
 * through a separate object instead of through its own methods. The object asked about is passed
 * on every call, so one tool can serve many objects. The const tools take it by const reference
 * and only report; the others take it by plain reference because they change it. Results come back
 * through reference arguments beside a status, except for sizes and sharing tests, which are
 * returned directly and so cannot report a failure.
 */
#pragma once

#include "gorvik/platform/base/KEPList.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

// Named here only through pointers, so declarations are enough. A caller that uses a layer it was
// handed must include the header that defines it.
class KEPIPolySurfaceIterator;
class KEPIPolySurfaceVertexCellConstLayer;
class KEPIPolyVertexFloatNormalConstLayer;
class KEPIPolyVertexFloatPositionConstLayer;

// Tools are stateless objects, one for a whole family of classes, that answer questions about the object they are
// given. KEPPolyQueries.h asks them. A placement may be null; what is handed out belongs to the caller.

class KEP_EXPORT KEPIPolySurfaceConstTools {
public:
    // Virtual, so that a tool deleted through this interface runs the destructor of its real
    // class.
    virtual ~KEPIPolySurfaceConstTools() = default;

    // The pointer is passed by reference and filled in by the call; it should be used only when
    // the status says that there is a result.
    virtual KEPStatus GetMathSurface(const KEPIPolySurface& surface, KEPPolyMathSurface*& mathSurface) const = 0;
    virtual KEPStatus GetMathSurfaceSupport(const KEPIPolySurface& surface,
                                            KEPPolyMathSurfaceSupport*& support) const = 0;
    /// S_OK for yes, S_FALSE for no.
    virtual KEPStatus IsPlanar(const KEPIPolySurface& surface) const = 0;
    virtual KEPStatus GetBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                        const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                              const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                             const KEPMathTransformation* placement) const = 0;
    // Answers both boxes for one and the same placement.
    virtual KEPStatus GetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                    const KEPMathTransformation* placement) const = 0;
    /// Cuts the surface into sub-meshes along the axes of its oriented box.
    virtual KEPStatus OBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                               KEPIPolySurfaceIterator*& pieces) const = 0;
    virtual KEPStatus GetPointOnMesh(const KEPIPolySurface& surface, KEPMathPoint& point) const = 0;
    virtual KEPStatus GetID(const KEPIPolySurface& surface, unsigned int& id) const = 0;
    virtual unsigned int SizeOf(const KEPIPolySurface& surface) const = 0;
    // Takes two surfaces, and the answer is a plain bool, so "not shared" and "could not tell"
    // look the same to the caller.
    virtual bool ShareDataWith(const KEPIPolySurface& surface, const KEPIPolySurface& other) const = 0;
    virtual KEPStatus PushSurfaceForRefinement(const KEPIPolySurface& surface) const = 0;
    virtual KEPStatus ReleaseSurfaceFromRefinementEngine(const KEPIPolySurface& surface) const = 0;
    // The result is an untyped pointer, so the compiler cannot check what the caller converts it
    // to.
    virtual KEPStatus CompressMesh(const KEPIPolySurface& surface, void*& compressedForm) const = 0;
    virtual KEPStatus GetVertexRange(const KEPIPolySurface& surface, int& min, int& max) const = 0;
    virtual KEPStatus GetVertexPositionLayer(const KEPIPolySurface& surface,
                                             KEPIPolyVertexFloatPositionConstLayer*& layer) const = 0;
    // This is the single-precision layer, a type unrelated to
    // KEPIPolySurfaceVertexNormalConstLayer; the two cannot be passed in place of each other.
    virtual KEPStatus GetVertexNormalLayer(const KEPIPolySurface& surface,
                                           KEPIPolyVertexFloatNormalConstLayer*& layer) const = 0;
    virtual KEPStatus GetFacetRange(const KEPIPolySurface& surface, int& min, int& max) const = 0;
    // The face is not const, in keeping with the layer, whose Get hands out cells through
    // non-const pointers. If the result is given to
    // KEPIPolyFaceSurface::SetSurfaceVertexCellLayer, that record takes its own reference and the
    // caller must still release the one it got here.
    virtual KEPStatus MakeVertexCellLayer(const KEPIPolySurface& surface, KEPPolyFace& face,
                                          KEPIPolySurfaceVertexCellConstLayer*& layer) const = 0;
    /// The body face that lies on the surface, borrowed.
    virtual KEPStatus GetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face) const = 0;
    /// The coarse surface, and its curves, that this one was refined from.
    virtual KEPStatus GetBaseSurfaceAndCurves(const KEPIPolySurface& surface, KEPIPolySurface*& base,
                                              KEPListPtr<KEPIPolyCurve>* curves) const = 0;
};

// Kept apart from the const tools because it needs a surface that may be changed.
class KEP_EXPORT KEPIPolySurfaceTools {
public:
    virtual ~KEPIPolySurfaceTools() = default;

    // Hands out no layer, only a status; the layer has to be fetched from the surface afterwards.
    virtual KEPStatus AddVertexNormalLayer(KEPIPolySurface& surface) const = 0;
};

// The curve counterpart of the surface tools, with the same rules for placements and ownership. It
// has no splitting, compression or refinement calls.
class KEP_EXPORT KEPIPolyCurveConstTools {
public:
    virtual ~KEPIPolyCurveConstTools() = default;

    virtual KEPStatus GetMathCurve(const KEPIPolyCurve& curve, KEPPolyMathCurve*& mathCurve) const = 0;
    virtual KEPStatus GetBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                        const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                              const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                             const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                    const KEPMathTransformation* placement) const = 0;
    virtual KEPStatus GetID(const KEPIPolyCurve& curve, unsigned int& id) const = 0;
    virtual unsigned int SizeOf(const KEPIPolyCurve& curve) const = 0;
    virtual bool ShareDataWith(const KEPIPolyCurve& curve, const KEPIPolyCurve& other) const = 0;
    // The positions come in the same single-precision layer type that surfaces use, so one reader
    // can serve both.
    virtual KEPStatus GetVertexPositionLayer(const KEPIPolyCurve& curve,
                                             KEPIPolyVertexFloatPositionConstLayer*& layer) const = 0;
    /// The coarse curve that this one was refined from.
    virtual KEPStatus GetBaseCurve(const KEPIPolyCurve& curve, KEPIPolyCurve*& base) const = 0;
};

class KEP_EXPORT KEPIPolyCurveTools {
public:
    virtual ~KEPIPolyCurveTools() = default;

    /// Stops, and resumes, a surface vertex line's following of its surface. The calls nest.
    virtual KEPStatus DisableSurfaceObserver(KEPIPolyCurve& curve) const = 0;
    // Undoes one DisableSurfaceObserver. Because the calls nest, two disables followed by one
    // enable leave the curve still not following its surface; a second enable is needed. Every
    // path that disables, early returns included, must therefore enable once.
    virtual KEPStatus EnableSurfaceObserver(KEPIPolyCurve& curve) const = 0;
};

// Identity, size and sharing only; unlike the surface and curve tools, it offers no bounds and no
// placement.
class KEP_EXPORT KEPIPolyPointConstTools {
public:
    virtual ~KEPIPolyPointConstTools() = default;

    virtual KEPStatus GetID(const KEPIPolyPoint& point, unsigned int& id) const = 0;
    virtual unsigned int SizeOf(const KEPIPolyPoint& point) const = 0;
    virtual bool ShareDataWith(const KEPIPolyPoint& point, const KEPIPolyPoint& other) const = 0;
};

class KEP_EXPORT KEPIPolyPointTools {
public:
    virtual ~KEPIPolyPointTools() = default;

    /// Stops, and resumes, a point's following of what it lies on.
    virtual KEPStatus DisableObserver(KEPIPolyPoint& point) const = 0;
    // Must follow each DisableObserver, or the point stays where it was while the thing it lies on
    // goes on changing. The tool itself is stateless, so the stopped state is not kept in it.
    virtual KEPStatus EnableObserver(KEPIPolyPoint& point) const = 0;
};
