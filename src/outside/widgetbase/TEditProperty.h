#ifndef TEDITPROPERTY_H
#define TEDITPROPERTY_H

#include "EUnitsContext.h"
#include "EUnitsType.h"
#include "EditContainer.h"

#include <QString>

struct TEditItem;

// One editable setting of a property block: a number, a choice (the value is the chosen
// option's index) or a text (held at index 0 of the texts).
class TEditProperty
{
public:
    TEditProperty() = default;
    virtual ~TEditProperty() = default;

    // The property as a row for the property widgets.
    void CopyToEditItem(TEditItem &item) const;

    QString Label;
    bool Numeric = true;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Value = 0.0;
    double Step = 1.0;
    EditContainer<QString> Texts;

    // How the report and the read-only views show a number: decimals, unit (UnitText
    // names the unit when the units type is 0) and the factor to the shown value.
    int Precision = 0;
    QString UnitText;
    EUnitsType UnitsType = EUnitsType(0);
    EUnitsContext UnitsContext = EUnitsContext(0);
    float Factor = 1.0f;
};

#endif
