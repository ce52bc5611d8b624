#include "PerPointDataStream.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <algorithm>

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::FileInputStream;
using google::protobuf::io::GzipInputStream;

TPerPointDataStream::TPerPointDataStream(const QString &path) : m_File(path) {}

TPerPointDataStream::~TPerPointDataStream()
{
    Close();
}

TPerPointDataStream::EOpen TPerPointDataStream::Open()
{
    if (m_File.fileName().isEmpty() || !m_File.exists())
        return EOpen::NoFile;
    m_File.open(QIODevice::ReadOnly);
    const int descriptor = m_File.handle();
    if (descriptor < 0)
        return EOpen::NoDescriptor;
    m_FileStream = std::make_unique<FileInputStream>(descriptor);
    m_GzipStream = std::make_unique<GzipInputStream>(m_FileStream.get(), GzipInputStream::AUTO);
    CodedInputStream coded(m_GzipStream.get());
    quint32 magic = 0;
    if (!coded.ReadVarint32(&magic) || magic != TPerPointDataIoJob::FileMagic)
        return EOpen::NoMagic;
    return EOpen::Opened;
}

TPerPointDataStream::ENext TPerPointDataStream::Next(std::string &bytes)
{
    bytes.clear();
    if (!m_GzipStream)
        return ENext::End;
    // Destroyed at the end of the element, the coded stream hands what it read ahead
    // back to the gzip stream for the next one.
    CodedInputStream coded(m_GzipStream.get());
    coded.SetTotalBytesLimit(TotalBytesLimit);
    quint32 length = 0;
    if (!coded.ReadVarint32(&length) || length == 0)
        return ENext::End;
    if (!coded.ReadString(&bytes, int(std::min<quint32>(length, quint32(TotalBytesLimit) + 1))))
        return ENext::Unreadable;
    return ENext::Element;
}

bool TPerPointDataStream::NextElement(PbfJobPpdFileElement &element, bool &malformed)
{
    const ENext next = Next(m_Bytes);
    malformed = false;
    if (next == ENext::End)
        return false;
    const QString path = m_File.fileName();
    const bool protobufReadOk = next == ENext::Element;
    // An element that does not parse whole is damaged: its points would be taken
    // half-read, so the data ends there.
    malformed = !PPD_CHECKED(protobufReadOk, path) || !PPD_CHECKED(element.ParseFromString(m_Bytes), path);
    return !malformed;
}

void TPerPointDataStream::Close()
{
    m_GzipStream.reset();
    m_FileStream.reset();
    m_File.close();
}
