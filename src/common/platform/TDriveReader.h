#ifndef TDRIVEREADER_H
#define TDRIVEREADER_H

#include "PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Reads files on a drive (the USB stick, a file-server volume), whose names may be swapped
// for links, pipes or devices at any moment. Every file is reached from the drive's own
// folder one name at a time without following a link, opened without waiting and checked
// on its descriptor (TFileSystemHelper::OpenFileBelow, the one walk to a file on a drive):
// the bytes read are those of the plain file that was checked, and a pipe or device is
// refused before anything waits on it. Every read is bounded. Safe on any thread; meant for worker threads, since a read
// may take longer than a frame.
class PLATSHIM_EXPORT TDriveReader
{
public:
    TDriveReader() = delete;

    // Opens the plain file path below root for reading: a descriptor for the caller to
    // close, its size in size. -1 otherwise; refusal then says why for the operator,
    // naming the file, when the file was refused (a link in its place or on its way, no
    // plain file, not below root, larger than maxBytes), and stays empty when the file is
    // merely missing or cannot be opened (errno tells). No bound when maxBytes < 0.
    static int OpenBelow(const QString &root, const QString &path, qint64 maxBytes, qint64 &size, QString &refusal);

    // Called with each block read, the bytes read so far (the block included) and the
    // size the file had when opened; false stops the read (the operator cancelled).
    using TBlockConsumer = std::function<bool(const char *data, qint64 length, qint64 done, qint64 total)>;

    // Reads the file as OpenBelow opens it, to its end, block by block into consume. A
    // file that grows past maxBytes while read is refused as one that was larger. False
    // when refused (refusal says why), unreadable, or stopped by consume.
    static bool ReadBelow(const QString &root, const QString &path, qint64 maxBytes, const TBlockConsumer &consume,
                          QString &refusal);
    // The whole file into bytes (empty unless true); the bound no larger than an array
    // holds.
    static bool ReadAllBelow(const QString &root, const QString &path, qint64 maxBytes, QByteArray &bytes,
                             QString &refusal);

    // The operator's text for a file of size bytes refused for passing maxBytes; the two
    // sizes are told apart even where they round to the same figure.
    static QString TooLargeText(const QString &path, qint64 size, qint64 maxBytes);
};

#endif
