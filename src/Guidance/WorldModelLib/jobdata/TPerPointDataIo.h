#ifndef TPERPOINTDATAIO_H
#define TPERPOINTDATAIO_H

#include <QString>

class TFieldValueMap;
struct TGeographicPoint;
struct SPerPointData;
struct SPerPointDataRead;
struct SPerPointDataSetup;

// Receives each point read back from a per-point data file, with the map it fills and
// the origin of the local plane.
using TPerPointDataReadCallback = void (*)(const SPerPointDataRead *record, TFieldValueMap *map,
                                           const TGeographicPoint &origin);
// Asked during a read; true stops it.
using TPerPointDataCancelTest = bool (*)();

// The file side of a per-point data store: writes, reads and exports one file. A
// recording period runs from Open to Close; points count only once the period's
// set-up has been taken, and the first point of every period is written complete.
class TPerPointDataIo
{
public:
    TPerPointDataIo() = default;
    TPerPointDataIo(const TPerPointDataIo &) = delete;
    TPerPointDataIo &operator=(const TPerPointDataIo &) = delete;
    virtual ~TPerPointDataIo() = default;

    // The current period's set-up has been taken.
    virtual bool IsStarted() const;
    virtual bool AddPoint(const SPerPointData &point) = 0;
    virtual bool WriteInitialSetup(const SPerPointDataSetup &setup) = 0;
    // Removes the file and what an export left beside it, then opens the same path again.
    virtual bool DeleteFiles();
    // Writes what is pending and ends the period; forgetPath leaves no file chosen.
    // What cannot be written by then is lost.
    virtual void Close(bool forgetPath);
    // Ends the period and chooses the file for the next one; the file itself is first
    // touched by a write.
    virtual bool Open(const QString &path);
    virtual bool ExportCsv() = 0;
    virtual bool CopyCsvExport(const QString &targetFolder) = 0;
    virtual bool RemoveCsvExport() = 0;
    virtual bool Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
                      TPerPointDataCancelTest cancelled) = 0;
    // Writes whatever is pending; false when it could not be written (it stays pending).
    virtual bool Flush();
    // Writes the pending data when it is due, or whenever there is some with force.
    virtual bool Write(bool force) = 0;

protected:
    // Drops what failed writes left pending.
    virtual void DiscardPending() = 0;

    bool m_NextPointComplete = true;
    bool m_Started = false;
    QString m_Path;
};

#endif
