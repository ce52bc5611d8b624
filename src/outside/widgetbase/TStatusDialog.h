#ifndef TSTATUSDIALOG_H
#define TSTATUSDIALOG_H

#include "TPopupWindow.h"

#include <QMap>
#include <QPixmap>
#include <QString>

class QGridLayout;
class QLabel;

// A pop-up of numbered lines, each with the picture of its present state (a check that
// passed, failed or is still running), and an OK button. The owner tells each line's
// state as it learns it.
class TStatusDialog : public TPopupWindow
{
    Q_OBJECT

public:
    // The side the dialog grows from as lines are added.
    enum EGrowFrom
    {
        GrowFromTop,
        GrowFromBottom,
    };

    // lines: the text of each line by its key; stateIcons: the picture of each state.
    TStatusDialog(QWidget *parent, const QString &title, QMap<int, QString> &lines, QMap<int, QPixmap> &stateIcons,
                  EGrowFrom growFrom);

    // Builds a row per line, every line in no state yet.
    void Setup() override;
    // The line of that key is in the state now; a key without a line is ignored.
    void UpdateStatus(int state, int key);
    // Whether every line is in the state.
    bool AllClear(int state) const;
    // The line's state; -1 before it has one or for a key without a line.
    int GetStatus(int key) const { return m_States.value(key, -1); }
    EGrowFrom GetGrowFrom() const { return m_GrowFrom; }

public slots:
    // The operator confirmed: the dialog goes away.
    void OnOk() override;

signals:
    void Ok();

private:
    QMap<int, QString> m_Lines;
    QMap<int, QPixmap> m_StateIcons;
    QMap<int, int> m_States;
    QMap<int, QLabel *> m_Pictures;
    EGrowFrom m_GrowFrom;
    QGridLayout *m_Grid = nullptr;
};

#endif
