#ifndef TSMARTREFILLMANAGER_H
#define TSMARTREFILLMANAGER_H

#include "TSmartRefillController.h"
#include "TSmartRefillHelper.h"
#include "TWorldPoint.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <vector>

class TAlarm;
class TMessageDialog;
class TDashboardBlock;

// The GUI-thread front of smart refill: builds the field's swath list from the AB line
// and the work region, keeps the operator's choices, checks that smart refill may be
// activated, drives the counting engine in the worker thread, turns its limit and
// suggestion signals into alarms, and owns the dashboard block.
class TSmartRefillManager : public QObject
{
    Q_OBJECT

public:
    explicit TSmartRefillManager(QObject *parent = nullptr);
    ~TSmartRefillManager() override;

    bool IsSmartRefillActive() const { return m_active; }

    // Whether smart refill may be activated; with showMessages the first missing thing
    // is explained to the operator.
    bool CanActivate(bool showMessages);
    void SetIncludeHeadland(bool include);
    // An end swath makes the plan run from it to the other end; any other swath lets
    // the controller choose the direction from the next swath worked.
    void SetFirstSwath(int first);
    void SetRefillLocation(TSmartRefillHelper::RefillLocation location);
    // Without a dashboard yet nothing changes, so that a later call registers the block.
    void SetBlockRegistered(bool registered);
    // The operator switched the "Smart Refill" feature.
    void SetFeatureEnabled(bool enabled);
    TDashboardBlock *GetBlock() const;

    QVector<int> GetTraversalPlan() const { return m_traversalPlan; }
    int GetFirstSwath() const { return m_firstSwath; }
    QVector<TSmartRefillSwathInfo> GetSwaths() const { return m_swaths; }
    bool HasSplitSwaths() const { return m_hasSplitSwaths; }
    bool IsBlockRegistered() const { return m_blockRegistered; }
    TMessageDialog *GetMessageDialog() const;
    TAlarm *GetLimitAlarm() const;
    TAlarm *GetSuggestAlarm() const;

signals:
    void SmartRefillDeactivated();
    void SwathsMinMaxUpdated(int minSwath, int maxSwath);
    void NoSwaths();

public slots:
    void SetSmartRefillActive(bool active);
    void OnBelowLimit(bool below, int limit);
    void OnSuggestRefill(bool suggest);
    // Rebuilds the swath list from the AB line and the work region.
    void UpdateSwaths();

private:
    void SetSwathsAndRegion(const QVector<TSmartRefillSwathInfo> &swaths,
                            const std::vector<TWorldPointVector> &region);
    void ShowMessage(const QString &text);

    bool m_active = false;
    bool m_includeHeadland = true;
    std::vector<TWorldPointVector> m_inclusionRegion;
    QVector<TSmartRefillSwathInfo> m_swaths;
    int m_firstSwath = 0;
    QVector<int> m_traversalPlan;
    // Each belongs to the main screen, the alarm manager or the dashboard once there is
    // one; the manager deletes what is left to it.
    QPointer<TMessageDialog> m_messageDialog;
    QPointer<TAlarm> m_limitAlarm;
    QString m_limitAlarmText;
    QPointer<TDashboardBlock> m_block;
    bool m_blockRegistered = false;
    QPointer<TAlarm> m_suggestAlarm;
    bool m_hasSplitSwaths = false;
};

#endif
