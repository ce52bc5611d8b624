#include "TUnits.h"

namespace {
QStringList quantityNames;
}

void TUnits::InitializeUCI()
{
    quantityNames = QStringList {tr("Distance"), tr("Speed"), tr("Area"), tr("Volume"), tr("Mass"),
                     tr("Pressure"), tr("Temperature"), tr("Application Rate")};
}

const QStringList &TUnits::GetQuantityNames()
{
    return quantityNames;
}

double TUnits::ConvertMetersPerSecondToKilometersPerHour(double metresPerSecond)
{
    return metresPerSecond * 3.6;
}
