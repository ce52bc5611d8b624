#ifndef TPERPOINTDATAPROXY_H
#define TPERPOINTDATAPROXY_H

#include "TPerPointDataIo.h"

#include <QString>

class QReadWriteLock;
class TPerPointData;

// Thread-safe access to a shared per-point data store, made on the stack by whichever
// thread needs it. Every call holds the lock for its own duration: IsOpen and Read
// share it, everything else holds it alone. The lock is not recursive, so a read
// callback must not call a writing operation.
class TPerPointDataProxy
{
public:
    TPerPointDataProxy() = default;
    TPerPointDataProxy(const TPerPointDataProxy &) = delete;
    TPerPointDataProxy &operator=(const TPerPointDataProxy &) = delete;
    virtual ~TPerPointDataProxy() = default;

    virtual bool IsOpen() const;
    virtual bool AddPoint(const SPerPointData &point);
    virtual bool WriteInitialSetup(const SPerPointDataSetup &setup);
    // Writes the pending data once it is due, as a new point would: for the epochs that
    // bring no point, so that what was recorded last does not wait for the next one.
    virtual bool WriteDue();
    virtual bool Open();
    virtual bool DeleteFiles();
    virtual void Close(bool forgetPath);
    virtual bool ExportCsv();
    virtual bool CopyCsvExport(const QString &targetFolder);
    virtual bool RemoveCsvExport();
    // Holds the shared lock for the whole read, callbacks included.
    virtual bool Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
                      TPerPointDataCancelTest cancelled);
    virtual TPerPointData *GetPerPointData() = 0;
    virtual const TPerPointData *GetPerPointData() const = 0;
    virtual QReadWriteLock &GetLock() const = 0;
};

#endif
