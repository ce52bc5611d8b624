#ifndef TPRODUCTREFILLBLOCK_H
#define TPRODUCTREFILLBLOCK_H

#include "TEditItem.h"
#include "TPlanningRecords.h"

#include <QPointer>
#include <QWidget>

#include "TEditWidget.h"
class TPushButton;
class TTableWidget;

// How much water, fertilizer and agent to add to fill the tank again: two read-only
// tables for the seven residual volumes of the refill record, and a column for one
// residual volume the operator enters.
class TProductRefillBlock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 6;
    // The custom volume's column in the second table.
    static constexpr int CustomColumn = 4;

    TProductRefillBlock();
    ~TProductRefillBlock() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    TTableWidget *GetFirstTable() const { return m_FirstTable; }
    TTableWidget *GetSecondTable() const { return m_SecondTable; }
    TPushButton *GetButton() const { return m_Button; }
    TEditWidget *GetEditor() const { return m_Editor; }

signals:
    void CustomRateButtonClicked(QPoint p);

protected slots:
    void PopulateRefillInfo(TRefillInfo info);
    void OnDoneEditing(double value);
    void AddNewRate(int rate);

private:
    TEditItem m_FirstColumns[ColumnCount];
    TEditItem m_SecondColumns[ColumnCount];
    TTableWidget *m_FirstTable = nullptr;
    TTableWidget *m_SecondTable = nullptr;
    TPushButton *m_Button = nullptr;
    QPointer<TEditWidget> m_Editor;
};

#endif
