#ifndef TSMARTREFILLCONTROLLER_H
#define TSMARTREFILLCONTROLLER_H

#include <QObject>

// Follows the swaths the vehicle works and predicts when the tank must be refilled. It
// works in the central controller's main worker thread.
class TSmartRefillController : public QObject
{
    Q_OBJECT

public:
    explicit TSmartRefillController(QObject *parent = nullptr);
};

#endif
