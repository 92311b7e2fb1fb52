/*
 * Packs the answers of checks into bit fields of one word and reads them back through two tables.
 * The two watertightness answers share one field of eight states, so their setters work out both
 * answers together and keep them consistent.
 */
#include "gorvik/body/attributes/KEPPolyBodyFlags.h"

#include <algorithm>
#include <utility>

namespace {

using enum KEPPolyBodyFlags::Flag;
using Flag = KEPPolyBodyFlags::Flag;

// The position is the stored two-bit code, so reordering the entries would change the meaning of
// stored words.
constexpr Flag FlagOfCode[] = {eUnknown, eTrue, eFalse, eError};

/// The topological and the geometric answer of each state.
constexpr std::pair<Flag, Flag> WatertightnessOfState[] = {
    {eUnknown, eUnknown}, {eFalse, eUnknown}, {eUnknown, eTrue}, {eError, eError},
    {eError, eError},     {eFalse, eFalse},   {eFalse, eTrue},   {eTrue, eTrue},
};

/// The first index of the value in the table; 0, which means unknown in both tables, when it is not there.
template <class Value, std::size_t Size>
std::uint32_t Encode(const Value (&table)[Size], const Value& value)
{
    // A missing value makes std::find return the end, and Size % Size is 0. The pair {eTrue,
    // eUnknown} is not in its table, so it gives 8 % 8 = 0.
    return static_cast<std::uint32_t>(std::find(table, table + Size, value) - table) % Size;
}

} // namespace

Flag KEPPolyBodyFlags::GetTopologyWatertightness() const
{
    return WatertightnessOfState[Get(Watertightness)].first;
}

void KEPPolyBodyFlags::SetTopologyWatertightness(Flag flag)
{
    // Read before the write, which replaces both answers. For unknown, only a geometric true
    // survives, as state 2; an eError matches no branch and leaves the word as it was.
    const Flag geometry = GetGeometryWatertightness();
    if (flag == eTrue)
        SetWatertightness(eTrue, eTrue);
    else if (flag == eFalse)
        SetWatertightness(eFalse, geometry == eError ? eUnknown : geometry);
    else if (flag == eUnknown)
        SetWatertightness(eUnknown, geometry == eTrue ? eTrue : eUnknown);
}

Flag KEPPolyBodyFlags::GetGeometryWatertightness() const
{
    return WatertightnessOfState[Get(Watertightness)].second;
}

void KEPPolyBodyFlags::SetGeometryWatertightness(Flag flag)
{
    // With eTrue, a topological false is kept, which gives state 6. With eUnknown, a topological
    // true is dropped, since it cannot stand without the geometric one.
    const Flag topology = GetTopologyWatertightness();
    if (flag == eFalse)
        SetWatertightness(eFalse, eFalse);
    else if (flag == eTrue)
        SetWatertightness(topology == eError ? eUnknown : topology, eTrue);
    else if (flag == eUnknown)
        SetWatertightness(topology == eFalse ? eFalse : eUnknown, eUnknown);
}

Flag KEPPolyBodyFlags::GetDomainDimension(unsigned int dimension) const
{
    if (Get(Dimensions) == 0)
        return eUnknown;
    // Without this test, dimension 4 would read bit 12, which belongs to the self-intersections.
    if (dimension > eSolid)
        return eError;
    return Get({Dimensions.firstBit + dimension, 1}) != 0 ? eTrue : eFalse;
}

void KEPPolyBodyFlags::SetDomainDimension(unsigned int dimension, Flag flag)
{
    if (dimension <= eSolid)
        Set({Dimensions.firstBit + dimension, 1}, flag == eTrue);
}

Flag KEPPolyBodyFlags::GetFlag(Field field) const
{
    return FlagOfCode[Get(field)];
}

void KEPPolyBodyFlags::SetFlag(Field field, Flag flag)
{
    Set(field, Encode(FlagOfCode, flag));
}

void KEPPolyBodyFlags::SetWatertightness(Flag topology, Flag geometry)
{
    Set(Watertightness, Encode(WatertightnessOfState, {topology, geometry}));
}
