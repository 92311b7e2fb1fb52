#pragma once

#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"

/// A new body with native attributes, for the caller to release.
KEP_EXPORT KEPPolyBody* KEPPolyCreatePolyBodyForNativeGorvik();

// What the body's attributes say. Without attributes: S_FALSE, and the out-parameter is untouched.

KEP_EXPORT KEPStatus KEPPolyGetID(const KEPPolyBody& body, unsigned int& id);
KEP_EXPORT KEPStatus KEPPolyGetSag(const KEPPolyBody& body, double& sag);
/// The support comes with a reference for the caller.
KEP_EXPORT KEPStatus KEPPolyGetSupport(const KEPPolyBody& body, KEPIPolyPrimitiveSupport*& support);
KEP_EXPORT KEPStatus KEPPolyGetTolerance(const KEPPolyBody& body, const KEPTolerance*& tolerance);
KEP_EXPORT KEPStatus KEPPolyIsStreamable(const KEPPolyBody& body, const KEPMathStream& stream);

// S_OK when the attributes know of domains of that one dimension and of no other, else S_FALSE.

KEP_EXPORT KEPStatus KEPPolyIsPointBody(const KEPPolyBody& body);
KEP_EXPORT KEPStatus KEPPolyIsWireBody(const KEPPolyBody& body);
KEP_EXPORT KEPStatus KEPPolyIsSkinBody(const KEPPolyBody& body);
KEP_EXPORT KEPStatus KEPPolyIsSolidBody(const KEPPolyBody& body);
