#ifndef TFIELDCONTROLLER_H
#define TFIELDCONTROLLER_H

#include <QObject>
#include <QString>

// The fields of the console: which field is loaded and the fields near the vehicle.
class TFieldController : public QObject
{
    Q_OBJECT

public:
    TFieldController();

    // Whether a boundary recording may start; reason is written only on a refusal.
    bool CanStartBoundaryRecording(QString *reason) const;
    // Whether the active field is ready for work; reason is written only when it is not.
    bool IsActiveFieldReady(QString *reason) const;
    bool CheckActiveField();

    // The field's say in whether section control may run for that index: the field
    // itself holds section control back nowhere, so every index is granted.
    static bool IsSectionControlPermitted(int index);
};

// The guidance mode of the configuration (parameter 12730; 0 is the AB line).
int GetCurrentGuidanceMode();
// Metres per second from the current GPS record while it has a fix; -1 otherwise.
float GetGroundSpeed();

#endif
