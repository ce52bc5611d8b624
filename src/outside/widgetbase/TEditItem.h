#ifndef TEDITITEM_H
#define TEDITITEM_H

#include "EditContainer.h"

#include <QString>

// One row of a property page or widget: what it shows and the range it edits in.
struct TEditItem
{
    enum EKind
    {
        ChoiceKind,
        NumberKind,
        TextKind,
    };

    bool Shown = true;
    EKind Kind = NumberKind;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Value = 0.0;
    double Step = 1.0;
    QString Title;
    QString UnitText;
    EditContainer<QString> Options;
    EditContainer<QString> OptionKeys;
    bool Enabled = true;
};

#endif
