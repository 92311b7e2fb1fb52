/*
 * Sets out what can be read and written for the vertices, oriented bars and animation frames of a
 * surface. A reader that holds a plain KEPIPolyLayer narrows it with CastAsSurfaceVertexDataLayer
 * and then with the cast for its dimension, or compares class ids; a cast that does not fit
 * answers null. Reading and writing are split: a writable layer derives from its read-only form,
 * so code that only reads can take either. Values come back through reference arguments, and the
 * returned status tells whether to use them. The vertex cell layer and the frame layers are
 * counted objects but not KEPIPolyLayer, so class ids play no part there.
 */
#pragma once

#include "gorvik/platform/base/KEPString.h"
#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyPositionLayers.h"

// NonConstCast answers the layer itself, with no new reference, when it is writable, and null otherwise.

class KEPIPolySurfaceOrientedBarTangentLayer;
class KEPIPolySurfaceVertexCellLayer;
// The base class below names these types in its casts before they are defined. An incomplete type
// is enough there, as those defaults return only null; the versions that return this sit inside
// the derived classes themselves, where the conversion is known.
class KEPIPolySurfaceVertexData1DConstLayer;
class KEPIPolySurfaceVertexData1DLayer;
class KEPIPolySurfaceVertexData2DConstLayer;
class KEPIPolySurfaceVertexData2DLayer;
class KEPIPolySurfaceVertexData3DConstLayer;
class KEPIPolySurfaceVertexData3DLayer;
// Needed early because the read-only normal and texture layers return a pointer to their writable
// form, which derives from them and so can only be defined later.
class KEPIPolySurfaceVertexNormalLayer;
class KEPIPolySurfaceVertexTextureCoordLayer;

/// The name of the texture-coordinate set that is made when the caller gives none.
inline constexpr char KEPPolyDefaultTextureSet[] = "DEFAULT_TC_SET";

/// One to three numbers for each vertex of a surface.
class KEP_EXPORT KEPIPolySurfaceVertexDataLayer : public KEPIPolyLayer {
public:
    // The first narrowing step from a plain layer; GetDimension and the typed casts can be called
    // on the result.
    KEPIPolySurfaceVertexDataLayer* CastAsSurfaceVertexDataLayer() override { return this; }

    // Tells which pair of typed casts is worth trying, for example 2 for the 2D ones. The cast
    // must still be tested for null: the texture-coordinate layers derive straight from this class
    // and inherit the null answers whatever dimension they give.
    virtual unsigned int GetDimension() const = 0;
    // Each of these six casts answers null until a derived class overrides it. A writable layer of
    // one dimension answers both casts of that dimension, the const one by inheritance, while a
    // read-only layer answers just the const one.
    virtual KEPIPolySurfaceVertexData1DLayer* CastAsSurfaceVertexData1DLayer() { return nullptr; }
    virtual KEPIPolySurfaceVertexData1DConstLayer* CastAsSurfaceVertexData1DConstLayer() { return nullptr; }
    virtual KEPIPolySurfaceVertexData2DLayer* CastAsSurfaceVertexData2DLayer() { return nullptr; }
    virtual KEPIPolySurfaceVertexData2DConstLayer* CastAsSurfaceVertexData2DConstLayer() { return nullptr; }
    virtual KEPIPolySurfaceVertexData3DLayer* CastAsSurfaceVertexData3DLayer() { return nullptr; }
    virtual KEPIPolySurfaceVertexData3DConstLayer* CastAsSurfaceVertexData3DConstLayer() { return nullptr; }
    /// The name of the data set, empty by default.
    virtual const KEPUnicodeString& GetIdentifier() const;
};

class KEP_EXPORT KEPIPolySurfaceVertexData1DConstLayer : public KEPIPolySurfaceVertexDataLayer {
public:
    unsigned int GetDimension() const override { return 1; }
    KEPIPolySurfaceVertexData1DConstLayer* CastAsSurfaceVertexData1DConstLayer() override { return this; }
    virtual KEPStatus Get(int vertex, double& value) const = 0;
};

// Adds writing to the read-only form. GetDimension and the const cast are inherited, so a reader
// sees no difference between the two.
class KEP_EXPORT KEPIPolySurfaceVertexData1DLayer : public KEPIPolySurfaceVertexData1DConstLayer {
public:
    KEPIPolySurfaceVertexData1DLayer* CastAsSurfaceVertexData1DLayer() override { return this; }
    virtual KEPStatus Set(int vertex, double value) = 0;
};

class KEP_EXPORT KEPIPolySurfaceVertexData2DConstLayer : public KEPIPolySurfaceVertexDataLayer {
public:
    unsigned int GetDimension() const override { return 2; }
    KEPIPolySurfaceVertexData2DConstLayer* CastAsSurfaceVertexData2DConstLayer() override { return this; }
    // Both numbers are written through references, so the caller's variables should be read only
    // after the status has been checked.
    virtual KEPStatus Get(int vertex, double& u, double& v) const = 0;
};

class KEP_EXPORT KEPIPolySurfaceVertexData2DLayer : public KEPIPolySurfaceVertexData2DConstLayer {
public:
    KEPIPolySurfaceVertexData2DLayer* CastAsSurfaceVertexData2DLayer() override { return this; }
    virtual KEPStatus Set(int vertex, double u, double v) = 0;
};

class KEP_EXPORT KEPIPolySurfaceVertexData3DConstLayer : public KEPIPolySurfaceVertexDataLayer {
public:
    unsigned int GetDimension() const override { return 3; }
    KEPIPolySurfaceVertexData3DConstLayer* CastAsSurfaceVertexData3DConstLayer() override { return this; }
    virtual KEPStatus Get(int vertex, double& x, double& y, double& z) const = 0;
};

// Layers that derive from the const 3D class alone, such as the vertex normals, do not answer the
// writable cast below even when they can be written.
class KEP_EXPORT KEPIPolySurfaceVertexData3DLayer : public KEPIPolySurfaceVertexData3DConstLayer {
public:
    KEPIPolySurfaceVertexData3DLayer* CastAsSurfaceVertexData3DLayer() override { return this; }
    virtual KEPStatus Set(int vertex, double x, double y, double z) = 0;
};

/// The parameters of each vertex on the exact surface.
class KEP_EXPORT KEPIPolySurfaceVertexUVConstLayer : public KEPIPolySurfaceVertexData2DConstLayer {
public:
    static const _GUID& ClassID();
    // Gives through a plain layer pointer the same id that ClassID gives without an object, so the
    // two can be compared to recognise the layer. The writable form does not override it, so the
    // id tells the kind of data and not whether it can be changed.
    const _GUID& GetClassID() const override { return ClassID(); }
};

class KEP_EXPORT KEPIPolySurfaceVertexUVLayer : public KEPIPolySurfaceVertexUVConstLayer {
public:
    // Not inherited from the generic 2D writable layer, since this class derives from the
    // read-only UV layer. The two numbers are surface parameters, not texture coordinates.
    virtual KEPStatus Set(int vertex, double u, double v) = 0;
};

class KEP_EXPORT KEPIPolySurfaceVertexNormalConstLayer : public KEPIPolySurfaceVertexData3DConstLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    // Overrides the generic 3D reading, so code that knows only the 3D const layer can read
    // normals too. It has to be declared beside the vector form: a Get declared here hides every
    // Get of the base for calls made through this type.
    KEPStatus Get(int vertex, double& x, double& y, double& z) const override;
    // The form a concrete normal layer has to supply, as the three-number form is already
    // overridden by this class.
    virtual KEPStatus Get(int vertex, KEPMathVector& normal) const = 0;
    /// S_OK, with that normal, when all vertices share one; else S_FALSE.
    virtual KEPStatus HasUniqueNormal(KEPMathVector&) const { return S_FALSE; }
    // This is the way to a writable normal layer; the generic writable 3D cast stays null for
    // normals. Test the answer before use.
    virtual KEPIPolySurfaceVertexNormalLayer* NonConstCast() { return nullptr; }
};

class KEP_EXPORT KEPIPolySurfaceVertexNormalLayer : public KEPIPolySurfaceVertexNormalConstLayer {
public:
    // The pointer is the same object under another type and carries no reference of its own, so it
    // must not be released separately and lasts only as long as the reference the caller already
    // holds.
    KEPIPolySurfaceVertexNormalLayer* NonConstCast() override { return this; }
    virtual KEPStatus Set(int vertex, const KEPMathVector& normal) = 0;
};

/// The normals of a surface that stores them in single precision.
class KEP_EXPORT KEPIPolyVertexFloatNormalConstLayer : public KEPIPolyLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    // This class stands apart from KEPIPolySurfaceVertexDataLayer, so it has no dimension and no
    // typed casts, and its normals are read in float, not double.
    virtual KEPStatus Get(int vertex, float& x, float& y, float& z) const = 0;
    /// S_OK, with that normal, when all vertices share one; else S_FALSE.
    virtual KEPStatus HasUniqueNormal(float& x, float& y, float& z) const = 0;
};

/// Texture coordinates of each vertex, with the optional tangent frame of the texture.
class KEP_EXPORT KEPIPolySurfaceVertexTextureCoordConstLayer : public KEPIPolySurfaceVertexDataLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    // The coordinates are read with two or three numbers. GetDimension is left pure for this
    // reason: this class does not fix it, and a concrete layer must answer it.
    virtual KEPStatus GetCoords(int vertex, double& u, double& v, double& w) const = 0;
    virtual KEPStatus GetCoords(int vertex, double& u, double& v) const = 0;
    virtual KEPStatus GetTangent(int vertex, double& x, double& y, double& z) const = 0;
    virtual KEPStatus GetBinormal(int vertex, double& x, double& y, double& z) const = 0;
    // Takes no vertex: one scale serves the whole layer.
    virtual KEPStatus GetScale(double& scale) const = 0;
    // Coordinates, tangents and binormals are present or absent independently, so each kind has
    // its own test, to be asked before reading that kind.
    virtual bool HasCoords() const = 0;
    virtual bool HasTangents() const = 0;
    virtual bool HasBinormals() const = 0;
    virtual KEPIPolySurfaceVertexTextureCoordLayer* NonConstCast() { return nullptr; }
};

class KEP_EXPORT KEPIPolySurfaceVertexTextureCoordLayer : public KEPIPolySurfaceVertexTextureCoordConstLayer {
public:
    KEPIPolySurfaceVertexTextureCoordLayer* NonConstCast() override { return this; }

    // Writing is split in the same way as reading, so a layer can be given coordinates without any
    // tangent frame.
    virtual KEPStatus SetCoords(int vertex, double u, double v, double w) = 0;
    virtual KEPStatus SetCoords(int vertex, double u, double v) = 0;
    virtual KEPStatus SetTangent(int vertex, double x, double y, double z) = 0;
    virtual KEPStatus SetBinormal(int vertex, double x, double y, double z) = 0;
    virtual KEPStatus SetScale(double scale) = 0;
    /// Forgets that the layer has coordinates, tangents and binormals.
    virtual KEPStatus Empty() = 0;
    // Forwards to the two-number SetCoords through a virtual call, so a concrete layer that
    // overrides SetCoords need not override this as well.
    virtual KEPStatus Set(int vertex, double u, double v) { return SetCoords(vertex, u, v); }
    // The read-only base has no Get, so this shorter name exists only on the writable type; code
    // that holds the const layer calls GetCoords.
    virtual KEPStatus Get(int vertex, double& u, double& v) const { return GetCoords(vertex, u, v); }
};

/// Texture coordinates with vertices of their own, so that a seam can give one mesh vertex several.
class KEP_EXPORT KEPIPolyTextureVertexCoords2DLayer : public KEPIPolyLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    virtual KEPStatus GetIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const = 0;
    // Maps a mesh triangle to its three texture vertices, whose ids are separate from mesh vertex
    // ids. On a seam, mesh vertex 7 could be texture vertex 7 in one triangle and 12 in its
    // neighbour, so coordinates must be looked up through the triangle.
    virtual KEPStatus GetTriangle(int triangle, int textureVertices[3]) const = 0;
    virtual KEPStatus Get(int textureVertex, double& u, double& v) const = 0;
    virtual KEPStatus Set(int textureVertex, double u, double v) const = 0;
    virtual const KEPUnicodeString& GetIdentifier() const = 0;
    // Makes a new texture vertex and answers its id, which the caller needs for Get and Set. No
    // triangle is passed, so the call itself does not say which triangle uses it.
    virtual KEPStatus Add(double u, double v, int& textureVertex) = 0;
};

/// The tangent with which a curved bar leaves its start vertex. A bar that has none gives S_FALSE.
class KEP_EXPORT KEPIPolySurfaceOrientedBarTangentConstLayer : public KEPIPolyLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    // Declared anew here, since this class does not derive from the vertex data layer; a tangent
    // is always three numbers.
    virtual unsigned int GetDimension() const { return 3; }
    // The order of the ends matters: (2, 5) asks for the tangent at vertex 2 and (5, 2) for the
    // one at vertex 5. Compare the status with S_OK, because S_FALSE is not a failure code and yet
    // means that there is no tangent to use.
    virtual KEPStatus Get(int start, int end, KEPMathVector& tangent) const = 0;
    virtual KEPIPolySurfaceOrientedBarTangentLayer* NonConstCast() { return nullptr; }
};

class KEP_EXPORT KEPIPolySurfaceOrientedBarTangentLayer : public KEPIPolySurfaceOrientedBarTangentConstLayer {
public:
    KEPIPolySurfaceOrientedBarTangentLayer* NonConstCast() override { return this; }
    virtual KEPStatus Set(int start, int end, const KEPMathVector& tangent) = 0;
    // Takes the same ordered pair as Get and Set, so the opposite direction of the bar is named by
    // a separate call.
    virtual KEPStatus Remove(int start, int end) = 0;
};

/// The body cell that each vertex of a face's surface lies on and, on an edge, its vertex along the edge's line.
class KEP_EXPORT KEPIPolySurfaceVertexCellConstLayer : public KEPPolyRefCounted {
public:
    // The index has its meaning together with the cell: for a vertex on an edge, the cell is that
    // edge and the index is the position along its line, so a mesh vertex id must not be used in
    // its place.
    virtual KEPStatus Get(int vertex, KEPPolyCell*& cell, int& index) const = 0;
    virtual KEPIPolySurfaceVertexCellLayer* NonConstCast() { return nullptr; }
};

class KEP_EXPORT KEPIPolySurfaceVertexCellLayer : public KEPIPolySurfaceVertexCellConstLayer {
public:
    KEPIPolySurfaceVertexCellLayer* NonConstCast() override { return this; }
    // Cell and index are set together, so that the pair read back by Get always belongs to one
    // call.
    virtual KEPStatus Set(int vertex, KEPPolyCell* cell, int index) = 0;
};

/// The layers of an animated body, for each frame from 1.
class KEP_EXPORT KEPIPolyBodyFrameLayers : public KEPPolyRefCounted {
public:
    // Frames count from 1, so a loop runs up to and including this number: with 3 frames, the
    // valid values are 1, 2 and 3, and 0 is not a frame.
    virtual unsigned int GetNbFrames() const = 0;
    // Positions are asked for by cell, whereas normals and texture coordinates are asked for by
    // face, because those two describe a face's surface.
    virtual KEPStatus GetVertexPositionLayer(KEPPolyCell* cell, unsigned int frame,
                                             KEPIPolyVertexPositionConstLayer*& layer) const = 0;
    virtual KEPStatus GetVertexNormalLayer(KEPPolyFace* face, unsigned int frame,
                                           KEPIPolySurfaceVertexNormalConstLayer*& layer) const = 0;
    virtual KEPStatus GetVertexTextureCoordLayer(KEPPolyFace* face, unsigned int frame,
                                                 KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const = 0;
    // Reaches the layers of a face at one frame without naming their kind; the class id or the
    // casts then tell them apart.
    virtual KEPStatus GetLayerIterator(KEPPolyFace* face, unsigned int frame,
                                       KEPIPolyLayerIterator*& iterator) const = 0;
};
