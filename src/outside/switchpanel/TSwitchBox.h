#ifndef TSWITCHBOX_H
#define TSWITCHBOX_H

#include "TWindow.h"

class TAppUserLevels;

// The window of the switch box: the master switch and the section switches wired to
// the console, as the operator's user level may see them. This library draws no switch
// panel yet, so the window is not offered.
class TSwitchBox : public TWindow
{
    Q_OBJECT

public:
    TSwitchBox(QWidget *parent, TAppUserLevels *userLevels);

    TAppUserLevels *GetUserLevels() const { return m_UserLevels; }
    bool IsOffered() const override { return false; }

private:
    TAppUserLevels *m_UserLevels;
};

#endif
