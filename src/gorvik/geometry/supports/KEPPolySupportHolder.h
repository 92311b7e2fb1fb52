#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"

/// Gives a class of curves or points an optional support, on which it holds a reference.
template <class Base>
class KEP_EXPORT KEPPolySupportHolder : public Base {
public:
    KEPStatus GetSupport(KEPIPolySupport*& support) const override { return KEPHandOut(_support, support); }

    /// Null removes the support. A read-only object answers S_FALSE.
    KEPStatus SetSupport(KEPIPolySupport* support) override
    {
        if (!this->IsEditable())
            return S_FALSE;
        _support = KEPShare(support);
        return S_OK;
    }

    /// The support, borrowed; null when there is none.
    KEPIPolySupport* GetNativeSupport() const { return _support.Get(); }

protected:
    /// Moves the support of a builder into its read-only twin.
    template <class Builder>
    void TakeSupportOf(Builder& builder)
    {
        _support = KEPShare(builder.GetNativeSupport());
        builder.SetSupport(nullptr);
    }

private:
    KEPRef<KEPIPolySupport> _support;
};
