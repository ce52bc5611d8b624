#ifndef TPERPOINTDATAIOJOB_H
#define TPERPOINTDATAIOJOB_H

#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "SPpdChangeSet.h"
#include "TPerPointDataIo.h"
#include "TPerPointDataJob.pb.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstddef>

class PbfJobPpd;
class PbfJobPpdInitialSetup;
class QSettings;
class TPerPointDataStream;

// The per-point data file of a job. The set-up and the changes of every point gather in
// one pending element, which is appended to the file as one gzip member once it has
// grown past FlushThreshold bytes, once its oldest data has waited FlushIntervalMs, or
// when a flush is asked for. Decompressed, the file is the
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
    // Pending data that has waited this long is written without being asked, however
    // little it is: a power cut takes no more than that of the recording.
    static constexpr qint64 FlushIntervalMs = 1000;
    // While the file cannot be written, points are kept up to this pending size; later
    // ones are dropped, and the first point kept after the gap is written complete.
    static constexpr size_t PendingLimit = 1024 * 1024;
    // After a member could not be written to the opened file (a full drive), a write that
    // is not forced waits until this many further points have been taken: every failing
    // attempt costs the serialization and compression of all that is pending, too much
    // to repeat at every epoch.
    static constexpr int RetryPoints = 50;

    TPerPointDataIoJob();
    ~TPerPointDataIoJob() override;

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

    // Tells the user log and the trouble codes that the per-point data file at filePath
    // broke the format: condition, the text of the check that failed, was checked at
    // line of sourceFile.
    static void ReportMalformedData(const QString &condition, const QString &filePath, const QString &sourceFile,
                                    int line);

    // Export of a job's per-point data, by its folder F named J: F/J_PPD.ini holds the
    // set-up, F/J_PPD_FullData.csv a line per point. One export at a time (the state is
    // class-wide): the logging coordinator's thread runs them all. An export that fails
    // leaves neither file behind.
    static bool ExportCsvFile(const QString &jobFolder);
    // Copies both files of an export into targetFolder, making it when missing; true
    // when there was nothing to copy or both copies succeeded.
    static bool CopyCsvExportFiles(const QString &jobFolder, const QString &targetFolder);
    static bool RemoveCsvExportFiles(const QString &jobFolder);

    // Appends text, as UTF-8, to the point file of the export; false when not every byte
    // could be written, or the file is not open (which is reported).
    static bool WriteCsv(const QString &text);

protected:
    void DiscardPending() override;

private:
    // The export's lines and set-up keys, from the class-wide records below.
    static bool WriteCsvHeader();
    static bool WriteCsvRow();
    static bool WriteCsvLines(bool withHeader);
    static bool WriteIniSetup(QSettings &settings);
    static bool ExportElements(TPerPointDataStream &stream, QSettings &settings, const QString &path);
    static bool DecodeSetup(const PbfJobPpdInitialSetup &initialSetupFrom, const QString &path);
    static bool DecodePoint(const PbfJobPpd &ppd, const QString &path, bool &completeSensorData);
    QString Folder() const;

    // The point file being written, the current point and the latest set-up.
    static QFile ms_CsvExportFile;
    static SJobPerPointData ms_CurrentExportCsvData;
    static SJobPerPointDataInitialSetup ms_CurrentExportIniSetupData;

    // Notes that the pending element gained data; the first since the last write starts
    // the wait for the timed write.
    void NotePending();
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
    // Since when the oldest pending data waits; invalid while nothing waits.
    QElapsedTimer m_PendingSince;
    // The last write failed; one user-log entry tells of each run of failures.
    bool m_WriteFailing = false;
    // Points still to take before an unforced write is tried again; 0: no wait.
    int m_RetryWait = 0;
    // Size of the file when this writer last left it whole; -1 after Open, when nothing
    // is known of what an earlier run left behind.
    qint64 m_WholeSize = -1;
};

#endif
