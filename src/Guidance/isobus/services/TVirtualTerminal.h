#ifndef TVIRTUALTERMINAL_H
#define TVIRTUALTERMINAL_H

#include "TFullWindow.h"

class TAppUserLevels;
class TVirtualTerminalCanvas;

// The window of the ISOBUS virtual terminal: the implements' own screens.
class TVirtualTerminal : public TFullWindow
{
    Q_OBJECT

public:
    TVirtualTerminal(QWidget *parent, TAppUserLevels *userLevels);

    // Hears of the legal notice's acknowledgement through the event loop.
    void MakeSystemConnections() override;

    bool IsLegalAcknowledged() const { return m_LegalAcknowledged; }

    // The canvas the terminal is shown on, handed over once the canvases exist; its
    // terminal menu stays closed until the terminal asks for it.
    void AttachCanvas(TVirtualTerminalCanvas *canvas);
    TVirtualTerminalCanvas *GetCanvas() const { return m_canvas; }

public slots:
    // The implements may be shown from now on.
    void OnLegalAcknowledged();

private:
    bool m_LegalAcknowledged = false;
    TVirtualTerminalCanvas *m_canvas = nullptr;
};

#endif
