#ifndef TSTEERINGENGAGESTATUSWIDGET_H
#define TSTEERINGENGAGESTATUSWIDGET_H

#include <QString>
#include <QWidget>

class QTimerEvent;
class TLabel;

// One line, "Steering: ENGAGED" or "Steering: DISENGAGED", kept up to date every
// 200 ms from its Setup on; the setup screens show it in their corner.
class TSteeringEngageStatusWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 200;

    explicit TSteeringEngageStatusWidget(QWidget *parent);
    ~TSteeringEngageStatusWidget() override;

    void Setup();

    TLabel *GetLabel() const { return m_Label; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString m_Format;
    TLabel *m_Label;
    int m_TimerId = 0;
};

#endif
