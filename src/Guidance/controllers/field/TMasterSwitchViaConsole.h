#ifndef TMASTERSWITCHVIACONSOLE_H
#define TMASTERSWITCHVIACONSOLE_H

#include <QObject>

class Digital_input_interface_client;
class Digital_output_interface_client;

// The console's master switch input (digital input 1), read from the console's system
// service. Without the service the switch counts as off and reports no change.
class TMasterSwitchViaConsole : public QObject
{
    Q_OBJECT

public:
    explicit TMasterSwitchViaConsole(QObject *parent = nullptr);
    ~TMasterSwitchViaConsole() override;

    // Blocks until the console answered or gave up on each call, at most about ten
    // seconds, while the thread's other events go on.
    virtual void ConnectToConsole();
    virtual void DisconnectFromConsole();

    bool IsSwitchOn() const { return m_switchOn; }
    // Reports the stored state as a change would be reported: the state read at start
    // reaches no one, since nothing listens yet while the console is being built.
    void ReportSwitchStatus();

signals:
    void SwitchStatusChanged(bool newValueIsSwitchOn);

private slots:
    void OnSwitchStatusChanged(bool isSwitchOn);

private:
    bool m_switchOn = false;
    Digital_output_interface_client *m_output = nullptr;
    Digital_input_interface_client *m_input = nullptr;
};

#endif
