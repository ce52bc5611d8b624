#ifndef WIZARDFRAME_H
#define WIZARDFRAME_H

#include <QString>

class QPushButton;
class TWizardWindow;

// The frame the network wizards share, set up in place of the base's Setup: a set-up
// window of that height where set-up windows stand, the title and its icon, the
// instruction text lowered, the progress bar shown and "Previous" (the base's Back, named
// as the wizards' texts name it) hidden.
struct SWizardFrame
{
    QPushButton *next = nullptr;
    QPushButton *previous = nullptr;
};
SWizardFrame SetUpWizardFrame(TWizardWindow &wizard, int height, const QString &title, const QString &icon);

#endif
