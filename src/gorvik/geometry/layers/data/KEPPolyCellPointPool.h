#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"
#include "gorvik/geometry/layers/data/KEPPolyCellPoint.h"
#include "gorvik/platform/base/KEPExport.h"

/// Hands out cell points that keep their address as long as the pool lives.
class KEP_EXPORT KEPPolyCellPointPool {
public:
    /// Walks the defined points among the records that the pool had when the iterator was made.
    class KEP_EXPORT Iterator {
    public:
        explicit Iterator(KEPPolyCellPointPool& pool) : _pool(&pool), _count(pool._records.Size()) {}

        void Begin() { MoveTo(0); }
        bool End() const { return _slot >= _count; }
        void operator++() { MoveTo(_slot + 1); }
        KEPPolyCellPoint* operator*() const { return End() ? nullptr : &_pool->_records[_slot]; }

    private:
        void MoveTo(int slot);

        KEPPolyCellPointPool* _pool;
        int _count;
        int _slot = 0;
    };

    explicit KEPPolyCellPointPool(unsigned int /*expectedSize*/ = 0) {}
    KEPPolyCellPointPool(const KEPPolyCellPointPool&) = delete;
    KEPPolyCellPointPool& operator=(const KEPPolyCellPointPool&) = delete;

    /// A cleared point: the one deleted last, if any. Null when the pool cannot grow.
    KEPPolyCellPoint* New();
    void Delete(KEPPolyCellPoint* point);

    /// Whether the point has a weight.
    static bool IsDefined(const KEPPolyCellPoint* point);

private:
    KEPPolyPagedArray<KEPPolyCellPoint> _records;
    std::vector<KEPPolyCellPoint*> _free;
};
