#include "TParamGetter.h"

TParamGetter::TParamGetter() : m_live(true)
{
}

TParamGetter::TParamGetter(TConfigManager *config) : m_config(config), m_live(false)
{
}

QVariant TParamGetter::GetParam(EParamID id) const
{
    TConfigManager *config = Config();
    return config ? config->GetParam(id) : QVariant();
}

bool TParamGetter::HasParam(EParamID id) const
{
    TConfigManager *config = Config();
    return config && config->HasParam(id);
}

QVariant TParamGetter::GetParamIndexed2(EParamID id, int i, int j) const
{
    TConfigManager *config = Config();
    return config ? config->GetParamIndexed2(id, i, j) : QVariant();
}

void TParamGetter::SetParam(EParamID id, const QVariant &value)
{
    if (TConfigManager *config = Config())
        config->SetParam(id, value, true);
}
