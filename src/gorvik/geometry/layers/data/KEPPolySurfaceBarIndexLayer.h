#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"

/// Numbers the bars of a surface from 1. The order of a bar's two vertices does not matter, and the index of a removed
/// bar is the next one given.
class KEP_EXPORT KEPPolySurfaceBarIndexLayer {
public:
    explicit KEPPolySurfaceBarIndexLayer(unsigned int expectedSize = 0);
    KEPPolySurfaceBarIndexLayer(const KEPPolySurfaceBarIndexLayer&) = delete;
    KEPPolySurfaceBarIndexLayer& operator=(const KEPPolySurfaceBarIndexLayer&) = delete;

    /// The number of bars.
    int Size() const { return _indices.Size(); }

    /// S_FALSE, with index 0, when the bar is already there.
    KEPStatus Add(int a, int b, unsigned int& index);
    KEPStatus FindOrAddBar(int a, int b, unsigned int& index);
    /// 0 when the bar is absent.
    unsigned int GetIndex(int a, int b) const { return _indices.GetOr(MakeBar(a, b)); }
    /// The smaller vertex first. Nothing is written for an index that is not in use.
    void GetBar(unsigned int index, int& a, int& b) const;
    /// Both give S_FALSE when there is no such bar.
    KEPStatus Remove(int a, int b) { return Remove(GetIndex(a, b)); }
    KEPStatus Remove(unsigned int index);

    /// The number of indices there is room for. It grows by the increment, and by at least 1.
    unsigned int AllocatedSize() const { return static_cast<unsigned int>(_bars.size()); }
    void SetIncrement(unsigned int increment) { _increment = increment; }

private:
    using Bar = std::pair<int, int>;
    static constexpr unsigned int DefaultIncrement = 16;

    static Bar MakeBar(int a, int b) { return a < b ? Bar(a, b) : Bar(b, a); }
    const Bar* FindBar(unsigned int index) const;
    KEPStatus TakeIndex(unsigned int& index);

    KEPHashMap<Bar, unsigned int> _indices;
    std::vector<Bar> _bars;
    std::vector<unsigned int> _freeIndices;
    unsigned int _increment = DefaultIncrement;
};
