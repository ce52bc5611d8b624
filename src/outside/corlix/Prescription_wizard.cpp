#include "Prescription_wizard.h"

#include "Element_widget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TC::Task_data::UI {

namespace {

constexpr int WizardWidth = 420;

} // namespace

Prescription_wizard::Prescription_wizard(QWidget *parent, bool standalone)
    : TWindow(parent)
    , m_Standalone(standalone)
{
}

void Prescription_wizard::Setup()
{
    if (IsSetUp())
        return;
    TWindow::Setup();
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Variable Rate Control"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_TaskName = new QLabel(this);
    m_TaskName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_TaskName);
    auto *how = new QLabel(tr("A task's prescription comes with its task data from the farm office, as the "
                              "treatment zones and grid of the task; it is not set up here."),
                           this);
    how->setWordWrap(true);
    layout->addWidget(how);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("cancel"));
    close->setMinimumHeight(Element_widget::touch_height);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &Prescription_wizard::OnCancel);
}

void Prescription_wizard::ShowWindow(bool restore)
{
    TWindow::ShowWindow(restore);
    m_TaskName->setText(m_Task.designator().get());
    Element_widget::place_centred(this, WizardWidth);
}

void Prescription_wizard::OnCancel()
{
    TWindow::OnCancel();
    emit canceled();
}

} // namespace TC::Task_data::UI
