#ifndef ISOMAN_THREAD_NAME_PROXY_H
#define ISOMAN_THREAD_NAME_PROXY_H

#include "ThreadNameProxy.h"

#include <QHash>
#include <QMutex>
#include <QString>

namespace Iso {

// The ISOBUS stack's registry of thread names, keyed by the kernel's thread id, so that
// its diagnostics can name the thread behind each message.
class Isoman_thread_name_proxy : public ThreadNameProxy
{
public:
    void SetThreadName(const char *name) override;

    // The name the thread reported, empty when it reported none.
    QString GetThreadName(long threadId) const;

private:
    mutable QMutex m_Mutex;
    QHash<long, QString> m_Names;
};

} // namespace Iso

#endif
