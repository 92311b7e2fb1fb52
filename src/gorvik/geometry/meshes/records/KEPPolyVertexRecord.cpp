#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

#include <algorithm>

void KEPPolyVertexRecord::Grow()
{
    const unsigned int capacity = _capacity + _capacity / 2 + 1;
    int* const array = new int[capacity];
    std::ranges::copy(Facets(), array);
    ReleaseArray();
    _storage.array = array;
    _capacity = capacity;
}
