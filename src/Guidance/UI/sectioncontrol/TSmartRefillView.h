#ifndef TSMARTREFILLVIEW_H
#define TSMARTREFILLVIEW_H

#include "TMiniWindow.h"

#include <QFrame>

class TAppUserLevels;
class TMessageDialog;
class TPropertyWidget;
class TPushButton;
class TShadowedLabel;

// A frame drawn sunken over its whole area, as the dashboard draws its sections.
class TFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame(QWidget *parent = nullptr) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Smart Refill": the operator chooses whether the headland is included, the swath
// worked first and where refills are made, and activates smart refill; while it runs
// the view shows the remaining swaths, the current and the next swath. Swath numbers
// are shown negated, as the operator knows them; every decision is the manager's and
// the controller's.
class TSmartRefillView : public TMiniWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 20;

    TSmartRefillView(QWidget *parent, TAppUserLevels *userLevels);

    void Setup() override;
    void MakeSystemConnections() override;
    bool IsAvailable() const override;

    TPushButton *GetActivateButton() const { return m_activateButton; }
    TPropertyWidget *GetHeadlandWidget() const { return m_headlandWidget; }
    TPropertyWidget *GetFirstSwathWidget() const { return m_firstSwathWidget; }
    TPropertyWidget *GetRemainingWidget() const { return m_remainingWidget; }
    TPropertyWidget *GetRefillLocationWidget() const { return m_refillLocationWidget; }
    TShadowedLabel *GetCurrentSwathLabel() const { return m_currentSwathLabel; }
    TShadowedLabel *GetNextSwathLabel() const { return m_nextSwathLabel; }
    QWidget *GetStatusPanel() const { return m_statusPanel; }
    TMessageDialog *GetHeadlandConfirmDialog() const { return m_headlandConfirmDialog; }
    TMessageDialog *GetFirstSwathConfirmDialog() const { return m_firstSwathConfirmDialog; }
    // The first swath last handed to the manager, as the controller numbers it.
    int GetFirstSwath() const { return m_firstSwath; }

signals:
    void ShowPartialSwaths(bool partial);
    void PopulateFirstSwathSelectorDone();

public slots:
    void SetCurrentSwath(int swath);
    void SetNextSwath(int swath);
    void SetRemainingSwaths(float remainingSwaths);
    void ResetFields();
    void SetShowPartialSwaths(bool showPartialSwaths);
    void OnActivateButtonClicked();
    void OnIncludeHeadlandChanged();
    void UpdateFirstSwathSelector(int minSwath, int maxSwath);
    void OnFirstSwathChanged();
    void OnShowPartialSwathsChanged();
    void DisableFirstSwathSelector();
    void OnRefillLocationChanged();

private slots:
    void ApplyIncludeHeadlandChange();
    void RevertIncludeHeadlandChange();
    void ApplyFirstSwathChange();
    void RevertFirstSwathChange();
    void PopulateFirstSwathSelector();
    void SmartRefillDeactivated();

private:
    TPushButton *m_activateButton = nullptr;
    TPropertyWidget *m_headlandWidget = nullptr;
    TPropertyWidget *m_firstSwathWidget = nullptr;
    TPropertyWidget *m_remainingWidget = nullptr;
    TPropertyWidget *m_refillLocationWidget = nullptr;
    TShadowedLabel *m_currentSwathLabel = nullptr;
    TShadowedLabel *m_nextSwathLabel = nullptr;
    int m_minSwath = 0;
    int m_maxSwath = 0;
    int m_guidanceSwath = 0;
    // Belong to the main screen.
    TMessageDialog *m_headlandConfirmDialog;
    TMessageDialog *m_firstSwathConfirmDialog;
    int m_includeHeadlandIndex = 0;
    int m_firstSwath = 0;
    QWidget *m_statusPanel = nullptr;
    bool m_showPartialSwaths = false;
    float m_remainingSwaths = -1.0f;
    TAppUserLevels *m_userLevels;
};

#endif
