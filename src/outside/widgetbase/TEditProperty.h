#ifndef TEDITPROPERTY_H
#define TEDITPROPERTY_H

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
};

#endif
