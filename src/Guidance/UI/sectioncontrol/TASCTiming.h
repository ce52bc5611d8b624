#ifndef TASCTIMING_H
#define TASCTIMING_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>

#include <vector>

// The switch-on and switch-off times of automatic section control for one row per
// section of a boom.
struct TSectionTimingRow
{
    double onTime = 0.0;
    double offTime = 0.0;
};

// The set-up page of the sections' on and off times, one tab per boom that has
// sections of its own. Edits stay on the page until it stores them, which it does only
// for a boom whose times are editable.
class TASCTiming : public TInlineTableEdit
{
    Q_OBJECT

public:
    explicit TASCTiming(QWidget *parent);

    void Setup() override;
    void RefreshProperties() override;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    bool validate() override;
    void UpdateTabBar() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

    const std::vector<TSectionTimingRow> &GetRows() const { return m_Rows; }
    // The boom the active tab stands for.
    int GetBoom() const;

public slots:
    void OnNewTableValue(int row, int column, double value) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::vector<TSectionTimingRow> m_Rows;
    TEditProperty m_Columns[2];
    QList<int> m_TabBooms;
};

#endif
