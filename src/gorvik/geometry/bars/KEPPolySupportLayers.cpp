/*
 * Stores support ids by element number and prints them. The bar layer first asks its set whether
 * the bar is defined at the time of the call, while the facet layer checks the number alone.
 */
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"

#include "gorvik/geometry/bars/KEPPolyBarsIterators.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

KEPStatus KEPPolySupportLayer::Get(int element, int& value) const
{
    if (!_values.HasId(element))
        return E_FAIL;
    value = _values[element - 1];
    return S_OK;
}

KEPStatus KEPPolySupportLayer::Set(int element, int value)
{
    if (element < 1)
        return E_FAIL;
    // Setting element 5 of an empty layer also creates 1 to 4, which then read as 0.
    if (element > _values.Size())
        _values.Resize(element);
    _values[element - 1] = value;
    return S_OK;
}

void KEPPolySupportLayer::PrintLine(KEPZOLOutput& output, const char* kind, int element) const
{
    output << "  " << kind << ' ' << element << ": ";
    // An element beyond the largest one set takes the failure branch.
    if (int value = 0; Get(element, value) == S_OK)
        output << value << '\n';
    else
        output << "*** FAILED TO RETRIEVE KEY ***\n";
}

KEPStatus KEPPolyBarsBarSupportLayer::Get(int bar, int& value) const
{
    // A value outlives its bar: when the id is handed out again, the new bar reads it until Set
    // replaces it.
    return _bars.IsBarDefined(bar) ? KEPPolySupportLayer::Get(bar, value) : E_FAIL;
}

KEPStatus KEPPolyBarsBarSupportLayer::Set(int bar, int value)
{
    return _bars.IsBarDefined(bar) ? KEPPolySupportLayer::Set(bar, value) : E_FAIL;
}

void KEPPolyBarsBarSupportLayer::Print(KEPZOLOutput& output) const
{
    output << "KEPPolyBarsBarSupportLayer " << this << '\n';
    for (const int bar : KEPEach(KEPPolyBarsBarIterator(_bars)))
        PrintLine(output, "Bar", bar);
}

void KEPPolySurfaceFacetSupportLayer::Print(KEPZOLOutput& output) const
{
    output << "KEPPolySurfaceFacetSupportLayer " << this << '\n';
    for (const int facet : KEPEach(KEPPolyFacetsOf(_surface)))
        PrintLine(output, "Facet", facet);
}
