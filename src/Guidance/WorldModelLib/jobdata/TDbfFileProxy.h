#ifndef TDBFFILEPROXY_H
#define TDBFFILEPROXY_H

#include "TDbfFile.h"

#include <QObject>
#include <QRecursiveMutex>

// One DBF attribute table shared by the prescription-map thread, the map layers and
// the legends: every operation runs under the proxy's mutex, which is recursive, so a
// reader that wants several values as one set holds it across them with LockMutex. The
// table's progress is relayed under the proxy's own name. Until a table is opened it
// reads as not loaded, with every field extreme 0.
class TDbfFileProxy : public QObject
{
    Q_OBJECT

public:
    TDbfFileProxy();

    void LockMutex() const;
    void UnlockMutex() const;

    bool Open(const QString &path);
    bool IsLoaded() const;
    void Clear();
    int GetNumberOfFields() const;
    QString GetFieldName(int i) const;
    QString GetFileName() const;
    double GetFieldMinimum(int i) const;
    double GetFieldMaximum(int i) const;
    double GetFieldMinimumNonZero(int i) const;
    double GetValue(unsigned record, unsigned field) const;

signals:
    void DbfFileProxyPercentProgress(int percent);

private:
    TDbfFile m_Table;
    mutable QRecursiveMutex m_Mutex;
};

#endif
