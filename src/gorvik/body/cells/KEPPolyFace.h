#pragma once

#include "gorvik/body/cells/KEPPolyCell.h"
#include "gorvik/body/cells/KEPPolyFaceSurface.h"

/// Finds the loops of a face again. A closed loop is represented by its least dart, an open one by its lesser end, and
/// the loop whose oldest dart is the youngest comes first.
class KEP_EXPORT KEPPolyFaceOrbit01Computer {
    friend class KEPPolyBody;
    friend class KEPPolyFace;

    explicit KEPPolyFaceOrbit01Computer(const KEPPolyFace& face);

    struct Loop {
        KEPPolyDart* representative;
        unsigned int oldestPlace;
    };
    /// The representative of the face's one loop, when that loop holds every dart of the face; else null.
    static KEPPolyDart* FindSoleLoop(const KEPPolyFace& face);
    static Loop Visit(KEPPolyDart& seed);
};

/// A cell of dimension 2, on a surface. Its orbits, along alpha0 and alpha1, are the loops of its boundary; a vertex
/// that lies on the face without an edge is a loop of one dart.
class KEP_EXPORT KEPPolyFace final : public KEPPolyCell {
public:
    ~KEPPolyFace();

    static KEPPolyFace* Cast(KEPPolyCell* cell) { return cell ? cell->CastToFace() : nullptr; }
    static const KEPPolyFace* Cast(const KEPPolyCell* cell) { return cell ? cell->CastToFace() : nullptr; }

    KEPIPolySurface& GetSurface() { return _record->GetSurface(); }
    const KEPIPolySurface& GetSurface() const { return _record->GetSurface(); }
    /// Lays the face on another surface, and leaves its lines and points to the caller. S_FALSE for its own surface.
    KEPStatus Substitute(KEPIPolySurface& surface);

    /// Brings the loops of a dirty face up to date, as every walk over the face does.
    void UpdateLoops() const;
    /// The darts that lie on the face, in all its loops.
    unsigned int GetNbDarts() const { return _nbDarts; }
    bool HasOrbit01() const { return GetNbOrbits() != 0; }
    unsigned int GetNbOrbit01() const { return GetNbOrbits(); }
    /// The dart takes the face and represents a new loop; E_FAIL when it has another face.
    KEPStatus AddOrbit01(KEPPolyDart& dart);
    KEPStatus RemoveOrbit01(KEPPolyDart& dart) { return RemoveDart(dart); }

    // The vertex cell layer tells which vertex or edge of the body each vertex of the surface belongs to.

    /// Hands out the layer, made when it is missing; null and S_FALSE when none can be made.
    KEPStatus GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const;
    /// Both lend the layer, made when it is missing. The second is null for a read-only layer.
    KEPIPolySurfaceVertexCellConstLayer* GetVertexCellConstLayer() const { return _record->MakeVertexCellLayer(); }
    KEPIPolySurfaceVertexCellLayer* GetVertexCellLayer();
    /// Lends the layer when it is there and can be written; never makes one.
    KEPIPolySurfaceVertexCellLayer* FetchVertexCellLayer();
    /// Takes over the caller's reference.
    void AbsorbSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellLayer* layer);
    void FlushSurfaceVertexCellLayer() { _record->SetSurfaceVertexCellLayer(nullptr); }

private:
    friend class KEPPolyBody;
    friend class KEPPolyDart;
    friend class KEPPolyDartAccess;
    friend class KEPPolyFaceOrbit01Computer;

    KEPPolyFace(KEPIPolySurface& surface, unsigned int tag);

    void Observe(KEPIPolySurface& surface);
    /// Called before the darts of the face are sewn, cut or deleted, so that no representative goes stale.
    void ForgetLoops();
    /// Every dart of the face, in no set order.
    std::vector<KEPPolyDart*> CollectDarts() const;

    KEPRef<KEPPolyFaceSurface> _record;
    KEPPolyDart* _darts = nullptr;
    unsigned int _nbDarts = 0;
};

using KEPListPtrKEPPolyFace = KEPListPtr<KEPPolyFace>;
