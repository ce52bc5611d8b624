#ifndef ISOMAN_IMPLEMENT_MANAGER_H
#define ISOMAN_IMPLEMENT_MANAGER_H

#include <QObject>

namespace Implement_control {
class ECU;
}

namespace Isoman::TC {

// The task-controller server's clients: it announces each working set whose object
// pool was activated, and its end, in the stack's thread.
class Implement_manager : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void working_set_activated(Implement_control::ECU *ecu);
    void working_set_deleted(Implement_control::ECU *ecu);
};

} // namespace Isoman::TC

#endif
