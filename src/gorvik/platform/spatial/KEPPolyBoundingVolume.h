#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/math/KEPMathOBB.h"

#include <memory>

class KEPPolyBVConstVisitor;

/// A simple shape that holds an object, so that tests against the object can often be skipped.
class KEP_EXPORT KEPPolyBoundingVolume {
public:
    enum TypeID : int { eAABB = 0, eSphere = 1, eOBB = 2, ePlane = 3, eCylinder = 4 };

    virtual ~KEPPolyBoundingVolume() = default;

    virtual TypeID GetTypeID() const = 0;
    virtual KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const = 0;
    virtual bool IsEmpty() const = 0;
    virtual std::unique_ptr<KEPPolyBoundingVolume> Clone() const = 0;
    /// An axis-aligned box around the volume. An unbounded volume reaches to KEPMathInfinite.
    virtual KEPMathBox GetMathBox() const = 0;
    /// Grows the volume by the distance on every side. An empty volume stays empty.
    virtual void Inflate(double distance) = 0;

protected:
    KEPPolyBoundingVolume() = default;
    KEPPolyBoundingVolume(const KEPPolyBoundingVolume&) = default;
    KEPPolyBoundingVolume& operator=(const KEPPolyBoundingVolume&) = default;
};

/// An axis-aligned box in single precision, rounded outward.
class KEP_EXPORT KEPPolyAABB : public KEPPolyBoundingVolume {
public:
    KEPPolyAABB() = default;
    explicit KEPPolyAABB(const KEPMathBox& box) { SetMathBox(box); }

    TypeID GetTypeID() const override { return eAABB; }
    KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const override;
    bool IsEmpty() const override { return _low.x > _high.x; }
    std::unique_ptr<KEPPolyBoundingVolume> Clone() const override;
    KEPMathBox GetMathBox() const override { return IsEmpty() ? KEPMathBox() : KEPMathBox(_low, _high); }
    void Inflate(double distance) override;

    void SetMathBox(const KEPMathBox& box);

private:
    KEPMathPointf _low = {1, 1, 1};
    KEPMathPointf _high = {-1, -1, -1};
};

/// A ball, by its center and radius.
class KEP_EXPORT KEPPolyBoundingSphere final : public KEPPolyBoundingVolume {
public:
    KEPPolyBoundingSphere() = default;
    KEPPolyBoundingSphere(const KEPMathPoint& center, double radius) : _center(center), _radius(radius) {}

    TypeID GetTypeID() const override { return eSphere; }
    KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const override;
    bool IsEmpty() const override { return _radius < 0; }
    std::unique_ptr<KEPPolyBoundingVolume> Clone() const override;
    KEPMathBox GetMathBox() const override;
    void Inflate(double distance) override;

    const KEPMathPoint& GetCenter() const { return _center; }
    double GetRadius() const { return _radius; }

private:
    KEPMathPoint _center;
    double _radius = -1;
};

/// A box along axes of its own, which fits an object more closely than an axis-aligned one.
class KEP_EXPORT KEPPolyOBB final : public KEPPolyBoundingVolume, public KEPMathOBB {
public:
    KEPPolyOBB() = default;
    KEPPolyOBB(const KEPMathOBB& box) : KEPMathOBB(box) {}

    TypeID GetTypeID() const override { return eOBB; }
    KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const override;
    bool IsEmpty() const override { return KEPMathOBB::IsEmpty(); }
    std::unique_ptr<KEPPolyBoundingVolume> Clone() const override;
    KEPMathBox GetMathBox() const override { return GetLocalBox().Transformed(GetFrame()); }
    void Inflate(double distance) override { KEPMathOBB::Inflate(distance); }

    /// The box in its own frame and the map from that frame to space; E_FAIL for an empty box.
    KEPStatus ConvertToBoxAndTransformation(KEPMathBox& box, KEPMathTransformation& frame) const;
};

/// An unbounded slab: the points within a distance of a plane.
class KEP_EXPORT KEPPolyBoundingPlane final : public KEPPolyBoundingVolume {
public:
    KEPPolyBoundingPlane() = default;
    KEPPolyBoundingPlane(const KEPMathVector& normal, const KEPMathPoint& point, double distance)
        : _normal(normal), _point(point), _distance(distance)
    {}

    TypeID GetTypeID() const override { return ePlane; }
    KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const override;
    bool IsEmpty() const override { return _normal == KEPMathVector(); }
    std::unique_ptr<KEPPolyBoundingVolume> Clone() const override;
    KEPMathBox GetMathBox() const override;
    void Inflate(double distance) override { _distance += distance; }

    const KEPMathVector& GetNormal() const { return _normal; }
    const KEPMathPoint& GetPoint() const { return _point; }
    double GetDistance() const { return _distance; }
    /// Whether the volume also holds everything behind the plane.
    bool IsHalfSpace() const { return _isHalfSpace; }
    void SetHalfSpace(bool isHalfSpace) { _isHalfSpace = isHalfSpace; }

private:
    KEPMathVector _normal;
    KEPMathPoint _point;
    double _distance = 0;
    bool _isHalfSpace = false;
};

/// A cylinder around center + t * axis, for t within the half-length. A negative half-length means no ends.
class KEP_EXPORT KEPPolyBoundingCylinder final : public KEPPolyBoundingVolume {
public:
    KEPPolyBoundingCylinder() = default;
    KEPPolyBoundingCylinder(const KEPMathPoint& center, const KEPMathVector& axis, double radius, double halfLength)
        : _center(center), _axis(axis), _radius(radius), _halfLength(halfLength)
    {}

    TypeID GetTypeID() const override { return eCylinder; }
    KEPStatus Accept(KEPPolyBVConstVisitor& visitor) const override;
    bool IsEmpty() const override { return _radius < 0; }
    std::unique_ptr<KEPPolyBoundingVolume> Clone() const override;
    KEPMathBox GetMathBox() const override;
    void Inflate(double distance) override;

    void Set(const KEPMathPoint& center, const KEPMathVector& axis, double radius, double halfLength)
    {
        *this = {center, axis, radius, halfLength};
    }
    const KEPMathPoint& GetCenter() const { return _center; }
    const KEPMathVector& GetAxis() const { return _axis; }
    double GetRadius() const { return _radius; }
    double GetHalfLength() const { return _halfLength; }

private:
    KEPMathPoint _center;
    KEPMathVector _axis = {0, 0, 1};
    double _radius = -1;
    double _halfLength = -1;
};

/// Answers a question about a volume according to its kind; a kind that is not overridden gives S_FALSE.
class KEP_EXPORT KEPPolyBVConstVisitor {
public:
    virtual ~KEPPolyBVConstVisitor() = default;

    /// Runs the VisitConcrete of the volume's kind.
    KEPStatus Visit(const KEPPolyBoundingVolume& volume) { return volume.Accept(*this); }

    virtual KEPStatus VisitConcrete(const KEPPolyBoundingCylinder& cylinder) = 0;
    virtual KEPStatus VisitConcrete(const KEPPolyBoundingPlane& plane) = 0;
    virtual KEPStatus VisitConcrete(const KEPPolyOBB& box) = 0;
    virtual KEPStatus VisitConcrete(const KEPPolyAABB& box) = 0;
    virtual KEPStatus VisitConcrete(const KEPPolyBoundingSphere& sphere) = 0;
};

struct KEPPolyBVOperations {
    static void Inflate(KEPPolyBoundingVolume& volume, double distance) { volume.Inflate(distance); }
};
