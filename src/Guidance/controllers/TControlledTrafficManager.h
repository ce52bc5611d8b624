#ifndef TCONTROLLEDTRAFFICMANAGER_H
#define TCONTROLLEDTRAFFICMANAGER_H

#include <QObject>

// Keeps the controlled-traffic lines of the field; the main map hands it the lines the
// operator picks.
class TControlledTrafficManager : public QObject
{
    Q_OBJECT

public:
    TControlledTrafficManager();

signals:
    // The pick the map reported has been dealt with.
    void PickHandled();
};

#endif
