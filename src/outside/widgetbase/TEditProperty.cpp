/*
 * Turns a property into a row item and sets its first text.
 */
#include "TEditProperty.h"

#include "TEditItem.h"

void TEditProperty::CopyToEditItem(TEditItem &item) const
{
    // Two or more texts make a choice; one or none makes a text row.
    if (Numeric)
        item.Kind = TEditItem::NumberKind;
    else
        item.Kind = Texts.size() > 1 ? TEditItem::ChoiceKind : TEditItem::TextKind;
    item.Title = Label;
    item.Minimum = Minimum;
    item.Maximum = Maximum;
    item.Value = Value;
    item.Step = Step;
    item.Options = Texts;
}

void TEditProperty::SetText(const QString &text)
{
    if (Texts.isEmpty())
        Texts.append(text);
    else
        Texts.replace(0, text);
}
