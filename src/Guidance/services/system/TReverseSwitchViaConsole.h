#ifndef TREVERSESWITCHVIACONSOLE_H
#define TREVERSESWITCHVIACONSOLE_H

#include <QObject>

// The console's reverse switch input, read from the console's system service. Until the
// service is reached the switch counts as off and reports no change.
class TReverseSwitchViaConsole : public QObject
{
    Q_OBJECT

public:
    explicit TReverseSwitchViaConsole(QObject *parent = nullptr);

    bool IsSwitchOn() const { return m_switchOn; }

signals:
    void SwitchStatusChanged(bool newValueIsSwitchOn);

private:
    bool m_switchOn = false;
};

#endif
