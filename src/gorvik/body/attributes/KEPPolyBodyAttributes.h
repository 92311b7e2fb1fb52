/*
 * Defines three levels of attributes for a body: a base that caches check results, a default level
 * that adds stored values and streaming, and a native level that only KEPPolyBody can create. The
 * base answers the questions it has no data for with a neutral result, and the default level
 * overrides some of those answers. Flags, diagnoses and certificate live in the base, where
 * KEPPolyBodyGeoServicesHelper reads and resets them as a friend.
 */
#pragma once

#include "gorvik/body/attributes/KEPPolyBodyCertificate.h"
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/attributes/KEPPolyBodyFlags.h"
#include "gorvik/platform/interfaces/KEPIPolyBodyAttributes.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"

/// Holds a body's diagnoses and remembers the answers of its checks until KEPPolyBodyGeoServicesHelper::UnsetFlags.
/// The checks are const yet write that cache: two threads must not ask the same body at once.
class KEP_EXPORT KEPPolyBodyBaseAttributes : public KEPIPolyBodyAttributes {
public:
    // Keeps a plain pointer, so the body must still exist whenever a check runs.
    explicit KEPPolyBodyBaseAttributes(const KEPPolyBody& body) : _body(&body) {}
    /// The copy has diagnoses of its own and shares the certificate.
    KEPPolyBodyBaseAttributes(const KEPPolyBodyBaseAttributes&) = default;
    KEPPolyBodyBaseAttributes& operator=(const KEPPolyBodyBaseAttributes&) = delete;

    static KEPPolyBodyBaseAttributes* Cast(KEPIPolyBodyAttributes* attributes)
    {
        // Asks the object itself through a virtual call, so this works for every subclass of the
        // base; null gives null.
        return attributes ? attributes->CastAsBaseAttributes() : nullptr;
    }
    static const KEPPolyBodyBaseAttributes* Cast(const KEPIPolyBodyAttributes* attributes)
    {
        return attributes ? attributes->CastAsBaseAttributes() : nullptr;
    }

    KEPStatus GetID(unsigned int& id) const override;
    KEPStatus GetSag(double& sag) const override;
    KEPStatus GetTolerance(const KEPTolerance*& tolerance) const override { return KEPHandOutNothing(tolerance); }
    KEPStatus GetSupport(KEPIPolyPrimitiveSupport*& support) const override { return KEPHandOutNothing(support); }
    KEPStatus GetDiagnosis(KEPPolyBodyDiagnosis*& diagnosis) override;
    KEPStatus GetGeoDiagnosis(KEPPolyBodyGeoDiagnosis*& diagnosis) override;
    int DoesBodyContainDomainsOfDimension(unsigned int dimension) const override
    {
        // Hands out the Flag as an int: 1 for yes, 0 for no, -1 for unknown and -2 for a dimension
        // above 3 once some dimension is present. Compare with 1, since -1 also counts as true in
        // a condition.
        return _flags.GetDomainDimension(dimension);
    }
    /// A check that fails gives its failure once, and E_FAIL from then on.
    KEPStatus IsValid() const override;
    /// A test that fails is run again the next time.
    KEPStatus IsTopologicallyWatertight() const override;
    KEPStatus IsGeometricallyWatertight() const override;
    KEPStatus HasFaceEdges() const override { return E_NOTIMPL; }
    KEPStatus GetStreamer(KEPIPolyBodyStreamer*& streamer) const override { return KEPHandOutNothing(streamer); }
    bool IsStreamable(const KEPMathStream&) const override { return false; }
    unsigned int SizeOf() const override { return NominalSize; }
    KEPStatus SetSupport(KEPIPolyPrimitiveSupport*) override { return S_FALSE; }
    const KEPPolyBodyBaseAttributes* CastAsBaseAttributes() const override { return this; }
    KEPPolyBodyBaseAttributes* CastAsBaseAttributes() override { return this; }

protected:
    // Mutable because the const checks store their answers here.
    mutable KEPPolyBodyFlags _flags;

private:
    friend class KEPPolyBodyGeoServicesHelper;

    // A fixed figure that SizeOf returns; it does not grow with the logged errors.
    static constexpr unsigned int NominalSize = 72;

    // Gives write access even through const attributes, which the helper uses to update the
    // certificate.
    KEPPolyBodyCertificate& GetCertificate() const { return *_certificate; }

    const KEPPolyBody* _body;
    KEPPolyBodyDiagnosis _diagnosis;
    KEPPolyBodyGeoDiagnosis _geoDiagnosis;
    // Created with the attributes, so GetCertificate can dereference it without a test. As copies
    // share it, a change made through one shows in the others.
    KEPRef<KEPPolyBodyCertificate> _certificate = KEPMake<KEPPolyBodyCertificate>();
};

/// Attributes with an id, a sag and a support, whose body this library's own streamer writes.
class KEP_EXPORT KEPPolyBodyDefaultAttributes : public KEPPolyBodyBaseAttributes {
public:
    explicit KEPPolyBodyDefaultAttributes(const KEPPolyBody& body) : KEPPolyBodyBaseAttributes(body) {}

    static const _GUID& ClassID() { return _ClassID; }
    /// Accepts native attributes too.
    static KEPPolyBodyDefaultAttributes* Cast(KEPIPolyBodyAttributes* attributes);
    static const KEPPolyBodyDefaultAttributes* Cast(const KEPIPolyBodyAttributes* attributes);

    KEPStatus GetID(unsigned int& id) const override;
    KEPStatus GetSag(double& sag) const override;
    KEPStatus GetSupport(KEPIPolyPrimitiveSupport*& support) const override { return KEPHandOut(_support, support); }
    KEPStatus GetStreamer(KEPIPolyBodyStreamer*& streamer) const override;
    bool IsStreamable(const KEPMathStream&) const override { return true; }
    KEPStatus SetSupport(KEPIPolyPrimitiveSupport* support) override;
    // Native attributes inherit this id, which is why the Cast of this class accepts them.
    const _GUID& GetClassID() const override { return _ClassID; }

    void SetID(unsigned int id) { _id = id; }
    void SetSag(double sag) { _sag = sag; }
    void SetDomainDimension(unsigned int dimension, bool present);

    static const _GUID _ClassID;

private:
    // GetSag and GetID give S_OK even before a setter has run, so a 0 from them may just be the
    // initial value.
    double _sag = 0;
    unsigned int _id = 0;
    KEPRef<KEPIPolyPrimitiveSupport> _support;
};

/// The attributes of a body made by KEPPolyBody::NewNative.
class KEP_EXPORT KEPPolyBodyNativeAttributes final : public KEPPolyBodyDefaultAttributes {
public:
    static KEPPolyBodyNativeAttributes* Cast(KEPIPolyBodyAttributes* attributes)
    {
        // Uses a virtual call because the class id cannot tell native attributes from default
        // ones.
        return attributes ? attributes->CastAsNativeAttributes() : nullptr;
    }
    static const KEPPolyBodyNativeAttributes* Cast(const KEPIPolyBodyAttributes* attributes)
    {
        return attributes ? attributes->CastAsNativeAttributes() : nullptr;
    }

    const KEPPolyBodyNativeAttributes* CastAsNativeAttributes() const override { return this; }
    KEPPolyBodyNativeAttributes* CastAsNativeAttributes() override { return this; }

private:
    friend class KEPPolyBody;

    // Private, so that only the friend KEPPolyBody can make native attributes from a body.
    explicit KEPPolyBodyNativeAttributes(const KEPPolyBody& body) : KEPPolyBodyDefaultAttributes(body) {}
};
