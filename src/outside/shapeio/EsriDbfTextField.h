#ifndef ESRIDBFTEXTFIELD_H
#define ESRIDBFTEXTFIELD_H

#include "EsriDbfField.h"

// A field of any other type read from a table, kept as the text the table holds.
class EsriDbfTextField : public EsriDbfField
{
public:
    EsriDbfTextField(char type, QByteArray text) : m_Type(type), m_Text(std::move(text)) {}

    char GetType() const override { return m_Type; }
    QByteArray GetText() const override { return m_Text; }
    std::unique_ptr<EsriDbfField> Clone() const override { return std::make_unique<EsriDbfTextField>(*this); }

private:
    char m_Type;
    QByteArray m_Text;
};

#endif
