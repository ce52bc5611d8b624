#ifndef TMMICAPABLEWIDGETNAVIGATOR_H
#define TMMICAPABLEWIDGETNAVIGATOR_H

#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;
class TMMICapableWidget;

// Walks the hard-key-capable widgets of one window: the knob moves the highlight from
// widget to widget (in sort precedence, then in the order of the widget tree), the knob
// press enters the highlighted widget, Back leaves it. Only shown and enabled widgets
// take part; the list is read afresh at every step, so widgets may come and go.
class TMMICapableWidgetNavigator : public QObject
{
    Q_OBJECT

public:
    explicit TMMICapableWidgetNavigator(QWidget *root, QObject *parent = nullptr);

    // Back from the highlighted widget: it is told and loses the highlight. False when
    // nothing was highlighted, so there is nothing to go back from.
    virtual bool OnBack();
    virtual void OnEnter();
    virtual void OnWheelLeft();
    virtual void OnWheelRight();
    // Held Back: the highlight goes without the widget going back.
    virtual void OnHoldBack();

    // The highlighted widget; null for none.
    QWidget *GetHighlighted() const { return m_Highlighted; }

private:
    QVector<QWidget *> Candidates() const;
    void Step(int direction);
    void Highlight(QWidget *widget);

    QPointer<QWidget> m_Root;
    QPointer<QWidget> m_Highlighted;
};

#endif
