#ifndef TSTEERINGSTATUS_H
#define TSTEERINGSTATUS_H

#include "TWindow.h"

// The steering status window, which lists why auto-steering cannot engage.
class TSteeringStatus : public TWindow
{
    Q_OBJECT

public:
    explicit TSteeringStatus(QWidget *parent = nullptr);

    // Whether the window opens by itself when steering cannot engage.
    void SetAutomaticPopupEnabled(bool enabled) { m_AutomaticPopup = enabled; }
    bool IsAutomaticPopupEnabled() const { return m_AutomaticPopup; }

private:
    bool m_AutomaticPopup = false;
};

#endif
