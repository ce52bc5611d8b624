#include "TCoverageFile.h"

#include "TMediumSync.h"
#include "TSystemSettings.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtEndian>

namespace {

// The mark: "CVJF", its state (0 open, 1 done), the count of booms, then per boom its
// number (32-bit) and its main file's length before the flush (64-bit), little-endian.
const QByteArray JointFlushTag = QByteArrayLiteral("CVJF");
constexpr int JointFlushHeaderBytes = 12;
constexpr int JointFlushEntryBytes = 12;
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

} // namespace

QString TCoverageFile::JointFlushMarkName(const QString &fileName)
{
    return WithoutExtension(fileName, TSystemSettings::CoverageExtension) + JointFlushExtension;
}

TCoverageFile::TJointFlush::TJointFlush(const QString &fileName, const QVector<int> &booms)
    : m_MarkName(JointFlushMarkName(fileName))
{
    JointFlushMutex().lock();
    QByteArray bytes = JointFlushTag;
    AppendLittleEndian32(bytes, JointFlushOpen);
    AppendLittleEndian32(bytes, quint32(booms.size()));
    for (int boom : booms) {
        const QFileInfo main(BoomFileName(fileName, boom));
        AppendLittleEndian32(bytes, quint32(boom));
        AppendLittleEndian64(bytes, main.exists() ? main.size() : 0);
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
    // A done state lost to a cut undoes a whole flush, which leaves the booms agreeing as
    // well: it is handed to the system without waiting for the medium.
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

bool TCoverageFile::ResolveJointFlush(const QString &fileName)
{
    QMutexLocker locker(&JointFlushMutex());
    const QString markName = JointFlushMarkName(fileName);
    QFile mark(markName);
    if (!mark.exists())
        return true;
    const QByteArray bytes = mark.open(QIODevice::ReadOnly) ? mark.readAll() : QByteArray();
    mark.close();
    const auto word = [&bytes](int offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); };
    // A mark torn by a cut was written before any boom of its flush: nothing to undo.
    const bool whole = bytes.size() >= JointFlushHeaderBytes && bytes.startsWith(JointFlushTag)
                       && qint64(bytes.size()) == JointFlushHeaderBytes + qint64(word(8)) * JointFlushEntryBytes;
    bool resolved = true;
    if (whole && word(4) == JointFlushOpen) {
        for (int offset = JointFlushHeaderBytes; offset < bytes.size(); offset += JointFlushEntryBytes) {
            const int boom = int(word(offset));
            const qint64 length = qint64(qFromLittleEndian<quint64>(bytes.constData() + offset + 4));
            QFile main(BoomFileName(fileName, boom));
            // Only what the flush added goes: a file already shorter keeps what it holds.
            if (!main.exists() || main.size() <= length)
                continue;
            resolved = main.open(QIODevice::ReadWrite) && main.resize(length) && TMediumSync::Flush(main) && resolved;
            main.close();
        }
    }
    return resolved && QFile::remove(markName);
}
