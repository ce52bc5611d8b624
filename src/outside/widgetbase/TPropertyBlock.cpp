#include "TPropertyBlock.h"

#include "TEditProperty.h"

TPropertyBlock::TPropertyBlock(QObject *parent)
    : QObject(parent)
{
}

TPropertyBlock::~TPropertyBlock()
{
    qDeleteAll(m_Properties);
}

void TPropertyBlock::SetName(const QString &name, const QString &untranslatedName)
{
    m_Name = name;
    m_UntranslatedName = untranslatedName;
}

void TPropertyBlock::SetDescription(const QString &description)
{
    m_Description = description;
}

void TPropertyBlock::AddProperty(TEditProperty *property)
{
    if (property && !m_Properties.contains(property))
        m_Properties.append(property);
}

TEditProperty *TPropertyBlock::PropertyForName(const QString &label) const
{
    for (TEditProperty *property : m_Properties) {
        if (property->Label == label)
            return property;
    }
    return nullptr;
}
