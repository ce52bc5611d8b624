#ifndef TEDITPROPERTY_H
#define TEDITPROPERTY_H

#include "EditContainer.h"
#include "TEditItem.h"

#include <QString>
#include <QStringList>

// One editable setting of a property block or a row of a set-up page: its edit item
// (range, value, step, decimals, unit, options, entry style, editable check) first,
// then what a page adds: a number, a choice (the value is the chosen option's index)
// or a text (held at index 0 of the texts), the reference value the row's changes are
// measured from, and the illustration shown beside it (one per option when the
// per-option flag is set, found by the keys).
class TEditProperty : public TEditItem
{
public:
    TEditProperty() = default;
    virtual ~TEditProperty() = default;

    // The property as a row for the property widgets.
    void CopyToEditItem(TEditItem &item) const;
    // Text 0, appended when the property holds no text yet.
    void SetText(const QString &text);

    QString Label;
    // The label in the source language, the same in every language.
    QString EnglishName;
    bool Numeric = true;
    EditContainer<QString> Texts;
    double ReferenceValue = 0.0;
    QString IllustrationFile;
    bool IllustrationPerOption = false;
    QStringList IllustrationKeys;
    // Activating the row runs the page's own action (OnEditOptionCustom) instead of an
    // editor.
    bool CustomAction = false;
    // Per option of a choice, whether it may be picked now without more ado; an option
    // beyond the list counts as available. Unlike a withdrawn option (OptionsAvailable),
    // one marked false here is still offered: the page answers the pick itself, with a
    // warning for instance.
    QList<bool> OptionAvailable;
    // The option list shows the icon of OptionKeys beside each option.
    bool ListIcons = false;
    // The row stands for several values that differ: it shows no value until one is chosen.
    bool Undetermined = false;
    // How the report and the read-only views show a number (decimals, unit, factor):
    // the edit item's Precision, UnitText, UnitsType, UnitsContext and Factor.
};

#endif
