#include "MenuDialogs.h"

#include <QPixmap>

TMessageDialog *MakePassingDialog(const QString &title, const QString &text, TMessageDialog::EMessageDialogType type)
{
    // Without parent and with the flag set, the dialog deletes itself once hidden.
    return new TMessageDialog(nullptr, title, text, type, true, QPixmap());
}

void ShowPassingNotice(const QString &title, const QString &text)
{
    MakePassingDialog(title, text, TMessageDialog::OkDialog)->ShowWindow(false);
}
