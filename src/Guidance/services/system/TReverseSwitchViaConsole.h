#ifndef TREVERSESWITCHVIACONSOLE_H
#define TREVERSESWITCHVIACONSOLE_H

#include <QObject>

class Digital_input_interface_client;
class Digital_output_interface_client;

// The console's reverse switch on digital input 3, read from the console's system
// service at construction and followed from then on. Without the service the switch
// reads off until the service reports a change.
class TReverseSwitchViaConsole : public QObject
{
    Q_OBJECT

public:
    explicit TReverseSwitchViaConsole(QObject *parent = nullptr);
    ~TReverseSwitchViaConsole() override;

    virtual void ConnectToConsole();
    virtual void DisconnectFromConsole();

    bool IsSwitchOn() const { return m_switchOn; }

signals:
    // Every change the service reports, also one that repeats the state.
    void SwitchStatusChanged(bool newValueIsSwitchOn);

private slots:
    void OnSwitchStatusChanged(bool isSwitchOn);

private:
    bool ReadSwitchState();

    bool m_switchOn = false;
    Digital_output_interface_client *m_output = nullptr;
    Digital_input_interface_client *m_input = nullptr;
};

#endif
