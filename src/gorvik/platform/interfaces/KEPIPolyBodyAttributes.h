#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPGuid.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

/// What a body knows about itself beyond its cells. The body owns and deletes its attributes.
/// The questions that answer a status give S_OK for yes and S_FALSE for no.
class KEP_EXPORT KEPIPolyBodyAttributes {
public:
    /// 0 when the ids are equal.
    static int CompareClassID(const _GUID& left, const _GUID& right) { return left == right ? 0 : 1; }

    virtual ~KEPIPolyBodyAttributes() = default;

    virtual KEPStatus GetID(unsigned int& id) const = 0;
    /// The largest distance between the facets and the exact shape.
    virtual KEPStatus GetSag(double& sag) const = 0;
    virtual KEPStatus GetTolerance(const KEPTolerance*& tolerance) const = 0;
    virtual KEPStatus GetSupport(KEPIPolyPrimitiveSupport*& support) const = 0;
    /// The diagnoses stay the attributes' own.
    virtual KEPStatus GetDiagnosis(KEPPolyBodyDiagnosis*& diagnosis) = 0;
    virtual KEPStatus GetGeoDiagnosis(KEPPolyBodyGeoDiagnosis*& diagnosis) = 0;
    /// 1 for yes, 0 for no, -1 when unknown and -2 for a dimension above 3.
    virtual int DoesBodyContainDomainsOfDimension(unsigned int dimension) const = 0;
    virtual KEPStatus IsValid() const = 0;
    virtual KEPStatus IsTopologicallyWatertight() const = 0;
    virtual KEPStatus IsGeometricallyWatertight() const = 0;
    virtual KEPStatus HasFaceEdges() const = 0;
    /// A new writer for the body, which the caller deletes.
    virtual KEPStatus GetStreamer(KEPIPolyBodyStreamer*& streamer) const = 0;
    virtual bool IsStreamable(const KEPMathStream& stream) const = 0;
    virtual unsigned int SizeOf() const = 0;
    virtual KEPStatus SetSupport(KEPIPolyPrimitiveSupport* support) = 0;
    virtual const _GUID& GetClassID() const = 0;
    virtual const KEPPolyBodyBaseAttributes* CastAsBaseAttributes() const { return nullptr; }
    virtual KEPPolyBodyBaseAttributes* CastAsBaseAttributes() { return nullptr; }
    virtual const KEPPolyBodyNativeAttributes* CastAsNativeAttributes() const { return nullptr; }
    virtual KEPPolyBodyNativeAttributes* CastAsNativeAttributes() { return nullptr; }
};
