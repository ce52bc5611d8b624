#ifndef TFIELDCONTROLLER_H
#define TFIELDCONTROLLER_H

#include <QObject>

// The fields of the console: which field is loaded and the fields near the vehicle.
class TFieldController : public QObject
{
    Q_OBJECT

public:
    TFieldController();
};

#endif
