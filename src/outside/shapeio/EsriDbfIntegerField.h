/*
 * Keeps the value of an integer cell as an int and makes its digits only when GetText is called;
 * EsriDbfFile::Write then pads them on the left to the column's length.
 */
#ifndef ESRIDBFINTEGERFIELD_H
#define ESRIDBFINTEGERFIELD_H

#include "EsriDbfField.h"

// An integer field ('I'), stored in the table as decimal digits.
class EsriDbfIntegerField : public EsriDbfField
{
public:
    explicit EsriDbfIntegerField(int value = 0) : m_Value(value) {}

    char GetType() const override { return 'I'; }
    QByteArray GetText() const override { return QByteArray::number(m_Value); }
    std::unique_ptr<EsriDbfField> Clone() const override { return std::make_unique<EsriDbfIntegerField>(*this); }

    int GetValue() const { return m_Value; }
    void SetValue(int value) { m_Value = value; }

private:
    int m_Value;
};

#endif
