#ifndef TPARAMGETTER_H
#define TPARAMGETTER_H

#include "TBaseParamGetter.h"

// The live configuration (the configuration store) as a parameter source. Values set
// through it are announced to the parameter's listeners.
class TParamGetter : public TBaseParamGetter
{
public:
    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    void SetParam(EParamID id, const QVariant &value) override;
};

#endif
