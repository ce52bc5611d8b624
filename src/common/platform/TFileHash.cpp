/*
 * Feeds files to an MD5 hash block by block, either straight from a path or through a callback
 * that TDriveReader calls with each block. The callback also checks for a stop and reports
 * progress, and its flags then decide which result is returned. The task turns that progress and
 * result into signals.
 */
#include "TFileHash.h"

#include "TDriveReader.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const qint64 ReadBlockSize = 2048;

} // namespace

QByteArray TFileHash::CalculateFileMD5(QString path)
{
    QCryptographicHash digest(QCryptographicHash::Md5);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        char block[ReadBlockSize];
        qint64 length;
        while ((length = file.read(block, ReadBlockSize)) > 0)
            digest.addData(block, int(length));
        file.close();
    }
    return digest.result();
}

TFileHash::EResult TFileHash::CalculateFileMD5Below(const QString &root, const QString &path, qint64 maxBytes,
                                                    QByteArray &digest, QString &refusal,
                                                    const std::atomic<bool> *stop,
                                                    const std::function<void(int)> &progress)
{
    digest.clear();
    QCryptographicHash hash(QCryptographicHash::Md5);
    bool stopped = false;
    bool opened = false;
    // No percentage equals -1, so the first block is reported even at 0.
    int reported = -1;
    const bool read = TDriveReader::ReadBelow(
        root, path, maxBytes,
        [&](const char *data, qint64 length, qint64 done, qint64 total) {
            // Set by the first block, which later tells a read that broke off from one that never
            // began.
            opened = true;
            if (stop && *stop) {
                stopped = true;
                return false;
            }
            hash.addData(data, int(length));
            // Multiplied before dividing: 2048 of 6000 bytes gives 34. An empty total counts as
            // 100.
            const int percent = total > 0 ? int(qMin<qint64>(done * 100 / total, 100)) : 100;
            if (progress && percent != reported) {
                reported = percent;
                progress(percent);
            }
            return true;
        },
        refusal);
    // Tested first, so a stop is told as one whatever ReadBelow returned.
    if (stopped)
        return Stopped;
    if (!refusal.isEmpty())
        return Refused;
    // Read part way and then failed: no digest of a part is handed on as the file's.
    if (!read && opened)
        return Unreadable;
    // A file that cannot be opened digests as empty input, as by path.
    digest = hash.result();
    return Hashed;
}

void TFileHashTask::Hash(const QString &root, const QString &path, qint64 maxBytes)
{
    m_Stop = false;
    QByteArray digest;
    QString refusal;
    // Holds this thread until the digest ends, so a Stop queued to it would run too late; a direct
    // call sets the flag in time.
    const TFileHash::EResult result = TFileHash::CalculateFileMD5Below(
        root, path, maxBytes, digest, refusal, &m_Stop, [this](int percent) { emit Progress(percent); });
    emit Finished(int(result), digest, refusal);
}
