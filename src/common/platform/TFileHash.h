#ifndef TFILEHASH_H
#define TFILEHASH_H

#include "PlatformExport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// Digests of whole files, e.g. to check firmware before it is loaded.
class PLATSHIM_EXPORT TFileHash
{
public:
    TFileHash() = delete;

    // The 16 raw bytes of the MD5 digest of the file at path. A file that cannot be
    // opened digests as empty input; a read error ends the digest where it happened.
    // Only for the console's own files: a file on a drive goes through CalculateFileMD5Below.
    static QByteArray CalculateFileMD5(QString path);

    // How a digest of a file on a drive ended.
    enum EResult
    {
        Hashed = 0,    // digest holds the file's; also the digest of empty input for a
                       // file that is missing or cannot be opened
        Refused = 1,   // a link, no plain file, not on the drive, past the bound: refusal says why
        Unreadable = 2,// a read failed part way
        Stopped = 3    // stop was set
    };

    // The MD5 digest of the plain file path below root, read as TDriveReader reads it (no
    // link followed, a pipe or device refused before it is waited on), no larger than
    // maxBytes. progress, when given, is called with the percentage read now and then;
    // stop, when given and set, ends the digest at the next block.
    static EResult CalculateFileMD5Below(const QString &root, const QString &path, qint64 maxBytes,
                                         QByteArray &digest, QString &refusal,
                                         const std::atomic<bool> *stop = nullptr,
                                         const std::function<void(int)> &progress = {});
};

// Takes the digest of a file on a drive in the thread it lives in, for a window that waits
// on it while the console goes on: Hash is queued to that thread, Progress and Finished
// come back by queued signals, Stop cuts the digest short from any thread.
class PLATSHIM_EXPORT TFileHashTask : public QObject
{
    Q_OBJECT

public:
    TFileHashTask() = default;

signals:
    void Progress(int percentComplete);
    // result is a TFileHash::EResult; digest is empty unless Hashed.
    void Finished(int result, QByteArray digest, QString refusal);

public slots:
    // Starts a digest; one at a time.
    void Hash(const QString &root, const QString &path, qint64 maxBytes);
    // Takes effect while a digest runs; the next Hash starts afresh.
    void Stop() { m_Stop = true; }

private:
    std::atomic<bool> m_Stop {false};
};

#endif
