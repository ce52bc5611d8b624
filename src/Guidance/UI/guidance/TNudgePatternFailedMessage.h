#ifndef TNUDGEPATTERNFAILEDMESSAGE_H
#define TNUDGEPATTERNFAILEDMESSAGE_H

#include "TMessageDialog.h"

// Tells the operator that a nudge was refused because it would move the guideline
// more than 100 m either way.
class TNudgePatternFailedMessage : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 56;

    explicit TNudgePatternFailedMessage(QWidget *parent);
};

#endif
