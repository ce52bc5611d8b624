#include "TParamGetter.h"

QVariant TParamGetter::GetParam(EParamID id) const
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

bool TParamGetter::HasParam(EParamID id) const
{
    return ConfigManager && ConfigManager->HasParam(id);
}

void TParamGetter::SetParam(EParamID id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(id, value, true);
}
