#ifndef TTASKTOTALS_H
#define TTASKTOTALS_H

#include "TPopupWindow.h"
#include "TTaskTotalsScreen.h"

#include <QList>
#include <QString>
#include <QTreeView>
#include <QtGlobal>

#include <utility>

namespace TC::Task_data::Elements::Client {
class Task;
}

// The totals the task controller logged for the current task, per device and device
// element, in display units; read only, without branch lines.
class TTaskTotals : public QTreeView
{
    Q_OBJECT

public:
    // One logged value in ISO units. A value whose DDI the console has no unit for is
    // shown as its device presents it, when it does: (value + offset) x scale with that
    // many decimals, in its unit.
    struct SRecord
    {
        SRecord() = default;
        SRecord(quint16 ddiOf, QString nameOf, qint32 valueOf) : ddi(ddiOf), name(std::move(nameOf)), value(valueOf) {}

        quint16 ddi = 0;
        QString name;
        qint32 value = 0;
        bool presented = false;
        qint32 offset = 0;
        double scale = 1.0;
        int decimals = 0;
        QString unit;
    };
    struct SElement
    {
        quint64 id = 0;
        QString text;
        QList<SRecord> records;
    };
    struct SDevice
    {
        QString text;
        QList<SElement> elements;
    };

    explicit TTaskTotals(QWidget *parent);

    // The task's totals; a task without time logs keeps what the view shows. Where no
    // implement reports an area total above 0, each device's first element shows the
    // area the console counted worked (square metres, when not negative) as its
    // "Area Worked": an implement's missing total is no area of 0.
    void SetTask(const TC::Task_data::Elements::Client::Task &task, double consoleWorkedArea = -1.0);
    // Shows the totals: devices in the language's order of their texts, elements by
    // id, each element's records by name.
    void SetTotals(QList<SDevice> devices);
    // The value rows in view, each as its name, its value with its unit, its place in the
    // view and the rooms the name and the value are drawn in, for a test that walks the
    // console.
    Q_INVOKABLE QStringList ShownRows() const;
    // The width the view needs to show every name, value and unit whole, as its font
    // measures them when FitColumns last ran (SetTotals runs it), which also sets the
    // value and unit columns to their widest text plus 10 pixels.
    int WidthNeeded() const { return m_WidthNeeded; }
    void FitColumns();

private:
    static void ShowConsoleAreaWhereNoneReported(QList<SDevice> &devices, double consoleWorkedArea);
    int m_WidthNeeded = 0;

protected:
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
};

// The pop-up "Task Totals" with the totals of the task that the task-data job menu
// hands it.
class TTaskTotalsPopup : public TPopupWindow, public TTaskTotalsScreen
{
    Q_OBJECT

public:
    explicit TTaskTotalsPopup(QWidget *parent);

    void Setup() override;
    void SetTask(const TC::Task_data::Elements::Client::Task &task) override;

    TTaskTotals *GetView() const { return m_Totals; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FitTotals();

    TTaskTotals *m_Totals = nullptr;
};

#endif
