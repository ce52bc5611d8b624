/*
 * Asks for one of two ECU types and passes the answer to the central controller when the window is
 * confirmed. The constructor makes the message labels and their layouts, so the messages can be
 * set before or after Setup, which places them above and below the choice row. Nothing is stored
 * here: the answer is read from the row at the moment of OnOk.
 */
#include "TFactoryTemplateECUSelect.h"

#include "ScreenGlobals.h"
#include "TEditItem.h"
#include "TLabel.h"
#include "TPropertyWidget.h"
#include "TVerdaController.h"

#include <QFont>
#include <QVBoxLayout>

namespace {

// The VX-3/Zephon family of ECU types, as the controller knows the template's ECUs.
constexpr int TemplateEcuFamily = 3;

// The margins go to zero together with the hidden label, since a layout keeps its margins even
// when its content is hidden and would leave a gap.
void SetLine(QVBoxLayout *layout, TLabel *label, const QString &text, const QFont &font)
{
    if (text.isEmpty()) {
        layout->setContentsMargins(0, 0, 0, 0);
        label->hide();
        return;
    }
    layout->setContentsMargins(5, 5, 5, 5);
    label->setFont(font);
    label->setWordWrap(true);
    label->setText(text);
    label->show();
}

} // namespace

TFactoryTemplateECUSelect::TFactoryTemplateECUSelect(QWidget *parent)
    : TTaskWindow(parent)
    , m_UpperLabel(new TLabel(GetContentWidget()))
    , m_LowerLabel(new TLabel(GetContentWidget()))
    , m_UpperLayout(new QVBoxLayout)
    , m_LowerLayout(new QVBoxLayout)
{
    m_UpperLayout->addWidget(m_UpperLabel);
    m_LowerLayout->addWidget(m_LowerLabel);
}

TFactoryTemplateECUSelect::~TFactoryTemplateECUSelect()
{
    // Not yet handed to the content when the window was never set up.
    delete m_UpperLayout;
    // Deleting a layout takes it out of its parent and leaves its widgets alone; the labels belong
    // to the content widget.
    delete m_LowerLayout;
}

void TFactoryTemplateECUSelect::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("Select ECU Type"));
    AddLayoutToLayout(m_UpperLayout);

    // Added between the two message layouts, because the order of the Add calls is the order on
    // the window.
    m_EcuTypeRow = new TPropertyWidget(GetContentWidget(), -1);
    TEditItem types;
    types.Kind = TEditItem::ChoiceKind;
    types.Minimum = VX3Option;
    types.Maximum = ZephonOption;
    types.Step = 1;
    types.Options.append(tr("VX-3"));
    types.Options.append(tr("Zephon"));
    m_EcuTypeRow->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_EcuTypeRow->SetPropertyName(tr("ECU Type"));
    m_EcuTypeRow->SetProperties(types);
    // Preselects option 1, so confirming without touching the row selects that type.
    m_EcuTypeRow->SetNumericalValue(ZephonOption);
    m_EcuTypeRow->setVisible(true);
    AddWidgetToLayout(m_EcuTypeRow);

    AddLayoutToLayout(m_LowerLayout);
    // The answer is needed: the window can only be confirmed.
    SetButtonVisibility(GetCancelButton(), false);
}

void TFactoryTemplateECUSelect::SetMessages(const QString &upper, const QString &lower)
{
    QFont font {QString::fromLatin1(CONDENSED_FONT)};
    font.setPixelSize(STANDARD_FONT_SIZE);
    font.setWeight(75);
    SetLine(m_UpperLayout, m_UpperLabel, upper, font);
    SetLine(m_LowerLayout, m_LowerLabel, lower, font);
}

void TFactoryTemplateECUSelect::OnOk()
{
    TTaskWindow::OnOk();
    // Any value other than 0 selects the second type. If Setup has not run there is no row, and
    // the result is false, the first type.
    const bool zephon = m_EcuTypeRow && int(m_EcuTypeRow->GetNumericalValue()) != VX3Option;
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetTemplateSelection(TemplateEcuFamily, zephon);
}
