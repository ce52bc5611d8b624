#ifndef TWORKTOZEROMINIVIEW_H
#define TWORKTOZEROMINIVIEW_H

#include "TMiniWindow.h"

#include <QPixmap>
#include <QString>

#include <array>

class QStackedWidget;
class TAppUserLevels;
class TEditWidget;
class TPushButton;
class TTabBar;

// "Work to Zero": on its operation page the operator switches work to zero on and off
// and between normal and auto mode and reads three rates of the first product channel;
// on its parameters page the four thresholds are set, only while work to zero is off.
class TWorkToZeroMiniView : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 5;
    enum EPage
    {
        OperationPage = 0,
        ParametersPage = 1,
    };
    static constexpr int RowCount = 4;
    // The rows painted on the operation page; the first stays empty under the buttons.
    enum ERow
    {
        RequestedRow = 1,
        IdealRow = 2,
        OriginalRow = 3,
    };

    TWorkToZeroMiniView(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    bool IsAvailable() const override;

    int GetCurrentPage() const { return m_currentPage; }
    TTabBar *GetTabBar() const { return m_tabBar; }
    TEditWidget *GetEditor(int index) const { return m_editors.at(std::size_t(index)); }
    // By object name: the six buttons of the two pages.
    TPushButton *GetButton(const QString &name) const;
    QString GetRowValue(int row) const { return m_rowValues.at(std::size_t(row)); }
    QString GetRowDisplayLabel(int row) const { return m_rowDisplayLabels.at(std::size_t(row)); }
    bool AreLabelsUpperCase() const { return m_labelsFitUpperCase; }
    // The painted rate rows: the height of one and where the first begins.
    static int RowHeight();
    int RowsTop() const;

signals:
    void ToggleWTZIsActive();
    void SetWorkToZeroActive(bool active);

public slots:
    void UpdateView() override;
    void OnTabButtonClicked(int buttonid);
    void OnUpperDeviationAutoActivationButtonClicked();
    void OnLowerDeviationAutoActivationButtonClicked();
    void OnUpperDeviationWarningButtonClicked();
    void OnLowerDeviationWarningButtonClicked();
    void OnNewUpperAutoActivateValue(double value);
    void OnNewLowerAutoActivateValue(double value);
    void OnNewUpperWarningValue(double value);
    void OnNewLowerWarningValue(double value);
    void OnWTZToggleActivatedButtonClicked();
    void OnWTZToggleModeButtonClicked();
    void RefreshWTZData();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void RefreshParameters();
    void RefreshOperation();
    void OpenEditor(int index, TPushButton *button);
    void StoreThreshold(int index, double value);

    TTabBar *m_tabBar;
    std::array<QString, 2> m_tabNames;
    int m_currentPage = ParametersPage;
    std::array<TEditWidget *, 4> m_editors {};
    std::array<bool, RowCount> m_rowShown {};
    std::array<QString, RowCount> m_rowLabels;
    std::array<QString, RowCount> m_rowDisplayLabels;
    std::array<QString, RowCount> m_rowValues;
    std::array<QPixmap, RowCount> m_rowIcons;
    bool m_labelsFitUpperCase = false;
    int m_lastStatus = 0;
    int m_lastMode = 0;
    QWidget *m_parametersPage;
    QWidget *m_operationPage;
    QStackedWidget *m_pages;
    std::array<TPushButton *, 4> m_thresholdButtons {};
    TPushButton *m_activateButton = nullptr;
    TPushButton *m_modeButton = nullptr;
    // Whether the requested rate is drawn in the warning colour.
    bool m_requestedInWarning = false;
    TAppUserLevels *m_userLevels;
};

#endif
