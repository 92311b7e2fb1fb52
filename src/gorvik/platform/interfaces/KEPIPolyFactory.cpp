/*
 * Describes the factory interface to the metaclass system through one static record, linked to its
 * base.
 */
#include "gorvik/platform/interfaces/KEPIPolyFactory.h"

const KEPMetaClass* KEPIPolyFactory::MetaObject()
{
    static const KEPMetaClass metaClass = {
        "KEPIPolyFactory", IID_KEPIPolyFactory, KEPMetaClass::eInterface, KEPBaseUnknown::MetaObject(), "KEPnull",
        "Gorvik"};
    return &metaClass;
}
