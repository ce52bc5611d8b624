#include "TPerPointDataIoJob.h"

#include "FeatureQueries.h"
#include "PerPointDataMapping.h"
#include "TBrandSpecifics.h"
#include "TUserLogAccessor.h"

#include <QFile>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <string>

namespace {

// A run of failed writes is told once, like a malformed file, without a filter.
constexpr int WriteFailureLogCategory = 0;
constexpr int WriteFailureLogKind = 0;
constexpr int WriteFailureLogFlag = 0;
constexpr int WriteFailureLogLevel = 2;

// The console's software version as the file stores it, worked out once per process.
const std::string &FileSoftwareVersion()
{
    static const std::string version = [] {
        const TAppFeatures *features = GetAppFeatures();
        const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
        const QByteArray text = brand ? brand->GetSoftwareVersionBeautified().toUtf8() : QByteArray();
        return std::string(text.constData(), static_cast<size_t>(text.size()));
    }();
    return version;
}

} // namespace

TPerPointDataIoJob::TPerPointDataIoJob()
{
    GOOGLE_PROTOBUF_VERIFY_VERSION;
}

bool TPerPointDataIoJob::Open(const QString &path)
{
    const bool opened = TPerPointDataIo::Open(path);
    m_NewPeriod = true;
    return opened;
}

bool TPerPointDataIoJob::WriteInitialSetup(const SPerPointDataSetup &setup)
{
    if (IsStarted())
        return true;
    const auto *jobSetup = dynamic_cast<const SJobPerPointDataInitialSetup *>(&setup);
    if (!jobSetup)
        return false;
    const bool flushed = Flush();
    m_Setup = *jobSetup;
    const bool filled = FillInitialSetup(m_Element.mutable_initial_setup(), m_Setup);
    m_PendingBytes = m_Element.ByteSizeLong();
    m_Started = true;
    return flushed && filled;
}

bool TPerPointDataIoJob::AddPoint(const SPerPointData &point)
{
    if (!IsStarted())
        return true;
    const auto *jobPoint = dynamic_cast<const SJobPerPointData *>(&point);
    if (!jobPoint)
        return false;
    m_Current = *jobPoint;
    if (m_RetryWait > 0)
        --m_RetryWait;
    if (m_PendingBytes > PendingLimit && !Write(false)) {
        // The file keeps refusing what is pending: this point is dropped, and the first
        // point taken after the gap stands on its own, so the points kept stay a gapless
        // chain of changes.
        m_NextPointComplete = true;
        m_Previous = m_Current;
        return false;
    }
    ComputeChanges(m_Changes, m_NextPointComplete, m_Current, m_Previous);
    m_NextPointComplete = false;
    m_Previous = m_Current;
    if (!m_Changes.write)
        return true;

    PbfJobPpdOrChangeSetup *entry = m_Element.add_ppd_or_change_setup();
    const bool filled = FillPoint(entry->mutable_ppd(), m_Current, m_Changes);
    // The element grows by the entry with its tag and length, so its size is known
    // without walking every point again.
    const size_t entryBytes = entry->ByteSizeLong();
    m_PendingBytes += 1 + google::protobuf::io::CodedOutputStream::VarintSize32(static_cast<quint32>(entryBytes))
                      + entryBytes;
    return Write(false) && filled;
}

bool TPerPointDataIoJob::Write(bool force)
{
    if (m_PendingBytes == 0 || (!force && m_PendingBytes <= FlushThreshold))
        return true;
    if (!force && m_RetryWait > 0)
        return false;

    QFile file(m_Path);
    const bool opened = !m_Path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append);
    const bool written = opened && AppendMember(file);
    file.close();
    ReportWriteResult(written);
    // A file that cannot be opened costs little to try again.
    m_RetryWait = opened && !written ? RetryPoints : 0;
    if (written) {
        m_Element.Clear();
        m_PendingBytes = 0;
    }
    return written;
}

bool TPerPointDataIoJob::AppendMember(QFile &file)
{
    using namespace google::protobuf::io;

    const qint64 sizeBefore = file.size();
    const bool newPeriod = m_NewPeriod;
    if (newPeriod) {
        m_Element.set_version(FormatVersion);
        m_Element.set_pellmar_version(FileSoftwareVersion());
    }

    bool written = true;
    {
        FileOutputStream fileStream(file.handle());
        GzipOutputStream gzipStream(&fileStream);
        {
            CodedOutputStream codedStream(&gzipStream);
            if (sizeBefore == 0)
                codedStream.WriteVarint32(FileMagic);
            const std::string bytes = m_Element.SerializeAsString();
            codedStream.WriteVarint32(static_cast<quint32>(bytes.size()));
            codedStream.WriteString(bytes);
            written = !codedStream.HadError();
        }
        written = gzipStream.Close() && written;
        written = fileStream.Flush() && written;
    }

    if (written) {
        m_NewPeriod = false;
        return true;
    }
    // A partial member would hide every later one from a reader.
    file.resize(sizeBefore);
    if (newPeriod) {
        m_Element.clear_version();
        m_Element.clear_pellmar_version();
    }
    return false;
}

void TPerPointDataIoJob::ReportWriteResult(bool written)
{
    if (!written && !m_WriteFailing && UserLogAccessorPtr)
        UserLogAccessorPtr->Log(WriteFailureLogCategory, WriteFailureLogKind, WriteFailureLogFlag,
                                WriteFailureLogLevel, QStringLiteral("Per-point data cannot be written to %1").arg(m_Path),
                                QStringLiteral("TPerPointDataIoJob::Write"));
    m_WriteFailing = !written;
}

void TPerPointDataIoJob::DiscardPending()
{
    m_Element.Clear();
    m_PendingBytes = 0;
}

bool TPerPointDataIoJob::ExportCsv()
{
    return false;
}

bool TPerPointDataIoJob::CopyCsvExport(const QString &)
{
    return false;
}

bool TPerPointDataIoJob::RemoveCsvExport()
{
    return false;
}

bool TPerPointDataIoJob::Read(TPerPointDataReadCallback, TFieldValueMap *, const TGeographicPoint &,
                              TPerPointDataCancelTest)
{
    return false;
}

bool TPerPointDataIoJob::ExportCsvFile(const QString &)
{
    return false;
}

bool TPerPointDataIoJob::CopyCsvExportFiles(const QString &, const QString &)
{
    return false;
}

bool TPerPointDataIoJob::RemoveCsvExportFiles(const QString &)
{
    return false;
}
