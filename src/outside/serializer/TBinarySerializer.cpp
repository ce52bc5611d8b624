#include "TBinarySerializer.h"

#include <QIODevice>

TBinarySerializer::TBinarySerializer(QIODevice *device)
    : m_stream(device)
{
    m_stream.setVersion(QDataStream::Qt_5_15);
    m_stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

template <typename T>
void TBinarySerializer::WriteTagged(ETag tag, T value)
{
    m_stream << quint8(tag) << value;
}

// A value of another type is left in the stream; the reader has lost its place then,
// and every later read fails with it.
template <typename T>
bool TBinarySerializer::ReadTagged(ETag tag, T &value)
{
    if (m_stream.status() != QDataStream::Ok)
        return false;
    quint8 found = 0;
    m_stream >> found;
    if (m_stream.status() != QDataStream::Ok)
        return false;
    if (found != tag) {
        m_stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    T read {};
    m_stream >> read;
    if (m_stream.status() != QDataStream::Ok)
        return false;
    value = read;
    return true;
}

void TBinarySerializer::WriteVersion(int version)
{
    WriteTagged(VersionTag, qint32(version));
}

bool TBinarySerializer::ReadVersion(int &version)
{
    qint32 read = 0;
    if (!ReadTagged(VersionTag, read))
        return false;
    version = read;
    return true;
}

void TBinarySerializer::Write(bool value)
{
    WriteTagged(BoolTag, value);
}

void TBinarySerializer::Write(int value)
{
    WriteTagged(IntTag, qint32(value));
}

void TBinarySerializer::Write(float value)
{
    // Stored at double precision; read back it is the same float.
    WriteTagged(FloatTag, double(value));
}

void TBinarySerializer::Write(double value)
{
    WriteTagged(DoubleTag, value);
}

bool TBinarySerializer::Read(bool &value)
{
    return ReadTagged(BoolTag, value);
}

bool TBinarySerializer::Read(int &value)
{
    qint32 read = 0;
    if (!ReadTagged(IntTag, read))
        return false;
    value = read;
    return true;
}

bool TBinarySerializer::Read(float &value)
{
    double read = 0.0;
    if (!ReadTagged(FloatTag, read))
        return false;
    value = float(read);
    return true;
}

bool TBinarySerializer::Read(double &value)
{
    return ReadTagged(DoubleTag, value);
}

void TBinarySerializer::WriteUnsigned(quint32 value)
{
    WriteTagged(UnsignedTag, value);
}

bool TBinarySerializer::ReadUnsigned(quint32 &value)
{
    return ReadTagged(UnsignedTag, value);
}

void TBinarySerializer::Write(const QString &value)
{
    WriteTagged(StringTag, value);
}

bool TBinarySerializer::Read(QString &value)
{
    return ReadTagged(StringTag, value);
}
