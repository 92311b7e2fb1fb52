/*
 * Declares class names without their definitions, so that headers such as the tools and the
 * surface observer can use them in pointers and references without including one another. This
 * avoids include cycles and keeps a change in one class from recompiling all the headers that
 * merely name it.
 */
#pragma once

// The classes that the interfaces name.

class KEPIPolyBodyStreamer;
// A source file that calls a method, derives from one of these classes or creates an object still
// needs the full header. Deleting through a pointer to an incomplete type is dangerous too, as its
// destructor may not run.
class KEPIPolyCurve;
class KEPIPolyCurveConstTools;
class KEPIPolyCurveObserver;
class KEPIPolyCurvePoint;
class KEPIPolyCurveTools;
class KEPIPolyCurveVertex;
class KEPIPolyMesh;
class KEPIPolyMeshCurve;
class KEPIPolyMeshPoint;
class KEPIPolyPoint;
class KEPIPolyPointConstTools;
class KEPIPolyPointObserver;
class KEPIPolyPointTools;
class KEPIPolyPrimitiveSupport;
class KEPIPolySupport;
class KEPIPolySurface;
class KEPIPolySurfaceConstTools;
class KEPIPolySurfaceDisabler;
class KEPIPolySurfaceObserver;
class KEPIPolySurfaceSupport;
class KEPIPolySurfaceTools;
class KEPIPolySurfaceVertex;
class KEPIPolySurfaceVertexLine;
class KEPIPolyTriQuadMesh;

class KEPPolyCurveConstVisitor;
class KEPPolyCurveVisitor;
class KEPPolyPointConstVisitor;
class KEPPolyPointVisitor;
class KEPPolySurfaceConstVisitor;
class KEPPolySurfaceVisitor;

// Declared as a struct, unlike its neighbours; the keyword should match the definition, since some
// compilers warn on a mismatch or build it into linker names.
struct KEPMathPoint;
class KEPMathStream;
class KEPMathTransformation;
class KEPPolyAABB;
class KEPPolyBoundingSphere;
class KEPPolyMathCurve;
class KEPPolyMathSurface;
class KEPPolyOBB;
class KEPTolerance;

class KEPPolyCompactMesh;
class KEPPolyCompactMeshConst;
class KEPPolyEditableMesh;
class KEPPolyMeshImpl;
class KEPPolyProxyMesh;
class KEPPolySubMesh;

class KEPPolyCompactSurfaceVertexLine;
class KEPPolyCompactSurfaceVertexLineConst;
class KEPPolyEditableCurve;
class KEPPolyEditableSurfaceVertexLine;
class KEPPolyLine;
class KEPPolyLineConst;
class KEPPolyMeshCurve;
class KEPPolyMeshCurveConst;
class KEPPolySurfaceVertexLine;

class KEPPolyCurvePoint;
class KEPPolyCurveVertex;
class KEPPolyMeshPoint;
class KEPPolyPoint;
class KEPPolySurfaceVertex;

class KEPPolyBoxSupport;
class KEPPolyConicCapsuleSupport;
class KEPPolyCubicBSplineSurfaceSupport;
class KEPPolyCylinderSupport;
class KEPPolyMathCurveSupport;
class KEPPolyMathSurfaceSupport;
class KEPPolySphereSupport;

class KEPPolyBody;
class KEPPolyBodyBaseAttributes;
class KEPPolyBodyDiagnosis;
class KEPPolyBodyGeoDiagnosis;
class KEPPolyBodyNativeAttributes;
// No inheritance is visible from these lines, so converting a pointer from one class to another
// needs their definitions.
class KEPPolyCell;
class KEPPolyFace;

// Supports of the platform's other libraries, which this one only passes along.
class KEPPolyBoundingGPSupport;
class KEPPolyGPSupport;
class KEPPolyVizFaceSupport;
class KEPPolyVizSupport;
class KEPPolyZOLCurveSupport;
class KEPPolyZOLEdgeSupport;
class KEPPolyZOLFaceSupport;
class KEPPolyZOLMathCurveSupport;
