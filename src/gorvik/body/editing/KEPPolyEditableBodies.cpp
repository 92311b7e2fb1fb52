/*
 * Builds an editable twin of a body, or swaps a body's geometry in place for editable overlays or
 * read-only objects. Each original is recorded with its replacement, so cells that shared geometry
 * still share it afterwards. Surfaces come first, then curves, then points, because each new
 * object is built on the replacement of what carries it. Substitution runs this walk while its
 * subclasses decide what to make, and a null there means that the original stays. In Overlays,
 * which serves the twin, a null means that no overlay could be made, and the whole body is given
 * up.
 */
#include "gorvik/body/editing/KEPPolyEditableBodies.h"

#include "gorvik/body/editing/KEPPolyEditability.h"
#include "gorvik/body/editing/KEPPolyGeometryCopies.h"
#include "gorvik/body/editing/internal/KEPPolyBodyRewiring.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include <algorithm>
#include <span>

namespace {

/// What stands for each mesh, curve and point. It keeps both alive, so that no address comes up twice.
class Replacements {
public:
    // The cast relies on FindOrMake, which stores a replacement under the same Geometry type as
    // its original.
    template <class Geometry>
    Geometry* Find(const Geometry* original) const
    {
        const Pair* pair = _pairs.Find(original);
        return pair ? static_cast<Geometry*>(pair->replacement.Get()) : nullptr;
    }

    /// Makes the replacement when it is first asked for. It is null when the maker leaves it so.
    template <class Geometry, class Make>
    KEPStatus FindOrMake(Geometry& original, Geometry*& replacement, Make make)
    {
        if ((replacement = Find(&original)))
            return S_OK;
        KEPRef<Geometry> made;
        // The maker may come back here for the surface or curve that carries this object, so the
        // map is not touched until it returns.
        KEP_TRY(make(made));
        // A null is not recorded, so the maker runs again the next time the same original comes
        // up.
        if ((replacement = made.Get()))
            _pairs.Insert(&original, {KEPShare(&original), std::move(made)});
        return S_OK;
    }

    void Export(KEPMapOfPtrToPtr& map) const
    {
        // Emptied first, so a refused substitution leaves the caller with an empty map and not
        // with old entries.
        map.RemoveAll();
        for (const auto& [original, pair] : _pairs)
            map.Insert(original, pair.replacement.Get());
    }

private:
    struct Pair {
        KEPRef<KEPIPolyObject> original;
        KEPRef<KEPIPolyObject> replacement;
    };

    KEPHashMap<const KEPIPolyObject*, Pair> _pairs;
};

/// The end of the new curve that answers to the point; null for a point that is no end of its own curve.
KEPRef<KEPIPolyPoint> MakeSameEnd(const KEPIPolyCurveVertex& point, KEPIPolyCurve& curve)
{
    // Ends are matched by their role and not by their index, because a copied curve may number its
    // vertices differently. If the start and the end are one vertex, the start is taken.
    const int vertex = point.GetCurveVertexIndex();
    if (vertex == point.GetCurve()->GetStartVertex())
        return KEPAdopt(KEPPolyCurveVertex::New(curve, curve.GetStartVertex()));
    return KEPAdopt(vertex == point.GetCurve()->GetEndVertex() ? KEPPolyCurveVertex::New(curve, curve.GetEndVertex())
                                                               : nullptr);
}

/// The vertices of each surface that the body's points and lines stand on. A mesh's overlay shows only the vertices of
/// its triangles unless told of these, which a face keeps after its last triangle is gone.
class VerticesInUse {
public:
    explicit VerticesInUse(const KEPPolyBody& body)
    {
        for (const KEPPolyDart* dart : body.GetDarts()) {
            // A surface point on a dart without a face is passed over, in line with
            // Overlays::PointOf, which turns it into a free point.
            if (const KEPIPolySurfaceVertex* point = dart->GetFace() ? dart->GetSurfaceVertex() : nullptr)
                On(*point->GetSurface()).push_back(point->GetSurfaceVertexIndex());
            // Each side once, through its dart at the start of the edge.
            const KEPIPolySurfaceVertexLine* line = dart->GetLine();
            if (!line || dart->GetVertex() != dart->GetEdge()->GetStartVertex())
                continue;
            std::vector<int>& onSurface = On(*line->GetSurface());
            // The line's own vertex numbers are turned into those of the surface. Neighbouring
            // darts and lines repeat vertices, so the list may hold duplicates.
            for (const int vertex : KEPEach(KEPPolyVerticesOf(*line)))
                onSurface.push_back(line->GetSurfaceVertex(vertex));
        }
    }

    std::span<const int> Of(const KEPIPolySurface& surface) const
    {
        // A surface on which nothing stands gives an empty span. Otherwise the span looks into the
        // map and is valid as long as this object is.
        const std::vector<int>* vertices = _vertices.Find(&surface);
        return vertices ? std::span<const int>(*vertices) : std::span<const int>();
    }

private:
    /// Darts come face after face: the last surface is asked for most often.
    std::vector<int>& On(const KEPIPolySurface& surface)
    {
        // The remembered pointer is renewed whenever the surface changes, which is also the one
        // moment when an insert can move the vectors. It therefore does not go stale.
        if (&surface != _lastSurface) {
            _lastSurface = &surface;
            _lastVertices = &_vertices[&surface];
        }
        return *_lastVertices;
    }

    KEPHashMap<const KEPIPolySurface*, std::vector<int>> _vertices;
    const KEPIPolySurface* _lastSurface = nullptr;
    std::vector<int>* _lastVertices = nullptr;
};

/// Editable overlays of all that it is asked about, each made once.
class Overlays {
public:
    explicit Overlays(const KEPPolyBody& body) : _inUse(body) {}

    KEPIPolySurface* Of(KEPIPolySurface& surface)
    {
        return Remember(surface, [&] {
            // A surface that is not a triangle mesh gets no overlay, and the null makes
            // NewEditableBody give up.
            const KEPIPolyMesh* mesh = surface.CastToTriMesh();
            return KEPAdopt(mesh ? KEPPolyEditableMesh::New(*mesh, _inUse.Of(surface)) : nullptr);
        });
    }

    KEPIPolyCurve* Of(KEPIPolyCurve& curve)
    {
        return Remember(curve, [&]() -> KEPRef<KEPIPolyCurve> {
            KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
            if (!line)
                return KEPAdopt(KEPPolyEditableCurve::New(curve));
            // Asking for the line's surface here makes that overlay if need be, and puts all lines
            // of one surface on the same overlay.
            KEPIPolySurface* surface = Of(*line->GetSurface());
            return KEPAdopt(surface ? KEPPolyEditableSurfaceVertexLine::New(*surface, *line) : nullptr);
        });
    }

    /// A point that no face and no edge carries becomes a free one.
    KEPIPolyPoint* PointOf(const KEPPolyDart& dart)
    {
        KEPIPolyPoint& point = *dart.GetPoint();
        // The new point keeps the vertex index, since the overlay is addressed with its parent's
        // numbers. It is remembered by the original point, so darts that share the one share the
        // other.
        if (KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex(); onSurface && dart.GetFace()) {
            KEPIPolySurface* surface = Of(*onSurface->GetSurface());
            return Remember(point, [&] {
                return KEPAdopt(surface ? KEPPolySurfaceVertex::New(*surface, onSurface->GetSurfaceVertexIndex())
                                        : nullptr);
            });
        }
        // The curve's overlay comes first and the point is then placed on its matching end. A
        // point that is no end of its curve gives null.
        if (KEPIPolyCurveVertex* onCurve = point.CastToCurveVertex(); onCurve && dart.GetEdge()) {
            KEPIPolyCurve* curve = Of(*onCurve->GetCurve());
            return Remember(point, [&] { return curve ? MakeSameEnd(*onCurve, *curve) : nullptr; });
        }
        KEPMathPoint position;
        // Free points are not remembered: each call makes a new one, and a point whose position
        // cannot be read gives null.
        _lastFreePoint = KEPAdopt(KEPSucceeded(point.GetPosition(position)) ? KEPPolyPoint::New(position) : nullptr);
        return _lastFreePoint.Get();
    }

private:
    template <class Geometry, class Make>
    Geometry* Remember(Geometry& original, Make make)
    {
        Geometry* overlay = nullptr;
        _replacements.FindOrMake(original, overlay, [&](KEPRef<Geometry>& made) {
            made = make();
            return S_OK;
        });
        // The status can be ignored because the maker above answers S_OK in every case. A failure
        // shows as a null overlay.
        return overlay;
    }

    VerticesInUse _inUse;
    Replacements _replacements;
    // Holds a free point until the next one is made, so the caller must put it into the body
    // before asking again.
    KEPRef<KEPIPolyPoint> _lastFreePoint;
};

/// Replaces the geometry of a body in place: the surfaces, then the curves on them, then the points on both.
/// A maker leaves the replacement null for what may stay.
class Substitution {
public:
    virtual ~Substitution() = default;

    KEPStatus Run(KEPPolyBody& body, KEPMapOfPtrToPtr* map)
    {
        if (!body.IsNative())
            return S_FALSE;
        const auto isOnMesh = [](const KEPPolyFace* face) { return face->GetSurface().CastToTriMesh() != nullptr; };
        // All faces are checked before anything changes, so a refusal leaves the body whole. The
        // makers rely on this when they use CastToTriMesh without testing for null.
        const KEPStatus status = std::ranges::all_of(body.GetFaces(), isOnMesh) ? ReplaceAll(body) : S_FALSE;
        // Exported after a failure too, so that the caller can see what was replaced before the
        // walk stopped.
        if (map)
            _replacements.Export(*map);
        return status;
    }

protected:
    // A maker that answers S_OK with nothing made keeps the original in place. A failure ends the
    // walk at once.
    virtual KEPStatus Make(KEPIPolySurface& mesh, KEPRef<KEPIPolySurface>& made) = 0;
    virtual KEPStatus Make(KEPIPolyCurve& curve, KEPRef<KEPIPolyCurve>& made) = 0;
    virtual KEPStatus Make(KEPIPolyPoint& point, KEPRef<KEPIPolyPoint>& made) = 0;

    /// The new surface of a line; null for another curve, and when the surface stays.
    KEPIPolySurface* NewSurfaceOf(const KEPIPolySurfaceVertexLine* line) const
    {
        return line ? _replacements.Find(line->GetSurface()) : nullptr;
    }

    Replacements _replacements;

private:
    template <class Geometry, class Put>
    KEPStatus Replace(Geometry* original, Put put)
    {
        Geometry* replacement = nullptr;
        // A dart may lack a curve or a point. There is then nothing to replace, and that is no
        // failure.
        if (original)
            KEP_TRY(_replacements.FindOrMake(*original, replacement,
                                             [&](KEPRef<Geometry>& made) { return Make(*original, made); }));
        if (replacement)
            put(*replacement);
        return S_OK;
    }

    KEPStatus ReplaceAll(KEPPolyBody& body)
    {
        // Surfaces go first because the makers of lines and points look up the new surface by the
        // old one.
        for (KEPPolyFace* face : body.GetFaces())
            KEP_TRY(Replace(&face->GetSurface(), [&](KEPIPolySurface& surface) { face->Substitute(surface); }));
        // Each side once, through its dart at the start of the edge.
        for (KEPPolyDart* dart : body.GetDarts()) {
            if (!dart->GetEdge() || dart->GetVertex() != dart->GetEdge()->GetStartVertex())
                continue;
            KEP_TRY(Replace(dart->GetCurve(), [&](KEPIPolyCurve& curve) {
                KEPPolyBodyRewiring::ReplaceCurve(*dart, curve);
                // The face's layer from surface vertices to cells may have been built with the old
                // line, so it is dropped.
                if (dart->GetFace())
                    dart->GetFace()->FlushSurfaceVertexCellLayer();
            }));
        }
        // Points wait until all curves are done, since a point at a curve's end needs the new
        // curve. Here each dart counts, and darts that share a point find the same replacement.
        for (KEPPolyDart* dart : body.GetDarts())
            KEP_TRY(Replace(dart->GetPoint(),
                            [&](KEPIPolyPoint& point) { KEPPolyBodyRewiring::ReplacePoint(*dart, point); }));
        return S_OK;
    }
};

class ToEditable final : public Substitution {
public:
    // The vertices are collected before Run changes the body, so they are filed under the original
    // surfaces, which are also what Make receives.
    explicit ToEditable(const KEPPolyBody& body) : _inUse(body) {}

private:
    KEPStatus Make(KEPIPolySurface& mesh, KEPRef<KEPIPolySurface>& made) override
    {
        if (Poly::IsFullyEditable(mesh))
            return S_OK;
        made = KEPAdopt(KEPPolyEditableMesh::New(*mesh.CastToTriMesh(), _inUse.Of(mesh)));
        return made ? S_OK : E_FAIL;
    }

    KEPStatus Make(KEPIPolyCurve& curve, KEPRef<KEPIPolyCurve>& made) override
    {
        KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
        KEPIPolySurface* surface = NewSurfaceOf(line);
        // A line whose surface was replaced has to be replaced too, even if it is fully editable
        // itself, or it would go on referring to the old surface.
        if (!surface && Poly::IsFullyEditable(curve))
            return S_OK;
        // A plain curve gets its own overlay. A line goes on the new surface, or on its old one
        // when that takes every edit. If neither will do, nothing is made and the result is
        // E_FAIL.
        if (!line)
            made = KEPAdopt(KEPPolyEditableCurve::New(curve));
        else if (surface || Poly::IsFullyEditable(*line->GetSurface()))
            made = KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(surface ? *surface : *line->GetSurface(), *line));
        return made ? S_OK : E_FAIL;
    }

    KEPStatus Make(KEPIPolyPoint& point, KEPRef<KEPIPolyPoint>& made) override
    {
        // A point is made anew when its carrier was replaced, and keeps its index, as overlays are
        // addressed like their parents.
        if (const KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex()) {
            if (KEPIPolySurface* surface = _replacements.Find(onSurface->GetSurface()))
                made = KEPAdopt(KEPPolySurfaceVertex::New(*surface, onSurface->GetSurfaceVertexIndex()));
        } else if (const KEPIPolyCurveVertex* onCurve = point.CastToCurveVertex()) {
            if (KEPIPolyCurve* curve = _replacements.Find(onCurve->GetCurve()))
                made = KEPAdopt(KEPPolyCurveVertex::New(*curve, onCurve->GetCurveVertexIndex()));
        }
        // With its carrier unchanged, a point may stay if it is fully editable. Otherwise the
        // substitution fails.
        return made || Poly::IsFullyEditable(point) ? S_OK : E_FAIL;
    }

    const VerticesInUse _inUse;
};

class ToReadOnly final : public Substitution {
    /// Takes the parent of an overlay that has not been edited, when it is read-only. That makes it safe to share.
    template <class Overlay, class Geometry>
    static bool TakeParent(const Overlay& overlay, const std::type_identity_t<Geometry>& parent, KEPRef<Geometry>& made)
    {
        // An overlay without edits shows what its parent holds, so the parent can take its place
        // without a copy. The const_cast is needed because the body holds its geometry as
        // non-const; the parent's class is a read-only one.
        if (!overlay.IsEdited() && Poly::IsNotEditable(parent))
            made = KEPShare(const_cast<Geometry*>(&parent));
        return static_cast<bool>(made);
    }

    template <class Copy, class Geometry>
    static KEPStatus TakeCopy(KEPStatus status, const KEPRef<Copy>& copy, KEPRef<Geometry>& made)
    {
        KEP_TRY(status);
        // CreateCopy can answer S_FALSE without an object, so a missing copy is turned into a
        // failure here.
        made = copy;
        return made ? S_OK : E_FAIL;
    }

    KEPStatus Make(KEPIPolySurface& mesh, KEPRef<KEPIPolySurface>& made) override
    {
        const KEPPolyEditableMesh* overlay = KEPPolyEditableMesh::Cast(&mesh);
        if (Poly::IsNotEditable(mesh) || (overlay && TakeParent(*overlay, *overlay->GetParentMesh(), made)))
            return S_OK;
        KEPRef<KEPPolyCompactMeshConst> copy;
        // The map entry is created just for meshes that are copied, so having one means that the
        // vertices may be renumbered. TakeCopy receives copy by reference and thus sees it after
        // CreateCopy has filled it.
        return TakeCopy(Poly::CreateCopy(*mesh.CastToTriMesh(), copy.Out(), false, &_vertexMaps[&mesh]), copy, made);
    }

    KEPStatus Make(KEPIPolyCurve& curve, KEPRef<KEPIPolyCurve>& made) override
    {
        if (KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine())
            return MakeLine(*line, made);
        const auto* overlay = dynamic_cast<const KEPPolyEditableCurve*>(&curve);
        if (Poly::IsNotEditable(curve) || (overlay && TakeParent(*overlay, *overlay->GetParentCurve(), made)))
            return S_OK;
        KEPRef<KEPPolyLineConst> copy;
        return TakeCopy(Poly::CreateCopy(curve, copy.Out()), copy, made);
    }

    KEPStatus MakeLine(KEPIPolySurfaceVertexLine& line, KEPRef<KEPIPolyCurve>& made)
    {
        KEPIPolySurface* surface = NewSurfaceOf(&line);
        if (!surface && Poly::IsNotEditable(line))
            return S_OK;
        // The condition also sets surface to the line's own one when that was not replaced. A
        // read-only line needs a read-only surface, so any other ends in E_FAIL.
        if (!surface && !Poly::IsNotEditable(*(surface = line.GetSurface())))
            return E_FAIL;
        if (const auto* overlay = dynamic_cast<const KEPPolyEditableSurfaceVertexLine*>(&line)) {
            const KEPIPolySurfaceVertexLine& parent = *overlay->GetParentSurfaceVertexLine();
            // The parent line fits only if it lies on the very surface chosen above. When the mesh
            // had to be copied, its old line lies on another object, and a copy is made instead.
            if (parent.GetSurface() == surface && TakeParent(*overlay, parent, made))
                return S_OK;
        }
        KEPRef<KEPPolyCompactSurfaceVertexLineConst> copy;
        // Find gives null for a surface that was not copied, and CreateCopy then keeps the vertex
        // numbers as they are.
        return TakeCopy(Poly::CreateCopy(line, *surface, _vertexMaps.Find(line.GetSurface()), copy.Out()), copy, made);
    }

    KEPStatus Make(KEPIPolyPoint& point, KEPRef<KEPIPolyPoint>& made) override
    {
        if (const KEPIPolyCurveVertex* onCurve = point.CastToCurveVertex()) {
            // The copied curve may be numbered anew, so the end is matched by role and the index
            // is not carried over.
            if (KEPIPolyCurve* curve = _replacements.Find(onCurve->GetCurve()))
                made = MakeSameEnd(*onCurve, *curve);
        } else if (const KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex()) {
            KEPIPolySurface* surface = _replacements.Find(onSurface->GetSurface());
            if (!surface)
                return S_OK;
            const KEPMapOfIntToInt* vertexMap = _vertexMaps.Find(onSurface->GetSurface());
            const int vertex = onSurface->GetSurfaceVertexIndex();
            // If the map sends vertex 12 to 5, the new point stands on 5. Without a map it stays
            // on 12. A map that lacks 12 means the copy has no such vertex, and the result is
            // E_FAIL.
            if (vertexMap && !vertexMap->Contains(vertex))
                return E_FAIL;
            made = KEPAdopt(KEPPolySurfaceVertex::New(*surface, vertexMap ? vertexMap->GetOr(vertex) : vertex));
        }
        return S_OK;
    }

    /// For each mesh that was copied, the copy's id of each vertex.
    KEPHashMap<const KEPIPolySurface*, KEPMapOfIntToInt> _vertexMaps;
};

} // namespace

KEPPolyBody* Poly::NewEditableBody(const KEPPolyBody& source)
{
    Overlays overlays(source);
    // One entry for each face, in the order of the faces. The pointers own nothing: overlays keeps
    // the surfaces alive until the function returns.
    std::vector<KEPIPolySurface*> surfaces;
    for (KEPPolyFace* face : source.GetFaces()) {
        if (!surfaces.emplace_back(overlays.Of(face->GetSurface())))
            return nullptr;
    }

    auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyBodyRewiring::CopyTopology(source, surfaces, *body);
    // Both lists of darts are walked in step, which relies on CopyTopology creating the darts in
    // the order of the source.
    for (auto copies = body->GetDarts().begin(); const KEPPolyDart* dart : source.GetDarts()) {
        KEPPolyDart& copy = **copies;
        ++copies;
        KEPIPolyPoint* point = overlays.PointOf(*dart);
        KEPIPolyCurve* curve = dart->GetCurve() ? overlays.Of(*dart->GetCurve()) : nullptr;
        // On an early return the half-built body is released by its KEPRef. A dart without a curve
        // is no failure.
        if (!point || (dart->GetCurve() && !curve))
            return nullptr;
        KEPPolyBodyRewiring::ReplacePoint(copy, *point);
        if (curve)
            KEPPolyBodyRewiring::ReplaceCurve(copy, *curve);
    }
    return body.Detach();
}

KEPStatus Poly::SubstituteWithEditableGeometry(KEPPolyBody& body, KEPMapOfPtrToPtr* map)
{
    return ToEditable(body).Run(body, map);
}

KEPStatus Poly::SubstituteWithNonEditableGeometry(KEPPolyBody& body, KEPMapOfPtrToPtr* map)
{
    return ToReadOnly().Run(body, map);
}
