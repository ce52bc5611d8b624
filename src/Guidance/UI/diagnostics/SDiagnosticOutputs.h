#ifndef SDIAGNOSTICOUTPUTS_H
#define SDIAGNOSTICOUTPUTS_H

#include "TDiagnosticAddressManager.h"

#include <QString>

// The outputs a caller of the address manager's value queries asked for; the ones it
// passed as null are not written.
struct SDiagnosticOutputs
{
    QString *value;
    QString *unit;
    int *status;

    void Value(const QString &text) const
    {
        if (value)
            *value = text;
    }
    void Unit(const QString &text) const
    {
        if (unit)
            *unit = text;
    }
    void Status(int grade) const
    {
        if (status)
            *status = grade;
    }
    // "---", no unit, unknown: the result is NotAvailable.
    double NotAvailable() const
    {
        Value(QStringLiteral("---"));
        Unit(QString());
        Status(DiagnosticStatusUnknown);
        return TDiagnosticAddressManager::NotAvailable;
    }
};

#endif
