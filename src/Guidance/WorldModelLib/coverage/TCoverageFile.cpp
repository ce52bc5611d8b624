#include "TCoverageFile.h"

#include "LocalPlaneConversion.h"
#include "TBoomSectionState.h"
#include "TCoverageSegment.h"
#include "TMediumSync.h"
#include "TSystemSettings.h"
#include "WorldPointHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <cstring>

const QString TCoverageFile::EdgeOffsetExtension = QStringLiteral(".wl");
const QString TCoverageFile::BoomInfix = QStringLiteral("_boom");

namespace {

constexpr int FieldSize = 4;

bool WriteWord(QIODevice &device, quint32 word)
{
    uchar bytes[FieldSize];
    qToLittleEndian(word, bytes);
    return device.write(reinterpret_cast<const char *>(bytes), FieldSize) == FieldSize;
}

bool ReadWord(QIODevice &device, quint32 &word)
{
    uchar bytes[FieldSize];
    if (device.read(reinterpret_cast<char *>(bytes), FieldSize) != FieldSize)
        return false;
    word = qFromLittleEndian<quint32>(bytes);
    return true;
}

bool WriteFloat(QIODevice &device, float value)
{
    quint32 word;
    std::memcpy(&word, &value, sizeof word);
    return WriteWord(device, word);
}

bool ReadFloat(QIODevice &device, float &value)
{
    quint32 word;
    if (!ReadWord(device, word))
        return false;
    std::memcpy(&value, &word, sizeof value);
    return true;
}

bool WriteInt(QIODevice &device, qint32 value)
{
    return WriteWord(device, static_cast<quint32>(value));
}

bool ReadInt(QIODevice &device, qint32 &value)
{
    quint32 word;
    if (!ReadWord(device, word))
        return false;
    value = static_cast<qint32>(word);
    return true;
}

double ReadDouble(const char *bytes)
{
    const quint64 word = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void WriteDouble(double value, char *bytes)
{
    quint64 word;
    std::memcpy(&word, &value, sizeof word);
    qToLittleEndian(word, bytes);
}

int ClampedValueCount(int valueCount)
{
    return std::clamp(valueCount, 0, TCoverageSegment::ValueCount);
}

qint64 RecordSize(int valueCount)
{
    return FieldSize * (5 + ClampedValueCount(valueCount));
}

bool IsChannel(int channel)
{
    return channel >= 0 && channel < TCoverageSegment::ValueCount;
}

// Further channels beyond the sample's values are stored as 0 and dropped when read,
// so the entries keep the size the channel list gives them.
float ChannelValue(const TCoverageSegment &segment, int channel)
{
    return IsChannel(channel) ? segment.values[std::size_t(channel)] : 0.0f;
}

TWorldPoint Reprojected(const TWorldPoint &point, const TGeographicPoint &from, const TGeographicPoint &to)
{
    return GeoToLocal(LocalToGeo(point, from), to);
}

// North and east in a plane do not depend on the height of its reference, so planes
// about one place are one plane.
bool SamePlane(const TGeographicPoint &a, const TGeographicPoint &b)
{
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

// Within one plane the round trip through the globe would only add rounding noise.
void Reproject(TCoverageSegment &segment, const TGeographicPoint &from, const TGeographicPoint &to)
{
    if (SamePlane(from, to))
        return;
    segment.Set(Reprojected(segment.Start(), from, to), Reprojected(segment.End(), from, to));
}

// A stored plane's height is where its reference once sat, not where the ground lies:
// a sample taken back to the globe at that height would come down beside its place, by
// its distance from the reference times the height difference over the earth's radius
// (0.8 m at 10 km and 500 m). The samples lie on the ground the reading path stands on.
TGeographicPoint AtHeight(const TGeographicPoint &plane, double height)
{
    return {plane.latitude, plane.longitude, height};
}

} // namespace

TCoverageFile::TCoverageFile(const QString &fileName, int version, int boom, int valueCount,
                             const QList<int> &furtherChannels)
    : m_Boom(boom), m_Version(version), m_ValueCount(version == 1 ? 1 : ClampedValueCount(valueCount)),
      m_FurtherChannels(furtherChannels)
{
    m_MainFile.setFileName(BoomFileName(fileName, boom));
    m_Files.push_back(&m_MainFile);
    const QString base = WithoutExtension(m_MainFile.fileName(), TSystemSettings::CoverageExtension);
    if (boom == 0 && version > 2) {
        m_GPSQualityFile.setFileName(base + TSystemSettings::GPSQualityExtension);
        m_Files.push_back(&m_GPSQualityFile);
    }
    if (version > 8) {
        m_DownForceFile.setFileName(base + TSystemSettings::DownForceRateExtension);
        m_Files.push_back(&m_DownForceFile);
    }
    if (version > 10) {
        m_EdgeFile.setFileName(base + EdgeOffsetExtension);
        m_Files.push_back(&m_EdgeFile);
    }
}

TCoverageFile::~TCoverageFile() = default;

void TCoverageFile::SetSectionOffsets(const std::vector<float> &widths, float depth, const TWorldPoint &offsetPoint)
{
    QMutexLocker locker(&m_Mutex);
    m_SectionCount = int(widths.size());
    m_SectionEdges.assign(1, 0.0f);
    for (float width : widths)
        m_SectionEdges.push_back(m_SectionEdges.back() + width);
    m_Depth = depth;
    m_OffsetPoint = offsetPoint;
}

bool TCoverageFile::Append(const std::vector<TCoverageSegment> &segments, const TGeographicPoint &pathReference,
                           bool closeAfter, bool sync)
{
    QMutexLocker locker(&m_Mutex);
    // A main file without a whole header, or whose header names no place, holds nothing
    // that can be kept.
    const bool newFile = !m_MainFile.exists() || m_MainFile.size() < HeaderSize || m_HeaderDamaged;
    // Lengths before the batch, to cut a failed batch back to; -1: not in use.
    std::vector<qint64> lengths;
    bool ok = true;
    if (newFile) {
        const int slash = m_MainFile.fileName().lastIndexOf(QLatin1Char('/'));
        if (slash > 0)
            QDir().mkpath(m_MainFile.fileName().left(slash));
        QByteArray header(int(HeaderSize), '\0');
        WriteDouble(pathReference.latitude, header.data());
        WriteDouble(pathReference.longitude, header.data() + 8);
        WriteDouble(pathReference.height, header.data() + 16);
        ok = m_MainFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && m_MainFile.write(header) == HeaderSize;
        if (ok) {
            m_Reference = pathReference;
            m_HeaderDamaged = false;
            // A side file left out would leave what an older file of that name holds
            // in step with the new records, or pick up later ones out of step.
            for (QFile *file : m_Files) {
                if (!file->isOpen())
                    ok = file->open(QIODevice::WriteOnly | QIODevice::Truncate) && ok;
            }
        }
    } else {
        for (std::size_t i = 0; i < m_Files.size(); ++i) {
            QFile *file = m_Files[i];
            // Whatever follows the last record that every file held whole when they were
            // read goes first: the records appended after it would be read as its own.
            // A file that cannot be cut fails the batch and is cut at the next attempt.
            if (i < m_WholeRecordLengths.size() && m_WholeRecordLengths[i] >= 0 && file->exists() &&
                file->size() > m_WholeRecordLengths[i] && !file->resize(m_WholeRecordLengths[i]))
                ok = false;
            // A side file that misses this batch would be read out of step once a later
            // batch reaches it.
            if (file->exists() && !file->isOpen() && !file->open(QIODevice::WriteOnly | QIODevice::Append))
                ok = false;
            lengths.push_back(file->isOpen() ? file->size() : -1);
        }
        ok = m_MainFile.isOpen() && ok;
    }
    // A new main file starts every file afresh.
    if (newFile)
        m_WholeRecordLengths.clear();

    // Record indexes count positions in the main file.
    int counter = newFile ? 0 : m_RecordCounter;
    for (auto segment = segments.begin(); ok && segment != segments.end(); ++segment) {
        TCoverageSegment record(*segment);
        Reproject(record, pathReference, m_Reference);
        ok = WriteSegment(record, counter);
        if (ok)
            ++counter;
    }
    // A batch reported stored is on the medium: a power cut after it loses nothing of it.
    // The main file goes last, so that a main file that reaches its batch's end on the
    // medium tells that the side files' entries are there too.
    for (auto file = m_Files.rbegin(); file != m_Files.rend(); ++file) {
        if ((*file)->isOpen()) {
            ok = (sync ? TMediumSync::Flush(**file) : (*file)->flush()) && ok;
            if (closeAfter && sync)
                (*file)->close();
        }
    }
    if (ok) {
        m_RecordCounter = counter;
        m_WholeRecordLengths.clear();
        return true;
    }

    // Side files one entry ahead of the main file would misread every later record,
    // so every file goes back to where it was before this batch.
    CloseFiles();
    for (std::size_t i = 0; i < m_Files.size(); ++i) {
        if (newFile)
            m_Files[i]->remove();
        else if (lengths[i] >= 0)
            QFile::resize(m_Files[i]->fileName(), lengths[i]);
    }
    return false;
}

bool TCoverageFile::Sync()
{
    QMutexLocker locker(&m_Mutex);
    bool ok = true;
    // The main file last, as in Append.
    for (auto file = m_Files.rbegin(); file != m_Files.rend(); ++file) {
        if ((*file)->isOpen())
            ok = TMediumSync::Flush(**file) && ok;
    }
    return ok;
}

TCoverageFile::SBoomBatch TCoverageFile::NextBatch(std::size_t records) const
{
    QMutexLocker locker(&m_Mutex);
    SBoomBatch batch;
    batch.boom = m_Boom;
    const qint64 size = m_MainFile.exists() ? m_MainFile.size() : 0;
    // As Append sees it: a file it starts afresh, or one it first cuts back to its last
    // whole record.
    if (size < HeaderSize || m_HeaderDamaged) {
        batch.begins = 0;
        batch.ends = HeaderSize;
    } else {
        const bool cut = !m_WholeRecordLengths.empty() && m_WholeRecordLengths.front() >= 0
                         && size > m_WholeRecordLengths.front();
        batch.begins = cut ? m_WholeRecordLengths.front() : size;
        batch.ends = batch.begins;
    }
    batch.ends += qint64(records) * RecordSize(m_ValueCount);
    return batch;
}

bool TCoverageFile::WriteSegment(const TCoverageSegment &segment, int recordIndex)
{
    TCoverageSegment record(segment);
    record.sectionMask = ReversedMask(segment.sectionMask);
    bool ok = true;
    if (m_GPSQualityFile.isOpen())
        ok = WriteFloat(m_GPSQualityFile, record.gpsQuality);
    if (m_EdgeFile.isOpen()) {
        ok = WriteFloat(m_EdgeFile, record.depth) && ok;
        ok = WriteInt(m_EdgeFile, qint32(record.edgeOffsets.size())) && ok;
        for (float offset : record.edgeOffsets)
            ok = WriteFloat(m_EdgeFile, offset) && ok;
    }
    if (!m_FurtherChannels.isEmpty() && m_DownForceFile.isOpen()) {
        ok = WriteInt(m_DownForceFile, recordIndex) && ok;
        for (int channel : m_FurtherChannels)
            ok = WriteFloat(m_DownForceFile, ChannelValue(record, channel)) && ok;
    }
    return WriteRecord(m_MainFile, record, m_ValueCount) && ok;
}

void TCoverageFile::ReadAll(bool reproject, const TGeographicPoint &target, std::vector<TCoverageSegment> &out)
{
    QMutexLocker locker(&m_Mutex);
    CloseFiles();
    m_WholeRecordLengths.clear();
    for (QFile *file : m_Files) {
        if (file->exists())
            file->open(QIODevice::ReadOnly);
    }
    const QByteArray header = m_MainFile.isOpen() ? m_MainFile.read(HeaderSize) : QByteArray();
    m_HeaderDamaged = false;
    if (header.size() == HeaderSize) {
        m_Reference.Set(ReadDouble(header.constData()), ReadDouble(header.constData() + 8),
                        ReadDouble(header.constData() + 16));
        m_HeaderDamaged = !IsPlausibleGeodetic(m_Reference);
    }
    if (header.size() == HeaderSize && !m_HeaderDamaged) {
        m_RecordCounter = 0;
        TCoverageSegment segment;
        TCoverageSegment lastGood;
        bool breakArmed = false;
        RememberWholeRecordLengths();
        while (ReadSegment(segment, m_RecordCounter)) {
            ++m_RecordCounter;
            RememberWholeRecordLengths();
            if (!segment.IsDegenerate()) {
                if (reproject)
                    Reproject(segment, AtHeight(m_Reference, target.height), target);
                if (m_Version <= 10) {
                    const TWorldPoint along = -segment.Direction();
                    const TWorldPoint across(-along.y, along.x);
                    const TWorldPoint shift = across * m_OffsetPoint.x + along * m_OffsetPoint.y;
                    segment.Set(segment.Start() + shift, segment.End() + shift);
                    segment.SetSectionState(MakeBoomSectionState(segment.sectionMask, unsigned(m_SectionCount)),
                                            m_SectionEdges);
                    segment.depth = m_Depth;
                }
                out.push_back(segment);
                lastGood = segment;
                breakArmed = true;
            } else if (breakArmed) {
                TCoverageSegment switchOff(lastGood);
                switchOff.sectionMask = 0;
                switchOff.edgeOffsets.clear();
                out.push_back(switchOff);
                breakArmed = false;
            }
        }
    }
    CloseFiles();
}

// False unless every file in use holds this record whole. A side file cut short by a
// power loss would otherwise hand its next entries to the wrong records: every record
// after the cut would lose its section runs, and the records appended next would be read
// as the torn one's. A side file that is not there holds nothing to keep in step.
bool TCoverageFile::ReadSegment(TCoverageSegment &segment, int recordIndex)
{
    if (!ReadRecord(m_MainFile, segment, m_ValueCount))
        return false;
    segment.sectionMask = ReversedMask(segment.sectionMask);
    if (m_GPSQualityFile.isOpen() && !ReadFloat(m_GPSQualityFile, segment.gpsQuality))
        return false;
    if (m_Version > 10) {
        qint32 count = 0;
        if (m_EdgeFile.isOpen()) {
            if (!ReadFloat(m_EdgeFile, segment.depth) || !ReadInt(m_EdgeFile, count))
                return false;
            // A negative count has always read as no offsets.
            count = std::max<qint32>(count, 0);
            if (m_EdgeFile.bytesAvailable() < qint64(count) * FieldSize)
                return false;
        }
        segment.edgeOffsets.resize(std::size_t(count));
        for (float &offset : segment.edgeOffsets) {
            if (!ReadFloat(m_EdgeFile, offset))
                return false;
        }
    }
    if (!m_FurtherChannels.isEmpty()) {
        bool present = false;
        if (m_DownForceFile.isOpen()) {
            const qint64 available = m_DownForceFile.bytesAvailable();
            const QByteArray index = m_DownForceFile.peek(FieldSize);
            // Entries go in record order, so bytes too few for an index are the torn
            // entry of this record or a later one.
            if (available > 0 && index.size() < FieldSize)
                return false;
            present = index.size() == FieldSize && qFromLittleEndian<qint32>(index.constData()) == recordIndex;
            if (present && available < FieldSize * (1 + qint64(m_FurtherChannels.size())))
                return false;
        }
        if (present)
            m_DownForceFile.skip(FieldSize);
        for (int channel : m_FurtherChannels) {
            float value = 0.0f;
            if (present)
                ReadFloat(m_DownForceFile, value);
            if (IsChannel(channel))
                segment.values[std::size_t(channel)] = present ? value : 0.0f;
        }
    }
    return true;
}

void TCoverageFile::DeleteFiles()
{
    QMutexLocker locker(&m_Mutex);
    for (QFile *file : m_Files)
        file->remove();
}

TGeographicPoint TCoverageFile::GetReference() const
{
    QMutexLocker locker(&m_Mutex);
    return m_Reference;
}

void TCoverageFile::SplitLegacyFile(const QString &fileName, int boomCount)
{
    QMutexLocker locker(&m_Mutex);
    QFile maskFile(WithoutExtension(fileName, TSystemSettings::CoverageExtension) +
                   TSystemSettings::BoomMaskExtension);
    if (m_Boom <= 0 || m_MainFile.exists() || !maskFile.exists())
        return;
    QFile shared(fileName);
    if (!maskFile.open(QIODevice::ReadOnly) || !shared.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = shared.read(HeaderSize);
    if (header.size() != HeaderSize)
        return;
    CloseFiles();
    bool ok = m_MainFile.open(QIODevice::WriteOnly) && m_MainFile.write(header) == HeaderSize;
    const qint64 recordSize = RecordSize(m_ValueCount);
    while (ok) {
        const QByteArray record = shared.read(recordSize);
        if (record.size() != recordSize)
            break;
        maskFile.read(qint64(std::max(boomCount, 0)) * FieldSize);
        ok = m_MainFile.write(record) == recordSize;
    }
    ok = TMediumSync::Flush(m_MainFile) && ok;
    m_MainFile.close();
    // A part-written copy would pass for this boom's coverage from now on.
    if (!ok)
        m_MainFile.remove();
}

QString TCoverageFile::BoomFileName(const QString &fileName, int boom)
{
    if (boom == 0)
        return fileName;
    return WithoutExtension(fileName, TSystemSettings::CoverageExtension) +
           BoomInfix + QString::number(boom) + TSystemSettings::CoverageExtension;
}

QString TCoverageFile::WithoutExtension(const QString &name, const QString &extension)
{
    return name.left(std::max(0, name.size() - extension.size()));
}

bool TCoverageFile::HoldsRecords(const QString &mainFileName)
{
    return QFileInfo(mainFileName).size() > HeaderSize;
}

bool TCoverageFile::ReadRecord(QIODevice &device, TCoverageSegment &segment, int valueCount)
{
    float startX, startY, endX, endY;
    quint32 mask;
    if (!ReadFloat(device, startX) || !ReadFloat(device, startY) || !ReadFloat(device, endX) ||
        !ReadFloat(device, endY) || !ReadWord(device, mask))
        return false;
    segment.Set(TWorldPoint(startX, startY), TWorldPoint(endX, endY));
    segment.sectionMask = mask;
    for (int i = 0; i < ClampedValueCount(valueCount); ++i) {
        if (!ReadFloat(device, segment.values[std::size_t(i)]))
            return false;
    }
    return true;
}

bool TCoverageFile::WriteRecord(QIODevice &device, const TCoverageSegment &segment, int valueCount)
{
    if (!WriteFloat(device, segment.Start().x) || !WriteFloat(device, segment.Start().y) ||
        !WriteFloat(device, segment.End().x) || !WriteFloat(device, segment.End().y) ||
        !WriteWord(device, segment.sectionMask))
        return false;
    for (int i = 0; i < ClampedValueCount(valueCount); ++i) {
        if (!WriteFloat(device, segment.values[std::size_t(i)]))
            return false;
    }
    return true;
}

std::uint32_t TCoverageFile::ReversedMask(std::uint32_t mask) const
{
    const int bits = std::clamp(m_SectionCount, 0, 32);
    std::uint32_t reversed = 0;
    for (int i = 0; i < bits; ++i) {
        if (mask >> i & 1u)
            reversed |= std::uint32_t(1) << (bits - 1 - i);
    }
    return reversed;
}

void TCoverageFile::RememberWholeRecordLengths()
{
    m_WholeRecordLengths.clear();
    for (const QFile *file : m_Files) {
        // Without further channels their file is neither read nor written: what it holds
        // stays for a reader that records them.
        const bool read = file->isOpen() && (file != &m_DownForceFile || !m_FurtherChannels.isEmpty());
        m_WholeRecordLengths.push_back(read ? file->pos() : -1);
    }
}

void TCoverageFile::CloseFiles()
{
    for (QFile *file : m_Files)
        file->close();
}
