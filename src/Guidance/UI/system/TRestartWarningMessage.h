#ifndef TRESTARTWARNINGMESSAGE_H
#define TRESTARTWARNINGMESSAGE_H

#include "TMessageDialog.h"

// The confirmation that a change takes effect only after a restart: OK keeps the change,
// Cancel undoes it. The dialog restarts nothing; its owner acts on the answer.
class TRestartWarningMessage : public TMessageDialog
{
    Q_OBJECT

public:
    TRestartWarningMessage(QWidget *parent, bool flag);

    // The brand's shutdown warning followed directly by the restart sentence.
    static QString ComposeMessage();
    // Gives a dialog the caller keeps for several purposes this dialog's title and text.
    static void PrepareRestartWarningDialog(TMessageDialog *dialog);
};

#endif
