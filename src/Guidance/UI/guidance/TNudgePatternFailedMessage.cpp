/*
 * Wires a fixed title, text and single OK button into the message dialog base.
 */
#include "TNudgePatternFailedMessage.h"

#include <QPixmap>

TNudgePatternFailedMessage::TNudgePatternFailedMessage(QWidget *parent)
    : TMessageDialog(parent, tr("Nudge Guideline"), tr("Guideline patterns can only be offset by up to +/-100m"),
                     OkDialog, false, QPixmap())
{
}
