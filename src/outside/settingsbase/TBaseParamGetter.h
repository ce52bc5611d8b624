#ifndef TBASEPARAMGETTER_H
#define TBASEPARAMGETTER_H

#include "TConfigManager.h"

#include <QVariant>

// A source and target of parameter values: the active configuration, a stored profile
// or a set of values not yet stored.
class TBaseParamGetter
{
public:
    virtual ~TBaseParamGetter() = default;

    // The value held for the parameter, an invalid variant when there is none.
    virtual QVariant GetParam(EParamID id) const = 0;
    virtual bool HasParam(EParamID id) const = 0;
    // Element index of a per-index parameter (per channel, per boom): the parameter
    // that many numbers after the base.
    virtual QVariant GetParamIndexed(EParamID base, int index) const
    {
        return GetParam(EParamID(base + index));
    }
    // Element (i, j) of a parameter array; a source that keeps no arrays has none.
    virtual QVariant GetParamIndexed2(EParamID, int, int) const { return QVariant(); }
    virtual void SetParam(EParamID id, const QVariant &value) = 0;
};

#endif
