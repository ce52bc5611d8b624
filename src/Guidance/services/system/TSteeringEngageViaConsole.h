#ifndef TSTEERINGENGAGEVIACONSOLE_H
#define TSTEERINGENGAGEVIACONSOLE_H

#include <QObject>

// The console's own steering-engage push-button, read from the console's system
// service. Until the service is reached the button is never reported pressed.
class TSteeringEngageViaConsole : public QObject
{
    Q_OBJECT

public:
    static TSteeringEngageViaConsole *Instance();

signals:
    // The operator pressed the console's engage button.
    void EngagedStatusChanged();

private:
    TSteeringEngageViaConsole() = default;
};

#endif
