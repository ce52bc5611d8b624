#ifndef TUSERLOGACCESSOR_H
#define TUSERLOGACCESSOR_H

#include <QFile>
#include <QMutex>
#include <QString>
#include <QVector>

#include <deque>
#include <memory>

// One entry of the user log.
struct SUserLogEntry
{
    QString source;
    QString message;
    int category = 0;
    int kind = 0;
    int flag = 0;
    int level = 0;
    // False for the entries written without asking the filter.
    bool filtered = true;
};

// The console's user log. Callers ask the configuration manager's filter
// (TConfigManager::IsUserLogEnabled) before they build an entry's texts; the log
// itself writes what it is given. It keeps the newest entries in memory, so a long
// run cannot exhaust it. Any thread may write.
class TUserLogAccessor
{
public:
    static constexpr int Capacity = 10000;

    void Log(int category, int kind, int flag, int level, const QString &message, const QString &source);

    // An entry that is written whatever the filter says (failures the operator must be
    // able to trace, alarm trouble codes); it has no category.
    void Log(int kind, int flag, int level, const QString &message, const QString &source);

    // An entry of a caller that asked the filter with a group and these three keys, in
    // the filter's order; the group is not kept.
    void AddEntry(int kind, int flag, int level, const QString &message, const QString &source);

    // The kept entries, oldest first.
    QVector<SUserLogEntry> GetEntries() const;

    // From now on every entry is also added to the end of this file, one line each
    // ("time source: message", or "time source" for an event without a text), written
    // through at once so that a power cut loses nothing logged. An empty path stops the
    // copying.
    void SetLogFile(const QString &path);

    // The diagnostic log: each entry is one CSV line (time, component, type, code, value
    // text, description) added to the end of the current diagnostic log file, written
    // through at once. Without a file the entry is dropped.
    void AddDiagnosticEntry(int component, int type, int code, const QString &valueText,
                            const QString &description);
    // The file the diagnostic entries go to; an empty path closes the current one.
    void SetDiagnosticLogFile(const QString &path);
    // The file path that the caller opened for writing as fd (one on a drive, reached
    // through its walk): the entries go there from now on, and the log closes fd.
    void SetDiagnosticLogFile(const QString &path, int fd);
    QString GetDiagnosticLogFile() const;

    // The names of the event levels by their mask (2, 16 and 64); empty for another.
    static QString GetEventLevelName(int mask);

private:
    void Append(SUserLogEntry entry);

    mutable QMutex m_mutex;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QFile> m_diagnosticFile;
    // Its path: a file opened from a descriptor has no name of its own.
    QString m_diagnosticPath;
    std::deque<SUserLogEntry> m_entries;
};

// The one user log, created at start-up right after the configuration store.
extern TUserLogAccessor *UserLogAccessorPtr;

// Where the user log's diagnostic entries go: closing the current file, and writing on
// to another one. The log's size limit and mode are its own; this log appends to the
// file whatever its size.
class TDiagnosticLogProxy
{
public:
    virtual ~TDiagnosticLogProxy() = default;
    void Close();
    // mode 1 continues a file of a session, 0 the console's own file; maxSize is the
    // largest size the file may grow to (0: the log's own limit).
    void Restore(const QString &path, int mode, qint64 maxSize);
};

// The proxy of the user diagnostic log, made on the stack where it is needed.
class TUserDiagnosticLogProxy : public TDiagnosticLogProxy
{
};

#endif
