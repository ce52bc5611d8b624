#include "TUserLogAccessor.h"

#include <QDateTime>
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

void TUserLogAccessor::AddEntry(int kind, int flag, int level, const QString &message, const QString &source)
{
    Append({source, message, 0, kind, flag, level, true});
}

void TUserLogAccessor::Append(SUserLogEntry entry)
{
    QMutexLocker locker(&m_mutex);
    if (m_file) {
        const QString line = QStringLiteral("%1 %2: %3\n")
                                 .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), entry.source,
                                      entry.message);
        m_file->write(line.toUtf8());
        m_file->flush();
    }
    if (static_cast<int>(m_entries.size()) == Capacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

void TUserLogAccessor::SetLogFile(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_file.reset();
    if (path.isEmpty())
        return;
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        m_file = std::move(file);
    else
        qWarning("TUserLogAccessor: cannot write the user log file %s", qPrintable(path));
}

QVector<SUserLogEntry> TUserLogAccessor::GetEntries() const
{
    QMutexLocker locker(&m_mutex);
    return QVector<SUserLogEntry>(m_entries.begin(), m_entries.end());
}
