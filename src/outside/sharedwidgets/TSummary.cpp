#include "TSummary.h"

#include "TEditProperty.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString DefaultIconName = QStringLiteral("SummaryPage");

void SetPropertyText(TEditProperty &property, const QString &text)
{
    if (property.Texts.isEmpty())
        property.Texts.append(text);
    else
        property.Texts.replace(0, text);
}

} // namespace

TSummary::TSummary(QObject *parent) : TPropertyBlock(parent), m_IconName(DefaultIconName) {}

TSummary::~TSummary()
{
    delete m_WidgetBlock.data();
}

void TSummary::Restore()
{
    const QList<TEditProperty *> &properties = Properties();
    for (int index = 0; index < properties.size() && index < m_Editors.size(); ++index) {
        const TEditProperty &property = *properties[index];
        if (auto *number = qobject_cast<QDoubleSpinBox *>(m_Editors[index].data())) {
            const QSignalBlocker quiet(number);
            number->setValue(property.Value);
        } else if (auto *text = qobject_cast<QLineEdit *>(m_Editors[index].data())) {
            const QSignalBlocker quiet(text);
            text->setText(property.Texts.value(0));
        }
    }
}

void TSummary::Store() {}

QWidget *TSummary::GetWidgetBlock() const
{
    return m_WidgetBlock.data();
}

void TSummary::CreateWidgetBlock()
{
    auto *widget = new QWidget;
    auto *form = new QFormLayout(widget);
    form->setContentsMargins(10, 0, 10, 0);
    m_Editors.clear();
    for (TEditProperty *property : Properties()) {
        QWidget *editor = nullptr;
        if (property->Numeric) {
            auto *number = new QDoubleSpinBox(widget);
            number->setDecimals(property->Precision);
            number->setRange(property->Minimum, property->Maximum);
            if (!property->UnitText.isEmpty())
                number->setSuffix(QLatin1Char(' ') + property->UnitText);
            number->setValue(property->Value);
            // The box keeps the value inside the property's range, so the property does too.
            connect(number, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                    [property](double value) { property->Value = value; });
            editor = number;
        } else {
            auto *text = new QLineEdit(widget);
            if (property->Maximum > 0)
                text->setMaxLength(int(property->Maximum));
            text->setText(property->Texts.value(0));
            connect(text, &QLineEdit::textChanged, this,
                    [property](const QString &value) { SetPropertyText(*property, value); });
            editor = text;
        }
        editor->setEnabled(property->Enabled);
        editor->setVisible(property->Shown);
        auto *label = new QLabel(property->Label, widget);
        label->setStyleSheet(QStringLiteral("color: white;"));
        form->addRow(label, editor);
        m_Editors.append(editor);
    }
    SetWidgetBlock(widget);
}

void TSummary::SetSummaryIconName(const QString &name)
{
    m_IconName = name;
}

QString TSummary::GetSummaryIconName() const
{
    return m_IconName;
}

QWidget *TSummary::GetEditor(int index) const
{
    return index >= 0 && index < m_Editors.size() ? m_Editors[index].data() : nullptr;
}

void TSummary::SetWidgetBlock(QWidget *widget)
{
    if (m_WidgetBlock != widget)
        delete m_WidgetBlock.data();
    m_WidgetBlock = widget;
}
