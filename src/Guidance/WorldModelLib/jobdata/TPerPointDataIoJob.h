#ifndef TPERPOINTDATAIOJOB_H
#define TPERPOINTDATAIOJOB_H

#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "SPpdChangeSet.h"
#include "TPerPointDataIo.h"
#include "TPerPointDataJob.pb.h"

#include <cstddef>

class QFile;

// The per-point data file of a job. The set-up and the changes of every point gather in
// one pending element, which is appended to the file as one gzip member once it has
// grown past FlushThreshold bytes or a flush is asked for. Decompressed, the file is the
// magic number, then per member a varint length and the element's bytes.
class TPerPointDataIoJob : public TPerPointDataIo
{
public:
    // First item of every file, as a varint (bytes B9 AF 8A 9D 05).
    static constexpr quint32 FileMagic = 0x53A297B9;
    // Format version carried by the first element of every recording period.
    static constexpr quint32 FormatVersion = 2;
    // A pending element of more bytes than this is written without being asked.
    static constexpr size_t FlushThreshold = 10239;
    // While the file cannot be written, points are kept up to this pending size; later
    // ones are dropped, and the first point kept after the gap is written complete.
    static constexpr size_t PendingLimit = 1024 * 1024;
    // After a member could not be written to the opened file (a full drive), a write that
    // is not forced waits until this many further points have been taken: every failing
    // attempt costs the serialization and compression of all that is pending, too much
    // to repeat at every epoch.
    static constexpr int RetryPoints = 50;

    TPerPointDataIoJob();

    bool AddPoint(const SPerPointData &point) override;
    bool WriteInitialSetup(const SPerPointDataSetup &setup) override;
    bool Open(const QString &path) override;
    bool ExportCsv() override;
    bool CopyCsvExport(const QString &targetFolder) override;
    bool RemoveCsvExport() override;
    bool Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
              TPerPointDataCancelTest cancelled) override;
    // True once the member is on the medium. False when the file could not be opened or
    // the member not written whole and synchronised, or while an unforced write waits
    // after a full drive; then nothing is appended and the element stays pending for the
    // next write. Before the first member of a period, and whenever the file is not as
    // the last write left it, a tail that no reader gets past (a member cut short or
    // zero-filled by a power cut or a killed console) is cut off first: members appended
    // behind it would be lost to every reader.
    bool Write(bool force) override;

    // Export of another job's per-point data, by its folder.
    static bool ExportCsvFile(const QString &jobFolder);
    static bool CopyCsvExportFiles(const QString &jobFolder, const QString &targetFolder);
    static bool RemoveCsvExportFiles(const QString &jobFolder);

protected:
    void DiscardPending() override;

private:
    bool CutDamagedTail(QFile &file);
    bool AppendMember(QFile &file);
    void ReportWriteResult(bool written);

    SPpdChangeSet m_Changes;
    bool m_NewPeriod = true;
    PbfJobPpdFileElement m_Element;
    SJobPerPointData m_Current;
    SJobPerPointData m_Previous;
    SJobPerPointDataInitialSetup m_Setup;
    // Serialized size of the pending element, kept up to date as it grows.
    size_t m_PendingBytes = 0;
    // The last write failed; one user-log entry tells of each run of failures.
    bool m_WriteFailing = false;
    // Points still to take before an unforced write is tried again; 0: no wait.
    int m_RetryWait = 0;
    // Size of the file when this writer last left it whole; -1 after Open, when nothing
    // is known of what an earlier run left behind.
    qint64 m_WholeSize = -1;
};

#endif
