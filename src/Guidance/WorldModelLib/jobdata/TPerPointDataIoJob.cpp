#include "TPerPointDataIoJob.h"

#include "WorldModelNumbers.h"

#include "FeatureQueries.h"
#include "PerPointDataMapping.h"
#include "PerPointDataStream.h"
#include "RecordingStorage.h"
#include "SJobPerPointDataRead.h"
#include "TBrandSpecifics.h"
#include "TMediumSync.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QFile>
#include <QFileInfo>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <zlib.h>


#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A run of failed writes and a cut-off damaged tail are told once each, like a
// malformed file, without a filter.
constexpr int FileLogCategory = 0;
const QString FileLogSource = QStringLiteral("TPerPointDataIoJob::Write");
// A malformed file is told through the log entries that need no filter.
constexpr int MalformedLogKind = 0;
constexpr int MalformedLogFlag = 2;
constexpr int MalformedLogCode = 20017;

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

// How far a reader gets through a per-point data file: the end of the leading run of
// whole gzip members, the first of which begins with the magic number (0 when it does
// not, as nothing after it would be read either). None when the file cannot be read
// through, so that nothing is cut on a guess.
std::optional<qint64> ReadableLength(QIODevice &in)
{
    z_stream stream {};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    quint8 magic[5];
    const int magicSize = static_cast<int>(
        google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(TPerPointDataIoJob::FileMagic, magic) - magic);
    QByteArray head;
    bool firstMember = true;
    qint64 memberStart = 0;
    qint64 readable = 0;
    std::vector<char> input(1 << 16);
    std::vector<char> output(1 << 16);
    std::optional<qint64> result;
    for (;;) {
        if (stream.avail_in == 0) {
            const qint64 read = in.read(input.data(), static_cast<qint64>(input.size()));
            if (read <= 0) {
                if (read == 0)
                    result = readable;
                break;
            }
            stream.next_in = reinterpret_cast<Bytef *>(input.data());
            stream.avail_in = static_cast<uInt>(read);
        }
        stream.next_out = reinterpret_cast<Bytef *>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (firstMember && head.size() < magicSize) {
            const int produced = static_cast<int>(output.size() - stream.avail_out);
            head.append(output.data(), std::min(produced, magicSize - head.size()));
        }
        if (status == Z_STREAM_END) {
            if (firstMember && head != QByteArray(reinterpret_cast<const char *>(magic), magicSize)) {
                result = 0;
                break;
            }
            firstMember = false;
            readable = memberStart + static_cast<qint64>(stream.total_in);
            memberStart = readable;
            inflateReset(&stream);
        } else if (status == Z_MEM_ERROR) {
            break;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            result = readable;
            break;
        }
    }
    inflateEnd(&stream);
    return result;
}

} // namespace

TPerPointDataIoJob::TPerPointDataIoJob()
{
    GOOGLE_PROTOBUF_VERIFY_VERSION;
}

TPerPointDataIoJob::~TPerPointDataIoJob()
{
    RecordingStorage::Forget(m_WriteFailing);
}

bool TPerPointDataIoJob::Open(const QString &path)
{
    const bool newFile = path != m_Path;
    const bool opened = TPerPointDataIo::Open(path);
    // Another job's file is told of on its own first failure.
    if (newFile)
        RecordingStorage::Forget(m_WriteFailing);
    m_NewPeriod = true;
    m_WholeSize = -1;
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
    NotePending();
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
    NotePending();
    return Write(false) && filled;
}

void TPerPointDataIoJob::NotePending()
{
    if (!m_PendingSince.isValid())
        m_PendingSince.start();
}

bool TPerPointDataIoJob::Write(bool force)
{
    // Data taken before the job's file is chosen waits for it, as it always did.
    const bool due = m_PendingBytes > FlushThreshold
                     || (!m_Path.isEmpty() && m_PendingSince.isValid() && m_PendingSince.elapsed() >= FlushIntervalMs);
    if (m_PendingBytes == 0 || (!force && !due))
        return true;
    // Without a file there is nothing to write to, which is no failing store: no alarm,
    // no log line naming an empty path.
    if (m_Path.isEmpty())
        return false;
    if (!force && m_RetryWait > 0)
        return false;

    QFile file(m_Path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
    // The drive's last bytes are left for the log line and the alarm that tell of it.
    const bool written = opened && RecordingStorage::HasRoom(m_Path, qint64(m_PendingBytes)) && CutDamagedTail(file)
                         && AppendMember(file);
    file.close();
    ReportWriteResult(written);
    // A file that cannot be opened costs little to try again.
    m_RetryWait = opened && !written ? RetryPoints : 0;
    if (written) {
        m_Element.Clear();
        m_PendingBytes = 0;
        m_PendingSince.invalidate();
    }
    return written;
}

bool TPerPointDataIoJob::CutDamagedTail(QFile &file)
{
    const qint64 size = file.size();
    if (size == 0 || size == m_WholeSize)
        return true;
    QFile reader(file.fileName());
    const std::optional<qint64> readable =
        reader.open(QIODevice::ReadOnly) ? ReadableLength(reader) : std::optional<qint64>();
    if (!readable || (*readable < size && !file.resize(*readable)))
        return false;
    if (*readable < size && UserLogAccessorPtr)
        UserLogAccessorPtr->Log(FileLogCategory, FileLogKind, FileLogFlag, FileLogLevel,
                                QStringLiteral("Damaged end of per-point data cut off: %1 of %2 bytes of %3 kept")
                                    .arg(*readable)
                                    .arg(size)
                                    .arg(m_Path),
                                FileLogSource);
    return true;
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
    // A member is written only once a power cut can no longer take it.
    // A new file is found after a power cut only once its folder's entry is on the medium.
    written = written && TMediumSync::Flush(file)
              && (sizeBefore > 0 || TMediumSync::SyncFolder(QFileInfo(m_Path).absolutePath()));

    if (written) {
        m_NewPeriod = false;
        m_WholeSize = file.size();
        return true;
    }
    // A partial member would hide every later one from a reader; one left behind is
    // looked for again before the next member.
    m_WholeSize = file.resize(sizeBefore) ? sizeBefore : -1;
    if (newPeriod) {
        m_Element.clear_version();
        m_Element.clear_pellmar_version();
    }
    return false;
}

void TPerPointDataIoJob::ReportWriteResult(bool written)
{
    RecordingStorage::NoteWriteResult(written, m_WriteFailing, [this] {
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(FileLogCategory, FileLogKind, FileLogFlag, FileLogLevel,
                                    QStringLiteral("Per-point data cannot be written to %1").arg(m_Path),
                                    FileLogSource);
    });
}

void TPerPointDataIoJob::DiscardPending()
{
    m_Element.Clear();
    m_PendingBytes = 0;
    m_PendingSince.invalidate();
}

bool TPerPointDataIoJob::Read(TPerPointDataReadCallback callback, TFieldValueMap *map, const TGeographicPoint &origin,
                              TPerPointDataCancelTest cancelled)
{
    Flush();
    TPerPointDataStream stream(m_Path);
    if (stream.Open() != TPerPointDataStream::EOpen::Opened)
        return false;

    SJobPerPointDataRead record;
    PbfJobPpdFileElement element;
    bool malformed = false;
    while (stream.NextElement(element, malformed)) {
        for (const PbfJobPpdOrChangeSetup &entry : element.ppd_or_change_setup()) {
            if (!entry.has_ppd())
                continue;
            const PbfJobPpd &ppd = entry.ppd();
            if (ppd.has_gps_data()) {
                const PbfGPSData &gps = ppd.gps_data();
                if (gps.has_implement_latitude_degrees())
                    record.m_ImplementLatitude = gps.implement_latitude_degrees();
                if (gps.has_implement_longitude_degrees())
                    record.m_ImplementLongitude = gps.implement_longitude_degrees();
                if (gps.has_implement_heading_degrees())
                    record.m_ImplementHeading = gps.implement_heading_degrees();
            }
            if (ppd.has_sensor_data()) {
                const PbfSensorData &sd = ppd.sensor_data();
                if (!PPD_CHECKED(sd.has_type(), m_Path))
                    return false;
                if (sd.type() == PBF_ST_BELVOR_NITROVA && sd.has_is_online()) {
                    record.m_IsSensorOnline = sd.is_online();
                    const PbfSensorValue *found = nullptr;
                    if (sd.is_data_sparse()) {
                        const auto match = std::find_if(sd.data().begin(), sd.data().end(),
                                                        [](const PbfSensorValue &value) {
                                                            return value.has_attribute_id()
                                                                   && value.attribute_id() == 1;
                                                        });
                        if (match != sd.data().end())
                            found = &*match;
                    } else if (sd.data_size() > 1) {
                        found = &sd.data(1);
                    }
                    if (found) {
                        const PbfSensorValue &sv = *found;
                        if (!PPD_CHECKED(sv.has_value(), m_Path))
                            return false;
                        record.m_SensorValue = sv.value();
                    }
                }
            }
            callback(&record, map, origin);
        }
        if (cancelled && cancelled())
            return true;
    }
    return !malformed;
}

void TPerPointDataIoJob::ReportMalformedData(const QString &condition, const QString &filePath,
                                             const QString &sourceFile, int line)
{
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    const QString version = brand ? brand->GetSoftwareVersionBeautified() : QString();
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(MalformedLogKind, MalformedLogFlag, MalformedLogCode,
                                QStringLiteral("Malformed per-point data encountered in %1.").arg(filePath),
                                QStringLiteral("Condition failed: (%1). Software version: %2, source file: %3, "
                                               "line number: %4.")
                                    .arg(condition, version, sourceFile)
                                    .arg(line));
    if (TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(MalformedLogCode, 0, QStringLiteral("E"),
                                              QStringLiteral("Malformed per-point data encountered."));
}
