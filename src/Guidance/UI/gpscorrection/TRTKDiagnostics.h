#ifndef TRTKDIAGNOSTICS_H
#define TRTKDIAGNOSTICS_H

#include "TCellularDiagnosticsWidget.h"
#include "TOmniStarDiagnosticsWidget.h"
#include "TPopupWindow.h"
#include "TRTKDiagnosticsWidget.h"
#include "TSBASDiagnosticsWidget.h"

class QVBoxLayout;
class TScrollArea;

// The correction diagnostics pop-up: the RTK links (one at a time, chosen with the
// arrows), the L-band correction service or the cellular modem, chosen by the kind of
// correction it is prepared for and refreshed every 1100 ms.
class TRTKDiagnostics : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 60;
    enum EButton
    {
        TickButton = 0,
        DownButton = 1,
        UpButton = 2,
    };

    explicit TRTKDiagnostics(QWidget *parent);
    ~TRTKDiagnostics() override;

    void Setup() override;
    // Prepares the pop-up for that kind ("RTK", "Cellular", "OmniSTAR", "TerraSTAR"),
    // compared without regard to case; the caller shows it afterwards.
    virtual void ShowDiagnostics(const QString &kind);
    QString GetSourceName() const { return m_SourceName; }

    TScrollArea *GetScrollArea() const { return m_ScrollArea; }
    TRTKDiagnosticsWidget *GetRTKView() { return &m_RTKView; }
    TSBASDiagnosticsWidget *GetLBandView() { return &m_LBandView; }
    TCellularDiagnosticsWidget *GetCellularView() { return &m_CellularView; }

public slots:
    void ScrollUp();
    void ScrollDown();
    void Update();

private:
    void DisconnectViews();

    QVBoxLayout *m_Layout;
    TScrollArea *m_ScrollArea;
    TRTKDiagnosticsWidget m_RTKView;
    TSBASDiagnosticsWidget m_LBandView;
    TOmniStarDiagnosticsWidget m_OmniStarView;
    TCellularDiagnosticsWidget m_CellularView;
    QString m_TitleWord;
    QString m_SourceName;
};

#endif
