#pragma once

#include "gorvik/platform/base/KEPList.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"

class KEPPolyEdge;
class KEPPolyVertex;
struct KEPPolyDartLink;

/// One corner of a body: the meeting of a vertex, at most one edge and at most one face, with the point and the curve
/// that give them their shape there. Three involutions join darts, and each points to the dart itself while it is free:
/// alpha0 the two ends of a side of an edge, alpha1 two edges at a vertex, alpha2 two sides of an edge.
/// A dart holds references on its point and curve; all that its getters return is borrowed.
class KEP_EXPORT KEPPolyDart {
public:
    KEPPolyDart() = default;
    explicit KEPPolyDart(KEPIPolyPoint& point) : _point(KEPShare(&point)) {}
    KEPPolyDart(const KEPPolyDart&) = delete;
    KEPPolyDart& operator=(const KEPPolyDart&) = delete;
    ~KEPPolyDart() { DetachFace(); }

    /// Joins two free darts, which then share the two cells that the involution keeps.
    /// E_FAIL, with nothing changed, when one is not free or when they name different cells.
    static KEPStatus Sew0(KEPPolyDart& a, KEPPolyDart& b) { return Sew(0, a, b); }
    static KEPStatus Sew1(KEPPolyDart& a, KEPPolyDart& b) { return Sew(1, a, b); }
    static KEPStatus Sew2(KEPPolyDart& a, KEPPolyDart& b) { return Sew(2, a, b); }
    /// Frees two darts that are each other's mates, else E_FAIL. They keep their cells and geometry.
    static KEPStatus Unsew0(KEPPolyDart& a, KEPPolyDart& b) { return Unsew(0, a, b); }
    static KEPStatus Unsew1(KEPPolyDart& a, KEPPolyDart& b) { return Unsew(1, a, b); }
    static KEPStatus Unsew2(KEPPolyDart& a, KEPPolyDart& b) { return Unsew(2, a, b); }
    /// Stops with E_FAIL at the first mate that does not point back.
    KEPStatus UnsewAll();

    KEPPolyDart* GetAlpha(int involution) const { return _alpha[involution]; }
    KEPPolyDart* GetAlpha0() const { return _alpha[0]; }
    KEPPolyDart* GetAlpha1() const { return _alpha[1]; }
    KEPPolyDart* GetAlpha2() const { return _alpha[2]; }
    bool IsFree(int involution) const { return _alpha[involution] == this; }
    bool IsFree0() const { return IsFree(0); }
    bool IsFree1() const { return IsFree(1); }
    bool IsFree2() const { return IsFree(2); }
    /// These set this dart's half of an involution; E_FAIL when it is not free, or for null.
    KEPStatus SetAlpha0(KEPPolyDart* mate) { return SetAlpha(0, mate); }
    KEPStatus SetAlpha1(KEPPolyDart* mate) { return SetAlpha(1, mate); }
    KEPStatus SetAlpha2(KEPPolyDart* mate) { return SetAlpha(2, mate); }

    KEPPolyVertex* GetVertex() const { return _vertex; }
    KEPPolyEdge* GetEdge() const { return _edge; }
    KEPPolyFace* GetFace() const { return _face; }
    KEPIPolyPoint* GetPoint() const { return _point.Get(); }
    KEPIPolyCurve* GetCurve() const { return _curve.Get(); }
    /// The point and the curve, when they are of the kinds that lie on a surface; else null.
    KEPIPolySurfaceVertex* GetSurfaceVertex() const { return KEPIPolySurfaceVertex::Cast(GetPoint()); }
    KEPIPolySurfaceVertexLine* GetLine() const { return _curve ? _curve->CastToSurfaceVertexLine() : nullptr; }

    /// The setters answer E_FAIL when the dart already has another one.
    KEPStatus SetVertex(KEPPolyVertex& vertex);
    KEPStatus SetEdge(KEPPolyEdge& edge);
    KEPStatus SetFace(KEPPolyFace& face);
    KEPStatus SetPoint(KEPIPolyPoint* point);
    KEPStatus SetCurve(KEPIPolyCurve& curve);

    /// Each answers the cell that the dart had.
    KEPPolyVertex* DetachVertex();
    KEPPolyEdge* DetachEdge() { return std::exchange(_edge, nullptr); }
    KEPPolyFace* DetachFace();
    KEPStatus DetachPoint();
    KEPStatus DetachCurve();

private:
    template <class>
    friend class KEPPolyBodyList;
    friend class KEPPolyBody;
    friend class KEPPolyCell;
    friend class KEPPolyDartAccess;
    friend class KEPPolyFace;
    friend class KEPPolyFaceOrbit01Computer;
    friend class KEPPolyVertex;
    friend KEP_EXPORT bool KEPPolyDartLess(const KEPPolyDart& a, const KEPPolyDart& b);

    static KEPStatus Sew(int involution, KEPPolyDart& a, KEPPolyDart& b);
    static KEPStatus Unsew(int involution, KEPPolyDart& a, KEPPolyDart& b);
    KEPStatus SetAlpha(int involution, KEPPolyDart* mate);
    bool IsFanEnd() const { return IsFree1() || IsFree2(); }
    /// The dart at the other end of the fan that this dart ends, itself when it is alone in its fan; null when it is
    /// inside a fan or in a closed one. The involutions that SetAlpha sets one half of are not followed.
    KEPPolyDart* GetFanEnd() const;
    /// Keep the ends of the fans known as two ends are sewn, and as a fan is cut in two.
    static void JoinFans(KEPPolyDart& a, KEPPolyDart& b);
    static void SplitFan(int involution, KEPPolyDart& a, KEPPolyDart& b);
    /// Keep the vertex's count of the darts on each point, when it keeps one.
    void EnterVertex() const;
    void LeaveVertex() const;

    // What the walks read comes first, so that a dart is read from as few lines of the cache as may be: a fan is
    // walked across alpha1 and alpha2 for its points, faces and edges, a loop across alpha0 and alpha1 for its cells
    // and curves.
    KEPPolyDart* _alpha[3] = {this, this, this};
    KEPRef<KEPIPolyPoint> _point;
    KEPPolyFace* _face = nullptr;
    KEPPolyEdge* _edge = nullptr;
    KEPPolyVertex* _vertex = nullptr;
    KEPRef<KEPIPolyCurve> _curve;
    // All the darts of a face are chained, so that its loops are found without a look at the rest of the body.
    KEPPolyDart* _previousOnFace = nullptr;
    KEPPolyDart* _nextOnFace = nullptr;
    // The ends of an open fan know each other, so that a fan is re-anchored and found without a walk.
    KEPPolyDart* _fanEnd = this;
    // The place where the dart represents a fan of its vertex, when the vertex has several.
    KEPPolyDartLink* _fanLink = nullptr;
    unsigned int _place = 0;
    bool _isVisited = false;
};

/// Orders darts by the tags of their vertex, edge and face (0 for a missing one), then by age.
KEP_EXPORT bool KEPPolyDartLess(const KEPPolyDart& a, const KEPPolyDart& b);

using KEPListPtrKEPPolyDart = KEPListPtr<KEPPolyDart>;
