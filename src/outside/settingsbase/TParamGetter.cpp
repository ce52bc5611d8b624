#include "TParamGetter.h"

TParamGetter::TParamGetter(TConfigManager *config) : m_config(config)
{
}

QVariant TParamGetter::GetParam(EParamID id) const
{
    return m_config ? m_config->GetParam(id) : QVariant();
}

bool TParamGetter::HasParam(EParamID id) const
{
    return m_config && m_config->HasParam(id);
}

void TParamGetter::SetParam(EParamID id, const QVariant &value)
{
    if (m_config)
        m_config->SetParam(id, value, true);
}
