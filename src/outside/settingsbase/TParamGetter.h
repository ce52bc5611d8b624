#ifndef TPARAMGETTER_H
#define TPARAMGETTER_H

#include "TBaseParamGetter.h"

// The active configuration as a parameter source: reads and writes go to the
// configuration store, writes tell its listeners.
class TParamGetter : public TBaseParamGetter
{
public:
    // The live configuration: whichever store ConfigManager names at each call, so a
    // getter made before the store exists (during static initialisation) reads it later.
    TParamGetter();
    // The given store; none answers nothing.
    explicit TParamGetter(TConfigManager *config);

    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    QVariant GetParamIndexed2(EParamID id, int i, int j) const override;
    void SetParam(EParamID id, const QVariant &value) override;

private:
    TConfigManager *Config() const { return m_live ? ConfigManager : m_config; }

    TConfigManager *m_config = nullptr;
    bool m_live;
};

#endif
