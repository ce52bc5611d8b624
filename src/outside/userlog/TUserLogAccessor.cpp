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
        // An event that carries no text of its own ("New flag point") is its source alone.
        const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        const QString line = entry.message.isEmpty()
            ? QStringLiteral("%1 %2\n").arg(stamp, entry.source)
            : QStringLiteral("%1 %2: %3\n").arg(stamp, entry.source, entry.message);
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

namespace {

// A CSV field: quoted, with its quotes doubled, so that commas and line ends in a text
// cannot split the line.
QString CsvField(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void TUserLogAccessor::AddDiagnosticEntry(int component, int type, int code, const QString &valueText,
                                          const QString &description)
{
    QMutexLocker locker(&m_mutex);
    if (!m_diagnosticFile)
        return;
    const QString line = QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                             .arg(component)
                             .arg(type)
                             .arg(code)
                             .arg(CsvField(valueText), CsvField(description));
    m_diagnosticFile->write(line.toUtf8());
    m_diagnosticFile->flush();
}

void TUserLogAccessor::SetDiagnosticLogFile(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_diagnosticFile.reset();
    if (path.isEmpty())
        return;
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_diagnosticFile = std::move(file);
        m_diagnosticPath = path;
    }
    else
        qWarning("TUserLogAccessor: cannot write the diagnostic log file %s", qPrintable(path));
}

void TUserLogAccessor::SetDiagnosticLogFile(const QString &path, int fd)
{
    QMutexLocker locker(&m_mutex);
    m_diagnosticFile.reset();
    auto file = std::make_unique<QFile>(path);
    if (file->open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        m_diagnosticFile = std::move(file);
        m_diagnosticPath = path;
    }
    else
        qWarning("TUserLogAccessor: cannot write the diagnostic log file %s", qPrintable(path));
}

QString TUserLogAccessor::GetDiagnosticLogFile() const
{
    QMutexLocker locker(&m_mutex);
    return m_diagnosticFile ? m_diagnosticPath : QString();
}

QString TUserLogAccessor::GetEventLevelName(int mask)
{
    switch (mask) {
    case 2: return QStringLiteral("Errors");
    case 16: return QStringLiteral("Warnings");
    case 64: return QStringLiteral("Information");
    default: return QString();
    }
}

void TDiagnosticLogProxy::Close()
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->SetDiagnosticLogFile(QString());
}

void TDiagnosticLogProxy::Restore(const QString &path, int, qint64)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->SetDiagnosticLogFile(path);
}

QVector<SUserLogEntry> TUserLogAccessor::GetEntries() const
{
    QMutexLocker locker(&m_mutex);
    return QVector<SUserLogEntry>(m_entries.begin(), m_entries.end());
}
