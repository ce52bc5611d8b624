#ifndef MENUDIALOGS_H
#define MENUDIALOGS_H

#include "TMessageDialog.h"

// A parentless dialog that the menus and function objects show in passing: the caller
// keeps no pointer to it, and it goes once it is hidden.
TMessageDialog *MakePassingDialog(const QString &title, const QString &text, TMessageDialog::EMessageDialogType type);
// The same as a plain notice, shown at once.
void ShowPassingNotice(const QString &title, const QString &text);

#endif
