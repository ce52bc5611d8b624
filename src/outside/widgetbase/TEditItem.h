#ifndef TEDITITEM_H
#define TEDITITEM_H

#include "EUnitsContext.h"
#include "EUnitsType.h"
#include "EditContainer.h"
#include "TUnitIncrement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

    // How a number row shows its value: decimals, unit (UnitText names the unit when
    // the units type is 0) and the factor from the stored value to the shown one.
    int Precision = 0;
    EUnitsType UnitsType = EUnitsType(0);
    EUnitsContext UnitsContext = EUnitsContext(0);
    float Factor = 1.0f;
    // The value cannot be changed here; the unit is shown beside it; the row's limits
    // are shown beside it.
    bool ReadOnly = false;
    bool ShowUnits = false;
    bool ShowLimits = false;

    // The step of the value while it is shown in a unit kind other than its own.
    QList<TUnitIncrement> UnitIncrements;
    // The entry keys offer a sign, and the entry is typed on the full keyboard.
    bool SignedEntry = false;
    bool KeyboardEntry = false;
    // A text row: the most characters it takes (no limit at 0), and whether its text is
    // a secret shown only masked.
    int MaxLength = 0;
    bool Masked = false;
    // While EditableCheck answers false the row does not open; RefusalNotice then tells
    // the operator why. Unset, the row always opens.
    std::function<bool()> EditableCheck;
    std::function<void()> RefusalNotice;
    // Per option of a choice list: whether it is offered (every option until set). An
    // option whose flag is false is withdrawn: its editor does not take it, and a page's
    // row keeps its value when the option is picked all the same.
    EditContainer<bool> OptionsAvailable {true};
    // For a row of MultipleSelection: which options are chosen (none until set).
    EditContainer<bool> OptionsSelected {false};

    // A pick list of folders: the extra entries (such as "New...") come first, then the
    // names of the sub-folders of FolderPath in sorted order. Without a folder path the
    // row's options are its own.
    QStringList ExtraEntries;
    QString FolderPath;
    // The drive's own folder that FolderPath is listed below, walked from there one name at
    // a time without a link (a stick's folders may be swapped for links); without it
    // FolderPath itself is trusted.
    QString FolderRoot;

    // A choice row of which the operator picks any number of options, each press of an
    // option turning it on or off.
    bool MultipleSelection = false;

    // A number row's editor offers number keys to type the value, not only steps.
    bool NumericEntry = false;
    // A number row that holds a date as its day number (QDate's Julian day), or a time
    // of day as decimal hours, and is shown as one.
    bool DateEntry = false;
    bool TimeEntry = false;
    // How a value row shows and takes its value. An address row holds a dotted IPv4
    // address as its text (index 0 of a property's texts) and takes only four parts of
    // 0 to 255. DateEntry and TimeEntry ask for the date and time formats as well.
    enum EValueFormat
    {
        NumberFormat,
        TimeFormat,
        DateFormat,
        AddressFormat,
    };
    EValueFormat ValueFormat = NumberFormat;

    // A number row the operator may read in other units: the units types offered, in
    // order, and the makers' selector flags and attribute, which this library keeps for
    // the page without acting on them.
    QList<EUnitsType> UnitsChoices;
    int UnitsSelectorFlags = 0;
    int UnitsSelectorAttribute = 0;
};

#endif
