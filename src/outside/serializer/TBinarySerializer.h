#ifndef TBINARYSERIALIZER_H
#define TBINARYSERIALIZER_H

#include "TSerializer.h"

#include <QDataStream>

class QIODevice;

// The typed values on a file or buffer, each tagged with its type, so that a read of
// the wrong type or past the end fails instead of taking foreign bytes.
class TBinarySerializer : public TSerializer
{
public:
    explicit TBinarySerializer(QIODevice *device);

    void WriteVersion(int version) override;
    bool ReadVersion(int &version) override;

    void Write(bool value) override;
    void Write(int value) override;
    void Write(float value) override;
    void Write(double value) override;
    bool Read(bool &value) override;
    bool Read(int &value) override;
    bool Read(float &value) override;
    bool Read(double &value) override;
    void WriteUnsigned(quint32 value) override;
    bool ReadUnsigned(quint32 &value) override;
    void Write(const QString &value) override;
    bool Read(QString &value) override;

private:
    enum ETag : quint8
    {
        VersionTag = 1,
        BoolTag,
        IntTag,
        FloatTag,
        DoubleTag,
        UnsignedTag,
        StringTag,
    };

    template <typename T>
    void WriteTagged(ETag tag, T value);
    template <typename T>
    bool ReadTagged(ETag tag, T &value);

    QDataStream m_stream;
};

#endif
