/*
 * Gives a network wizard its window size, place, title and progress bar, then returns the Next
 * button it looks up and a Previous button it adds and hides.
 */
#include "WizardFrame.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "TWizardWindow.h"

#include <QProgressBar>

SWizardFrame SetUpWizardFrame(TWizardWindow &wizard, int height, const QString &title, const QString &icon)
{
    wizard.resize(SETUP_WINDOW_WIDTH, height);
    wizard.SetPreferredWindowPosition(QPoint(SETUP_WINDOW_POS_X, SETUP_WINDOW_POS_Y));
    // The qualified call runs the base's Setup and not an override, so a wizard can call this
    // function from its own Setup without recursing.
    wizard.TWizardWindow::Setup();
    wizard.SetTitle(title);
    wizard.SetTitleIcon(icon);
    wizard.SetTextVerticalOffset(11);
    wizard.GetProgressBar()->show();
    wizard.PositionControlButtons();
    SWizardFrame frame;
    frame.next = wizard.GetControlButton(TWizardWindow::NextButton);
    // The network wizards' texts send the operator to "Previous": the button says so.
    frame.previous = wizard.AddControlButton(TWizardWindow::BackButton, QStringLiteral("Previous"),
                                             TWizardWindow::tr("Previous", "ToolTip"));
    wizard.SetButtonVisibility(frame.previous, false);
    return frame;
}
