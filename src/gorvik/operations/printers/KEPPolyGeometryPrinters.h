/*
 * Offers a stateless printer for each kind of geometry. The caller chooses the output, unlike with
 * the body printer, so a dump can go into a file or among other text.
 */
#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEPPolyBars;
class KEPZOLOutput;

// Text dumps of geometry: a heading, then a line for each element.

class KEP_EXPORT KEPPolyBarsPrinter {
public:
    static void Print(const KEPPolyBars& bars, KEPZOLOutput& output);
};

class KEP_EXPORT KEPPolyCurvePrinter {
public:
    static void Print(const KEPIPolyCurve& curve, KEPZOLOutput& output);
};

class KEP_EXPORT KEPPolyMeshPrinter {
public:
    static void Print(const KEPIPolyMesh& mesh, KEPZOLOutput& output);
};

class KEP_EXPORT KEPPolyPointPrinter {
public:
    static void Print(const KEPIPolyPoint& point, KEPZOLOutput& output);
};
