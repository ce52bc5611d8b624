#ifndef PERPOINTDATASTREAM_H
#define PERPOINTDATASTREAM_H

#include "TPerPointDataIoJob.h"

#include <QFile>
#include <QString>

#include <memory>
#include <string>

namespace google::protobuf::io {
class FileInputStream;
class GzipInputStream;
} // namespace google::protobuf::io

// Reads a per-point data file element by element, as the writer framed it: gzip members
// read as one stream, the magic number, then per element a varint length and the bytes.
// Every element is read through a coded stream of its own, so the coded stream's total
// limit bounds one element, never the length of the whole file.
class TPerPointDataStream
{
public:
    enum class EOpen
    {
        Opened,
        NoFile,
        NoDescriptor,
        NoMagic,
    };
    enum class ENext
    {
        Element,
        // An unreadable or zero length: where the data ends.
        End,
        // A length was read but not as many bytes as it announced.
        Unreadable,
    };

    // Largest uncompressed element, and where the message library starts to warn.
    static constexpr int TotalBytesLimit = 402653184;

    explicit TPerPointDataStream(const QString &path);
    ~TPerPointDataStream();
    TPerPointDataStream(const TPerPointDataStream &) = delete;
    TPerPointDataStream &operator=(const TPerPointDataStream &) = delete;

    EOpen Open();
    ENext Next(std::string &bytes);
    // The next element, parsed. False at the end of the data, and also for an element
    // that cannot be read or does not parse whole, which is then reported as malformed
    // (malformed tells which).
    bool NextElement(PbfJobPpdFileElement &element, bool &malformed);
    void Close();

private:
    std::string m_Bytes;
    QFile m_File;
    std::unique_ptr<google::protobuf::io::FileInputStream> m_FileStream;
    std::unique_ptr<google::protobuf::io::GzipInputStream> m_GzipStream;
};

// True when the condition holds; otherwise the file at path is reported malformed with
// the condition's own text and the place of the check, and false.
#define PPD_CHECKED_AS(condition, text, path)                                                              \
    ((condition) || (TPerPointDataIoJob::ReportMalformedData(QLatin1String(text), (path),                  \
                                                             QStringLiteral(__FILE__), __LINE__),          \
                     false))
#define PPD_CHECKED(condition, path) PPD_CHECKED_AS(condition, #condition, path)

#endif
