#include "Isoman_thread_name_proxy.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Iso {

void Isoman_thread_name_proxy::SetThreadName(const char *name)
{
    const long threadId = syscall(SYS_gettid);
    QMutexLocker locker(&m_Mutex);
    m_Names.insert(threadId, QString::fromLocal8Bit(name));
}

QString Isoman_thread_name_proxy::GetThreadName(long threadId) const
{
    QMutexLocker locker(&m_Mutex);
    return m_Names.value(threadId);
}

} // namespace Iso
