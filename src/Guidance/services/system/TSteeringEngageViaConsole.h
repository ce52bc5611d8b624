#ifndef TSTEERINGENGAGEVIACONSOLE_H
#define TSTEERINGENGAGEVIACONSOLE_H

#include <QObject>

class Digital_input_interface_client;
class Digital_output_interface_client;

// The console's own steering-engage push-button on digital input 2, followed through
// the console's system service. A press counts once the legal notice is acknowledged
// and only while the steering setup takes the console's input (parameter 12911).
class TSteeringEngageViaConsole : public QObject
{
    Q_OBJECT

public:
    static TSteeringEngageViaConsole *Instance();
    ~TSteeringEngageViaConsole() override;

    virtual void ConnectToConsole();
    virtual void DisconnectFromConsole();

signals:
    // The operator pressed the console's engage button: one request per press.
    void EngagedStatusChanged();

private slots:
    void OnPushbuttonStatusChanged(bool isAsserted);
    void OnLegalAcknowledged();

private:
    TSteeringEngageViaConsole();

    bool m_legalAcknowledged = false;
    Digital_output_interface_client *m_output = nullptr;
    Digital_input_interface_client *m_input = nullptr;
};

#endif
