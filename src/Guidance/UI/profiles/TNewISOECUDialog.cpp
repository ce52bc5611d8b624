/*
 * Builds the three-answer dialog for a new ISOBUS ECU and explains each answer in a tooltip.
 */
#include "TNewISOECUDialog.h"

#include <QPixmap>
#include <QPushButton>

#include <utility>

TNewISOECUDialog::TNewISOECUDialog(QWidget *parent)
    : TMessageDialog(parent, tr("New ISOBUS ECU Detected"), QString(), YesNoCancelDialog, false, QPixmap())
{
}

void TNewISOECUDialog::Setup()
{
    TMessageDialog::Setup();
    // The texts are only marked for translation here; tr() in the loop looks them up when Setup
    // runs.
    const std::pair<EMessageDialogButton, const char *> tips[] = {
        {YesButton, QT_TR_NOOP("Create new implement.")},
        {NoButton, QT_TR_NOOP("Do not ask to create implement for this ECU again.")},
        {CancelButton, QT_TR_NOOP("Do not create implement this time.")},
    };
    for (const auto &[button, tip] : tips) {
        if (QPushButton *answer = GetAnswerButton(button))
            answer->setToolTip(tr(tip));
    }
}
