#ifndef TUNITS_H
#define TUNITS_H

#include <QCoreApplication>
#include <QStringList>

// The kinds of quantity the console converts between unit systems, by their names in
// the current language.
class TUnits
{
    Q_DECLARE_TR_FUNCTIONS(TUnits)

public:
    // Translates the quantity names again; called after every change of language.
    static void InitializeUCI();

    static const QStringList &GetQuantityNames();

    static double ConvertMetersPerSecondToKilometersPerHour(double metresPerSecond);
};

#endif
