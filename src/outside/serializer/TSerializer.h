#ifndef TSERIALIZER_H
#define TSERIALIZER_H

#include <QString>
#include <QtGlobal>

// A stream of typed values that a state is written to and read back from in the same
// order. Every read answers whether a value of its type was there; a failed read leaves
// its target as it was.
class TSerializer
{
public:
    virtual ~TSerializer() = default;

    // The record's opening value, its version.
    virtual void WriteVersion(int version) = 0;
    virtual bool ReadVersion(int &version) = 0;

    virtual void Write(bool value) = 0;
    virtual void Write(int value) = 0;
    virtual void Write(float value) = 0;
    virtual void Write(double value) = 0;
    virtual bool Read(bool &value) = 0;
    virtual bool Read(int &value) = 0;
    virtual bool Read(float &value) = 0;
    virtual bool Read(double &value) = 0;

    // An unsigned 32-bit number (a file's format number) and a text.
    virtual void WriteUnsigned(quint32 value) = 0;
    virtual bool ReadUnsigned(quint32 &value) = 0;
    virtual void Write(const QString &value) = 0;
    virtual bool Read(QString &value) = 0;
};

#endif
