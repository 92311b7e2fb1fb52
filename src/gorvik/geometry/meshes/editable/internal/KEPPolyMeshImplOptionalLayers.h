#pragma once

#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplVertexLayers.h"

// The layers that an editable mesh makes on demand. They know nothing of the mesh and take any vertex id.

class KEPPolyMeshImplTextureCoordLayer final : public KEPIPolySurfaceVertexTextureCoordLayer {
public:
    explicit KEPPolyMeshImplTextureCoordLayer(KEPUnicodeString name) : _name(std::move(name)) {}

    unsigned int GetDimension() const override { return 3; }
    const KEPUnicodeString& GetIdentifier() const override { return _name; }

    KEPStatus GetCoords(int vertex, double& u, double& v, double& w) const override
    {
        return Load(vertex, eCoords, u, v, w);
    }
    KEPStatus GetCoords(int vertex, double& u, double& v) const override
    {
        double w = 0;
        return Load(vertex, eCoords, u, v, w);
    }
    KEPStatus GetTangent(int vertex, double& x, double& y, double& z) const override
    {
        return Load(vertex, eTangent, x, y, z);
    }
    KEPStatus GetBinormal(int vertex, double& x, double& y, double& z) const override
    {
        return Load(vertex, eBinormal, x, y, z);
    }
    KEPStatus GetScale(double& scale) const override
    {
        scale = _scale;
        return S_OK;
    }
    bool HasCoords() const override { return _has[eCoords]; }
    bool HasTangents() const override { return _has[eTangent]; }
    bool HasBinormals() const override { return _has[eBinormal]; }

    KEPStatus SetCoords(int vertex, double u, double v, double w) override { return Store(vertex, eCoords, {u, v, w}); }
    KEPStatus SetCoords(int vertex, double u, double v) override { return Store(vertex, eCoords, {u, v, 0}); }
    KEPStatus SetTangent(int vertex, double x, double y, double z) override
    {
        return Store(vertex, eTangent, {x, y, z});
    }
    KEPStatus SetBinormal(int vertex, double x, double y, double z) override
    {
        return Store(vertex, eBinormal, {x, y, z});
    }
    KEPStatus SetScale(double scale) override
    {
        _scale = scale;
        return S_OK;
    }
    /// The records stay. S_FALSE when there is none.
    KEPStatus Empty() override
    {
        _has = {};
        return _records.Size() == 0 ? S_FALSE : S_OK;
    }

    void ResetEntry(int vertex)
    {
        if (_records.HasId(vertex))
            _records[vertex - 1] = {};
    }
    void Renumber(const std::vector<int>& newIds) { KEPPolyRenumberEntries(_records, newIds); }

private:
    enum Field { eCoords, eTangent, eBinormal, eNbFields };

    KEPStatus Load(int vertex, Field field, double& x, double& y, double& z) const
    {
        if (!_records.HasId(vertex))
            return E_FAIL;
        const KEPMathVector& value = _records[vertex - 1][field];
        x = value.x;
        y = value.y;
        z = value.z;
        return S_OK;
    }

    KEPStatus Store(int vertex, Field field, const KEPMathVector& value)
    {
        if (vertex < 1)
            return E_FAIL;
        if (vertex > _records.Size())
            _records.Resize(vertex);
        _records[vertex - 1][field] = value;
        _has[field] = true;
        return S_OK;
    }

    KEPPolyPagedArray<std::array<KEPMathVector, eNbFields>> _records;
    std::array<bool, eNbFields> _has{};
    double _scale = 0;
    KEPUnicodeString _name;
};

class KEPPolyMeshImplOrientedBarTangentLayer final : public KEPIPolySurfaceOrientedBarTangentLayer {
public:
    KEPStatus Get(int start, int end, KEPMathVector& tangent) const override
    {
        const KEPMathVector* found = _tangents.Find({start, end});
        if (found)
            tangent = *found;
        return found ? S_OK : S_FALSE;
    }

    KEPStatus Set(int start, int end, const KEPMathVector& tangent) override
    {
        _tangents.FindOrInsert({start, end}, tangent).first = KEPMathVector(tangent);
        return S_OK;
    }

    KEPStatus Remove(int start, int end) override { return _tangents.Remove({start, end}); }

    /// Drops the bars that have lost an end.
    void Renumber(const std::vector<int>& newIds)
    {
        const auto newId = [&](int id) { return static_cast<std::size_t>(id) < newIds.size() ? newIds[id] : 0; };
        for (const auto& [bar, tangent] : std::exchange(_tangents, {})) {
            if (newId(bar.first) != 0 && newId(bar.second) != 0)
                _tangents.Insert({newId(bar.first), newId(bar.second)}, tangent);
        }
    }

private:
    KEPHashMap<std::pair<int, int>, KEPMathVector> _tangents;
};

class KEPPolyMeshImplVertexCellLayer final : public KEPIPolySurfaceVertexCellLayer {
public:
    KEPStatus Get(int vertex, KEPPolyCell*& cell, int& index) const override
    {
        const Place* place = _places.Find(vertex);
        cell = place ? place->first : nullptr;
        index = place ? place->second : 0;
        return place ? S_OK : S_FALSE;
    }

    /// S_FALSE when the vertex already had that very place.
    KEPStatus Set(int vertex, KEPPolyCell* cell, int index) override
    {
        const Place place(cell, index);
        const auto [stored, isNew] = _places.FindOrInsert(vertex, place);
        return isNew || std::exchange(stored, place) != place ? S_OK : S_FALSE;
    }

private:
    using Place = std::pair<KEPPolyCell*, int>;

    KEPHashMap<int, Place> _places;
};
