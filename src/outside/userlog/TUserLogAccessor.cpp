#include "TUserLogAccessor.h"

#include <QMutexLocker>

TUserLogAccessor *UserLogAccessorPtr = nullptr;

void TUserLogAccessor::Log(int category, int kind, int flag, int level, const QString &message,
                           const QString &source)
{
    QMutexLocker locker(&m_mutex);
    if (static_cast<int>(m_entries.size()) == Capacity)
        m_entries.pop_front();
    m_entries.push_back({source, message, category, kind, flag, level});
}

QVector<SUserLogEntry> TUserLogAccessor::GetEntries() const
{
    QMutexLocker locker(&m_mutex);
    return QVector<SUserLogEntry>(m_entries.begin(), m_entries.end());
}
