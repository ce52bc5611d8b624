/*
 * Builds a column of rows from the edit properties and keeps the two in step. Rows and properties
 * are matched by index, so the properties must be filled before CreateWidgetBlock runs and keep
 * their order afterwards. An entry travels from the row's ValueChanged through TakeEntry into the
 * property; Restore goes the other way through ShowProperty.
 */
#include "TSummary.h"

#include "ScreenGlobals.h"
#include "TEditProperty.h"
#include "TPropertyWidget.h"

#include <QVBoxLayout>

TSummary::TSummary(QObject *parent)
    : TPropertyBlock(parent)
{
}

TSummary::~TSummary()
{
    // The QPointer turns null when a parent has already deleted the block, so it is not deleted
    // twice.
    if (m_Block && !m_Block->parent())
        delete m_Block;
}

QWidget *TSummary::GetWidgetBlock() const
{
    return m_Block;
}

void TSummary::SetWidgetBlock(QWidget *block)
{
    m_Block = block;
}

void TSummary::CreateWidgetBlock()
{
    if (m_Block)
        return;
    m_Block = new QWidget;
    auto *layout = new QVBoxLayout(m_Block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (TEditProperty *property : Properties()) {
        auto *row = new TPropertyWidget(m_Block, -1);
        row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        row->SetPropertyName(property->Label);
        TEditItem item;
        property->CopyToEditItem(item);
        item.Precision = property->Precision;
        item.UnitText = property->UnitText;
        item.UnitsType = property->UnitsType;
        item.KeyboardEntry = property->KeyboardEntry;
        item.MaxLength = property->MaxLength;
        if (item.Kind == TEditItem::TextKind)
            item.Options.clear();
        const int kind = item.Kind == TEditItem::NumberKind   ? TPropertyWidget::NumberProperty
                         : item.Kind == TEditItem::ChoiceKind ? TPropertyWidget::ListProperty
                                                              : TPropertyWidget::TextProperty;
        // The type has to be set before ShowProperty, which reads it to choose between text and
        // number.
        row->SetPropertyType(kind, nullptr);
        row->SetProperties(item);
        ShowProperty(row, property);
        // Connected after the first value is shown, so that filling the new row cannot reach
        // TakeEntry.
        connect(row, &TPropertyWidget::ValueChanged, this, [this, row, property] { TakeEntry(row, property); });
        layout->addWidget(row);
        m_Rows.append(row);
    }
}

TPropertyWidget *TSummary::RowForProperty(const TEditProperty *property) const
{
    const int index = Properties().indexOf(const_cast<TEditProperty *>(property));
    // A property added after the rows were built has an index but no row, hence the second bound.
    return index >= 0 && index < m_Rows.size() ? m_Rows[index] : nullptr;
}

void TSummary::ShowProperty(TPropertyWidget *row, const TEditProperty *property)
{
    if (row->GetPropertyType() == TPropertyWidget::TextProperty)
        row->SetPropertyValue(property->Texts.value(0));
    else
        row->SetNumericalValue(property->Value);
}

void TSummary::TakeEntry(TPropertyWidget *row, TEditProperty *property)
{
    if (row->GetPropertyType() == TPropertyWidget::TextProperty) {
        property->SetText(row->GetPropertyValue());
    } else {
        property->Value = row->GetNumericalValue();
    }
}

void TSummary::Restore()
{
    for (int index = 0; index < m_Rows.size() && index < Properties().size(); ++index)
        ShowProperty(m_Rows[index], Properties()[index]);
}

// Nothing is left to store here, since TakeEntry has already put each entry into its property.
void TSummary::Store()
{
}

void TSummary::SetSummaryIconName(const QString &name)
{
    m_IconName = name;
}

QString TSummary::GetSummaryIconName() const
{
    return m_IconName;
}
