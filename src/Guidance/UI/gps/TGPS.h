#ifndef TGPS_H
#define TGPS_H

#include "TMiniWindow.h"

#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QStringList>

#include <array>

class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class TAppUserLevels;
class TPushButton;
class TTabBar;

// The GPS mini view: the receiver's position, the vehicle's orientation and the
// accuracy of the solution on three tabs, read every 200 ms, with the satellites
// button and the buttons of the correction diagnostics pop-up.
class TGPS : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 3;
    static constexpr int SatellitesScreen = 59;
    static constexpr int DiagnosticsScreen = 60;
    // The correction-status pictures, in the order they are loaded.
    enum ERtkIcon
    {
        YellowIcon,
        GrayIcon,
        GreenIcon,
        RedIcon,
    };
    enum EPage
    {
        PositionPage,
        OrientationPage,
        AccuracyPage,
    };

    TGPS(QWidget *parent, TAppUserLevels *userLevels);
    ~TGPS() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void Setup() override;
    bool IsAccessible() override;

    // What a refresh left on the pages, by page and row.
    QString GetValueText(int page, int row) const;
    QString GetTabTitle(int tab) const { return m_tabTitles.value(tab); }
    int GetCurrentTab() const { return m_currentTab; }
    // The correction-status picture the last refresh chose; gray before the first.
    ERtkIcon GetCurrentRtkIcon() const { return m_currentRtkIconIndex; }
    bool IsRtkAvailable() const { return m_rtkAvailable; }
    bool IsLBandAvailable() const { return m_lbandAvailable; }
    bool IsCellularAvailable() const { return m_cellularAvailable; }
    bool IsHRMSRowShown() const;
    TPushButton *GetSatellitesButton() const { return m_satellitesButton; }
    TPushButton *GetRtkButton() const { return m_rtkButton; }
    TPushButton *GetLBandButton() const { return m_lbandButton; }
    TPushButton *GetCellularButton() const { return m_cellularButton; }
    TTabBar *GetTabBar() const { return m_tabBar; }
    QTableWidget *GetAccuracyTable() const { return m_accuracyTable; }

public slots:
    virtual void RefreshData();
    void OnDiffCorrectionSettingsRTK();
    void OnDiffCorrectionSettingsOmni();
    void OnDiffCorrectionSettingsCell();
    void OnSatellitesList();
    void OnTabButtonClicked(int id);
    void UpdateView() override;
    void OnCorrectionSourceChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildListPage(int index, const QStringList &captions, bool &upperCase, QListWidget *&list,
                       QMap<int, QListWidgetItem *> &values);
    void BuildAccuracyPage();
    void UpdateDiagnosticsButtons();
    void ShowDiagnostics(const QString &sourceName);
    void HideDiagnostics();
    void SetRtkIcon(ERtkIcon icon);
    QFont CaptionFont(bool upperCase) const;

    TPushButton *m_rtkButton = nullptr;
    TPushButton *m_lbandButton = nullptr;
    TPushButton *m_cellularButton = nullptr;
    TPushButton *m_satellitesButton = nullptr;
    TTabBar *m_tabBar = nullptr;
    bool m_rtkAvailable = false;
    bool m_lbandAvailable = false;
    bool m_cellularAvailable = false;
    QStringList m_positionCaptions;
    QStringList m_orientationCaptions;
    QStringList m_accuracyCaptions;
    const QPixmap *m_currentRtkIcon = nullptr;
    ERtkIcon m_currentRtkIconIndex = GrayIcon;
    std::array<QPixmap, 4> m_rtkIcons;
    QStringList m_tabTitles;
    int m_currentTab = 0;
    bool m_positionUpperCase = true;
    bool m_orientationUpperCase = true;
    bool m_accuracyUpperCase = true;
    QFont m_smallBoldFont;
    QFont m_standardBoldFont;
    QStackedWidget *m_pages = nullptr;
    QListWidget *m_positionList = nullptr;
    QListWidget *m_orientationList = nullptr;
    QTableWidget *m_accuracyTable = nullptr;
    QMap<int, QListWidgetItem *> m_positionValues;
    QMap<int, QListWidgetItem *> m_orientationValues;
    QMap<int, QTableWidgetItem *> m_accuracyValues;
    QTableWidgetItem *m_fixIconItem = nullptr;
    TAppUserLevels *m_userLevels;
};

#endif
