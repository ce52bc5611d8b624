#ifndef ESRIDBFFIELD_H
#define ESRIDBFFIELD_H

#include <QByteArray>

#include <memory>

// One cell of an attribute table. Each kind of field knows its type letter and the text
// that stands for its value in the table.
class EsriDbfField
{
public:
    virtual ~EsriDbfField() = default;

    virtual char GetType() const = 0;
    // The value as the table stores it, without padding.
    virtual QByteArray GetText() const = 0;
    virtual std::unique_ptr<EsriDbfField> Clone() const = 0;

    // Copies the text, cut to size - 1 bytes and zero-terminated, into buffer; nothing
    // when size is not positive.
    void CopyText(char *buffer, int size) const;
};

#endif
