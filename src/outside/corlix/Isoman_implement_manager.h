#ifndef ISOMAN_IMPLEMENT_MANAGER_H
#define ISOMAN_IMPLEMENT_MANAGER_H

#include <QObject>
#include <QString>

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
    // An activated working set was closed because its client fell silent (unreached), and
    // what the implement was last told it may still be doing; or that implement is served
    // again (taken back, or connected anew). implement names it for the operator.
    void working_set_unreached(quint64 name, const QString &implement, bool unreached);
};

} // namespace Isoman::TC

#endif
