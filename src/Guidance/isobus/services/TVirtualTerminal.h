#ifndef TVIRTUALTERMINAL_H
#define TVIRTUALTERMINAL_H

#include "TFullWindow.h"

class TAppUserLevels;

// The window of the ISOBUS virtual terminal: the implements' own screens.
class TVirtualTerminal : public TFullWindow
{
    Q_OBJECT

public:
    TVirtualTerminal(QWidget *parent, TAppUserLevels *userLevels);

    // Hears of the legal notice's acknowledgement through the event loop.
    void MakeSystemConnections() override;

    bool IsLegalAcknowledged() const { return m_LegalAcknowledged; }

public slots:
    // The implements may be shown from now on.
    void OnLegalAcknowledged();

private:
    bool m_LegalAcknowledged = false;
};

#endif
