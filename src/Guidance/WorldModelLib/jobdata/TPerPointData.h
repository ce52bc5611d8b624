#ifndef TPERPOINTDATA_H
#define TPERPOINTDATA_H

#include "TPerPointDataIo.h"

#include <QString>

// A per-point data store: a file path and the file input/output object that works on
// it. Every operation passes the input/output object's result through.
class TPerPointData
{
public:
    TPerPointData() = default;
    TPerPointData(const TPerPointData &) = delete;
    TPerPointData &operator=(const TPerPointData &) = delete;
    virtual ~TPerPointData() = default;

    // Opens the path set by SetPath or, without one, the default path as it is now.
    virtual bool Open();
    // The current period's set-up has been taken, so points are recorded.
    virtual bool IsOpen() const;
    virtual bool AddPoint(const SPerPointData &point);
    virtual bool WriteInitialSetup(const SPerPointDataSetup &setup);
    virtual bool DeleteFiles();
    virtual void Close(bool forgetPath);
    virtual bool ExportCsv();
    virtual bool CopyCsvExport(const QString &targetFolder);
    virtual bool RemoveCsvExport();
    virtual bool Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
                      TPerPointDataCancelTest cancelled);
    // Takes effect at the next Open.
    virtual void SetPath(const QString &path);
    virtual QString GetDefaultPath() = 0;
    virtual TPerPointDataIo *GetIo() = 0;
    virtual const TPerPointDataIo *GetIo() const = 0;

protected:
    QString m_Path;
};

#endif
