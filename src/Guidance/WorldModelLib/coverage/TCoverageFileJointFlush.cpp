#include "TCoverageFile.h"

#include "TMediumSync.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QtEndian>

#include <algorithm>

namespace {

// The mark: "CVJ2", its state (0 open, 1 done), the count of booms, then per boom its
// number (32-bit) and where its batch begins and ends in its main file (64-bit each),
// little-endian.
const QByteArray JointFlushTag = QByteArrayLiteral("CVJ2");
constexpr int JointFlushHeaderBytes = 12;
constexpr int JointFlushEntryBytes = 20;
constexpr quint32 JointFlushOpen = 0;
constexpr quint32 JointFlushDone = 1;
const QString JointFlushExtension = QStringLiteral(".cvj");

// An open mark is resolved while no flush is under way: the recording thread may flush
// the same job while another thread opens it.
QMutex &JointFlushMutex()
{
    static QMutex mutex;
    return mutex;
}

void AppendLittleEndian32(QByteArray &bytes, quint32 value)
{
    uchar word[4];
    qToLittleEndian(value, word);
    bytes.append(reinterpret_cast<const char *>(word), 4);
}

void AppendLittleEndian64(QByteArray &bytes, qint64 value)
{
    uchar word[8];
    qToLittleEndian(quint64(value), word);
    bytes.append(reinterpret_cast<const char *>(word), 8);
}

void LogSetAside(const QString &markName, const QString &why)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 0, 0, 2,
                                QStringLiteral("Coverage flush mark %1 set aside, the coverage left as it is: %2")
                                    .arg(markName, why),
                                QStringLiteral("TCoverageFile::ResolveJointFlush"));
}

struct SMarkedBoom
{
    TCoverageFile::SBoomBatch batch;
    qint64 size = 0;
};

// The booms of an open mark as they stand on the drive; empty with why set when the
// mark does not fit the job's files.
QVector<SMarkedBoom> MarkedBooms(const QString &fileName, int boomCount, const QByteArray &bytes, QString &why)
{
    QVector<SMarkedBoom> booms;
    QSet<int> seen;
    for (int offset = JointFlushHeaderBytes; offset < bytes.size(); offset += JointFlushEntryBytes) {
        SMarkedBoom marked;
        marked.batch.boom = int(qFromLittleEndian<quint32>(bytes.constData() + offset));
        marked.batch.begins = qint64(qFromLittleEndian<quint64>(bytes.constData() + offset + 4));
        marked.batch.ends = qint64(qFromLittleEndian<quint64>(bytes.constData() + offset + 12));
        const int boom = marked.batch.boom;
        if (boom < 0 || boom >= boomCount || seen.contains(boom)) {
            why = QStringLiteral("it names boom %1 of a job of %2").arg(boom).arg(boomCount);
            return {};
        }
        seen.insert(boom);
        // A batch begins at the start of a file it starts afresh or after a header, and
        // ends after its own header.
        if ((marked.batch.begins != 0 && marked.batch.begins < TCoverageFile::HeaderSize)
            || marked.batch.ends < std::max(marked.batch.begins, TCoverageFile::HeaderSize)) {
            why = QStringLiteral("boom %1's batch from %2 to %3 bytes is no batch")
                      .arg(boom)
                      .arg(marked.batch.begins)
                      .arg(marked.batch.ends);
            return {};
        }
        const QFileInfo main(TCoverageFile::BoomFileName(fileName, boom));
        marked.size = main.exists() ? main.size() : 0;
        // Nothing but the flush the mark guards has written since the mark was made.
        if (marked.size < marked.batch.begins || marked.size > marked.batch.ends) {
            why = QStringLiteral("boom %1's file of %2 bytes lies outside its batch from %3 to %4 bytes")
                      .arg(boom)
                      .arg(marked.size)
                      .arg(marked.batch.begins)
                      .arg(marked.batch.ends);
            return {};
        }
        booms.push_back(marked);
    }
    return booms;
}

} // namespace

QString TCoverageFile::JointFlushMarkName(const QString &fileName)
{
    return WithoutExtension(fileName, TSystemSettings::CoverageExtension) + JointFlushExtension;
}

TCoverageFile::TJointFlush::TJointFlush(const QString &fileName, const QVector<SBoomBatch> &booms)
    : m_MarkName(JointFlushMarkName(fileName))
{
    JointFlushMutex().lock();
    // A boom writing alone needs no mark: its own reader keeps its records whole.
    if (booms.size() < 2)
        return;
    QByteArray bytes = JointFlushTag;
    AppendLittleEndian32(bytes, JointFlushOpen);
    AppendLittleEndian32(bytes, quint32(booms.size()));
    for (const SBoomBatch &batch : booms) {
        AppendLittleEndian32(bytes, quint32(batch.boom));
        AppendLittleEndian64(bytes, batch.begins);
        AppendLittleEndian64(bytes, batch.ends);
    }
    QFile mark(m_MarkName);
    m_Marked = mark.open(QIODevice::WriteOnly | QIODevice::Truncate) && mark.write(bytes) == bytes.size()
               && TMediumSync::Flush(mark);
    mark.close();
    // A mark that did not reach the medium whole could not undo this flush; an older one
    // must not undo anything either.
    if (!m_Marked)
        QFile::remove(m_MarkName);
}

TCoverageFile::TJointFlush::~TJointFlush()
{
    // The done state saves the next opening a look at the files. A cut may keep it from
    // the medium: the booms' lengths then tell that the flush was whole all the same.
    if (m_Marked) {
        QFile mark(m_MarkName);
        if (mark.open(QIODevice::ReadWrite) && mark.seek(JointFlushTag.size())) {
            uchar word[4];
            qToLittleEndian(JointFlushDone, word);
            mark.write(reinterpret_cast<const char *>(word), 4);
        }
    }
    JointFlushMutex().unlock();
}

bool TCoverageFile::ResolveJointFlush(const QString &fileName, int boomCount)
{
    QMutexLocker locker(&JointFlushMutex());
    const QString markName = JointFlushMarkName(fileName);
    QFile mark(markName);
    if (!QFileInfo(markName).isFile())
        return true;
    const QByteArray bytes = mark.open(QIODevice::ReadOnly) ? mark.readAll() : QByteArray();
    mark.close();
    const auto word = [&bytes](int offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); };
    const bool tagged = bytes.startsWith(JointFlushTag) || (bytes.size() < JointFlushTag.size() && JointFlushTag.startsWith(bytes));
    const qint64 wholeSize =
        bytes.size() >= JointFlushHeaderBytes ? JointFlushHeaderBytes + qint64(word(8)) * JointFlushEntryBytes : -1;
    // A mark torn by a cut was written before any boom of its flush: nothing to undo.
    const bool torn = tagged && (wholeSize < 0 || bytes.size() < wholeSize);
    QString why;
    if (!tagged || (!torn && bytes.size() != wholeSize) || (!torn && word(4) != JointFlushOpen && word(4) != JointFlushDone))
        why = QStringLiteral("it is damaged");
    QVector<SMarkedBoom> booms;
    if (why.isEmpty() && !torn && word(4) == JointFlushOpen)
        booms = MarkedBooms(fileName, boomCount, bytes, why);
    if (!why.isEmpty()) {
        LogSetAside(markName, why);
        booms.clear();
    }

    // A flush whose every batch reached its end on the medium is whole.
    const bool whole = std::all_of(booms.begin(), booms.end(),
                                   [](const SMarkedBoom &marked) { return marked.size == marked.batch.ends; });
    bool resolved = true;
    for (const SMarkedBoom &marked : booms) {
        if (whole || marked.size == marked.batch.begins)
            continue;
        QFile main(BoomFileName(fileName, marked.batch.boom));
        resolved = main.open(QIODevice::ReadWrite) && main.resize(marked.batch.begins) && TMediumSync::Flush(main)
                   && resolved;
        main.close();
    }
    return resolved && QFile::remove(markName);
}
