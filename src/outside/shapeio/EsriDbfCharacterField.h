/*
 * Carries a text cell's bytes unchanged: GetText returns what the constructor or SetText stored,
 * leading spaces included, and Clone hands a record its own copy of the field.
 */
#ifndef ESRIDBFCHARACTERFIELD_H
#define ESRIDBFCHARACTERFIELD_H

#include "EsriDbfField.h"

// A character field ('C'): 8-bit text.
class EsriDbfCharacterField : public EsriDbfField
{
public:
    explicit EsriDbfCharacterField(QByteArray text = QByteArray()) : m_Text(std::move(text)) {}

    char GetType() const override { return 'C'; }
    QByteArray GetText() const override { return m_Text; }
    std::unique_ptr<EsriDbfField> Clone() const override { return std::make_unique<EsriDbfCharacterField>(*this); }

    void SetText(const QByteArray &text) { m_Text = text; }

private:
    QByteArray m_Text;
};

#endif
