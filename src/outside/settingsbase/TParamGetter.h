#ifndef TPARAMGETTER_H
#define TPARAMGETTER_H

#include "TBaseParamGetter.h"

// The active configuration as a parameter source: reads and writes go to the
// configuration store, writes tell its listeners.
class TParamGetter : public TBaseParamGetter
{
public:
    explicit TParamGetter(TConfigManager *config = ConfigManager);

    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    void SetParam(EParamID id, const QVariant &value) override;

private:
    TConfigManager *m_config;
};

#endif
