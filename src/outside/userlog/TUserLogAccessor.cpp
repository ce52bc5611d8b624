#include "TUserLogAccessor.h"

#include <QMutexLocker>

#include <utility>

TUserLogAccessor *UserLogAccessorPtr = nullptr;

void TUserLogAccessor::Log(int category, int kind, int flag, int level, const QString &message,
                           const QString &source)
{
    Append({source, message, category, kind, flag, level, true});
}

void TUserLogAccessor::Log(int kind, int flag, int level, const QString &message, const QString &source)
{
    Append({source, message, 0, kind, flag, level, false});
}

void TUserLogAccessor::Append(SUserLogEntry entry)
{
    QMutexLocker locker(&m_mutex);
    if (static_cast<int>(m_entries.size()) == Capacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

QVector<SUserLogEntry> TUserLogAccessor::GetEntries() const
{
    QMutexLocker locker(&m_mutex);
    return QVector<SUserLogEntry>(m_entries.begin(), m_entries.end());
}
