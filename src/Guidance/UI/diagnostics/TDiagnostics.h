#ifndef TDIAGNOSTICS_H
#define TDIAGNOSTICS_H

#include "TMiniWindow.h"

#include <QFont>
#include <QString>

#include <array>

class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class TAppUserLevels;
class TDiagnosticTroubleCodesWidget;
class TDiagnosticsWidget;
class TLoggingWidget;
class TTabBar;

// The small diagnostics window: tabs for memory usage, the console's own diagnostic
// values, the trouble codes and the compact logging controls, and a Performance tab
// without a page that only the controls it belongs to offer.
class TDiagnostics : public TMiniWindow
{
    Q_OBJECT

public:
    enum ETab
    {
        MemoryTab = 0,
        ConsoleTab = 1,
        TroubleCodesTab = 2,
        LoggingTab = 3,
        PerformanceTab = 4,
    };
    static constexpr int ScreenId = 8;
    static constexpr int TabCount = 5;
    static constexpr int ConsoleAddressCount = 4;
    static constexpr int RefreshInterval = 500;

    TDiagnostics(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    bool IsAvailable() const override;
    bool IsMaximiseAccessible() override;

    TTabBar *GetTabBar() const { return m_tabBar; }
    QStackedWidget *GetPageStack() const { return m_pageStack; }
    // Null on a console without diagnostics support.
    QListWidget *GetConsoleList() const { return m_consoleList; }
    QWidget *GetPage(int tab) const;
    TDiagnosticsWidget *GetMemoryPage() const { return m_memoryPage; }
    TDiagnosticTroubleCodesWidget *GetTroubleCodePage() const { return m_troubleCodePage; }
    TLoggingWidget *GetLoggingPage() const { return m_loggingPage; }
    int GetCurrentTab() const { return m_currentTab; }

public slots:
    virtual void RefreshData();
    virtual void OnTabButtonClicked(int buttonId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    virtual void InitConsoleList(QAbstractItemView *view);

private:
    bool HasConsoleAddresses() const { return m_consoleAddresses[0] >= 0; }

    // Each page stands at the index of its tab.
    TDiagnosticsWidget *m_memoryPage = nullptr;
    QListWidget *m_consoleList = nullptr;
    TDiagnosticTroubleCodesWidget *m_troubleCodePage = nullptr;
    TLoggingWidget *m_loggingPage = nullptr;
    QFont m_listFont;
    TTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    std::array<QString, TabCount> m_tabTitles;
    std::array<int, ConsoleAddressCount> m_consoleAddresses {{-1, -1, -1, -1}};
    std::array<QListWidgetItem *, ConsoleAddressCount> m_valueItems {};
    int m_currentTab = 0;
    TAppUserLevels *m_userLevels;
};

#endif
