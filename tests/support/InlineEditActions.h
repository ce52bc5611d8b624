#ifndef INLINEEDITACTIONS_H
#define INLINEEDITACTIONS_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QStringList>

// What an operator does to a property-row page's rows, for fixtures of such pages.
struct InlineEditActions
{
    // The operator touches the row and picks the value in its editor; false when the
    // editor does not open.
    static bool Edit(TInlineEdit &page, int row, double value)
    {
        page.OnEditOption(row);
        if (!page.IsEditing())
            return false;
        page.SetEditedValue(value);
        page.OnFinishedEditing();
        return true;
    }
    static QStringList Options(const TInlineEdit &page, int row)
    {
        QStringList options;
        for (const QString &option : page.GetProperty(row)->Options.values())
            options << option;
        return options;
    }
};

#endif
