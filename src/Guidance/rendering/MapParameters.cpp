/*
 * Fetches a parameter by number as a QVariant and converts it; the invalid variant that stands in
 * for an absent store converts to zero.
 */
#include "MapParameters.h"

#include "TConfigManager.h"

#include <QVariant>

namespace {

QVariant Get(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

} // namespace

namespace MapParameters {

double GetDouble(int id)
{
    return Get(id).toDouble();
}

float GetFloat(int id)
{
    return Get(id).toFloat();
}

int GetInt(int id)
{
    return Get(id).toInt();
}

bool GetBool(int id)
{
    return Get(id).toBool();
}

} // namespace MapParameters
