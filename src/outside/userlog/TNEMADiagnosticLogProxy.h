#ifndef TNEMADIAGNOSTICLOGPROXY_H
#define TNEMADIAGNOSTICLOGPROXY_H

#include <QMutex>
#include <QString>

// The diagnostic log of the receiver's raw data. A proxy is made for each block of
// bytes read from the receiver; every block logged goes, as it came, to the end of
// "nmea.log" in the diagnostic-log folder. Without a folder nothing is written. Any
// thread may log.
class TNEMADiagnosticLogProxy
{
public:
    static constexpr const char *FileName = "nmea.log";

    TNEMADiagnosticLogProxy() = default;
    TNEMADiagnosticLogProxy(const TNEMADiagnosticLogProxy &) = delete;
    TNEMADiagnosticLogProxy &operator=(const TNEMADiagnosticLogProxy &) = delete;

    void Log(const char *bytes, int count);

    // The folder the log is kept in; empty turns the log off.
    static void SetFolder(const QString &folder);
    static QString GetFolder();

private:
    static QMutex Mutex;
    static QString Folder;
};

#endif
