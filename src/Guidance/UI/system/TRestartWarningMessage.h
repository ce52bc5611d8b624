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

    // What the console's brand says before any restart; may be empty.
    static QString ShutdownAndRestartWarning();
    // The brand's shutdown warning followed directly by the restart sentence.
    static QString ComposeMessage();
    // Gives a dialog the caller keeps for several purposes this dialog's title and text.
    static void PrepareRestartWarningDialog(TMessageDialog *dialog);
};

// The confirmation that loading a profile changes the implement configuration, the
// steering configuration or both, and which restart that takes. OK lets the owner load
// the profile; the dialog restarts nothing itself.
class TProfileRestartWarningDialog : public TMessageDialog
{
public:
    TProfileRestartWarningDialog(QWidget *parent, bool flag, bool implementChange, bool steeringChange);

    // The brand's shutdown warning followed by the sentence for the changes; empty when
    // neither changes.
    void SetRestartMessage(bool implementChange, bool steeringChange);
};

#endif
