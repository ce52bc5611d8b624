#ifndef ESRIDBFNUMBERFIELD_H
#define ESRIDBFNUMBERFIELD_H

#include "EsriDbfField.h"

// A number field ('N'): a decimal number as text, written with the decimal count of its
// table column.
class EsriDbfNumberField : public EsriDbfField
{
public:
    explicit EsriDbfNumberField(double value = 0.0) : m_Value(value) {}

    char GetType() const override { return 'N'; }
    // The shortest text that reads back as the value; the table's column decides the
    // decimals that are written.
    QByteArray GetText() const override { return QByteArray::number(m_Value, 'g', 15); }
    std::unique_ptr<EsriDbfField> Clone() const override { return std::make_unique<EsriDbfNumberField>(*this); }

    double GetValue() const { return m_Value; }
    void SetValue(double value) { m_Value = value; }

private:
    double m_Value;
};

// A floating-point field ('F'): a number field of another type letter.
class EsriDbfFloatingPointField : public EsriDbfNumberField
{
public:
    explicit EsriDbfFloatingPointField(double value = 0.0) : EsriDbfNumberField(value) {}

    char GetType() const override { return 'F'; }
    std::unique_ptr<EsriDbfField> Clone() const override
    {
        return std::make_unique<EsriDbfFloatingPointField>(*this);
    }
};

// A double field ('O'): eight bytes of a little-endian IEEE double in the table.
class EsriDbfDoubleField : public EsriDbfField
{
public:
    explicit EsriDbfDoubleField(double value = 0.0) : m_Value(value) {}

    char GetType() const override { return 'O'; }
    QByteArray GetText() const override { return QByteArray::number(m_Value, 'g', 17); }
    std::unique_ptr<EsriDbfField> Clone() const override { return std::make_unique<EsriDbfDoubleField>(*this); }

    double GetValue() const { return m_Value; }
    void SetValue(double value) { m_Value = value; }

private:
    double m_Value;
};

#endif
