#ifndef TDIAGNOSTICSFULLVIEW_H
#define TDIAGNOSTICSFULLVIEW_H

#include "TFullWindow.h"

#include <QTimer>
#include <QVector>

#include <array>

class QStackedWidget;
class TAppUserLevels;
class TDiagnosticsLayoutWidget;
class TFullViewSideToolBar;
class TIsoDiagWidget;
class TLoggingWidget;
class TPushButton;
class TSerializer;

// The full diagnostics window: a side bar of tab buttons over a page per tab, the five
// component pages, the logging page and the two identity pages of the ISOBUS control
// functions. While shown it refreshes the shown page every 100 ms and asks the receiver
// once a second for its satellite data.
class TDiagnosticsFullView : public TFullWindow
{
    Q_OBJECT

public:
    enum ETab
    {
        ConsoleTab = 0,
        GPSTab = 1,
        SteeringTab = 2,
        ImplementTab = 3,
        CommsTab = 4,
        LoggingTab = 5,
        IsoGroupTab = 6,
        IsoPlainTab = 7,
    };
    static constexpr int ScreenId = 9;
    static constexpr int TabCount = 8;
    static constexpr int ComponentPageCount = 5;
    static constexpr int RefreshInterval = 100;
    static constexpr int GpsQueryInterval = 1000;
    static constexpr int SnapshotVersion = 1;

    TDiagnosticsFullView(QWidget *parent, TAppUserLevels *userLevels);
    ~TDiagnosticsFullView() override;

    void Setup() override;
    void ShowWindow(bool restore) override;
    void HideWindow() override;
    bool SaveStateSnapshot(TSerializer &serializer) override;
    bool RestoreStateSnapshot(TSerializer &serializer) override;

    QStackedWidget *GetPages() const { return m_pages; }
    TFullViewSideToolBar *GetSideToolBar() const { return m_sideToolBar; }
    // Null for a tab without a button.
    TPushButton *GetTabButton(int id) const;
    TDiagnosticsLayoutWidget *GetComponentPage(int component) const;
    TIsoDiagWidget *GetIsoGroupView() const { return m_isoGroupView; }
    TIsoDiagWidget *GetIsoPlainView() const { return m_isoPlainView; }
    TLoggingWidget *GetLoggingWidget() const { return m_loggingWidget; }
    int GetCurrentTab() const { return m_currentTab; }
    const QTimer &GetRefreshTimer() const { return m_refreshTimer; }
    const QTimer &GetGpsQueryTimer() const { return m_gpsQueryTimer; }

public slots:
    void OnTabClicked(int id);
    void OnRefresh();
    void OnQueryGps();

protected:
    virtual void HighlightTab(int id);
    // A window put away by the main screen without HideWindow stops its work too.
    void hideEvent(QHideEvent *event) override;
    // The main screen gives the window its place after the set-up: the pages follow.
    void resizeEvent(QResizeEvent *event) override;

private:
    void StopTimers();
    void FitPages();

    QStackedWidget *m_pages = nullptr;
    std::array<TDiagnosticsLayoutWidget *, ComponentPageCount> m_componentPages {};
    TIsoDiagWidget *m_isoGroupView = nullptr;
    TIsoDiagWidget *m_isoPlainView = nullptr;
    TLoggingWidget *m_loggingWidget = nullptr;
    TFullViewSideToolBar *m_sideToolBar = nullptr;
    QVector<TPushButton *> m_tabButtons;
    int m_currentTab = -1;
    QTimer m_refreshTimer;
    QTimer m_gpsQueryTimer;
    TAppUserLevels *m_userLevels;
};

#endif
