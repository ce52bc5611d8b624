#include "TLegal.h"

#include "TVerdaApplication.h"
#include "TVerdaEventManager.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int AcknowledgeButton = 0;

} // namespace

TLegal::TLegal(QWidget *parent, const QStringList &supportedLanguages)
    : TPopupWindow(parent)
    , m_NoticeText(new QPlainTextEdit(this))
    , m_SupportedLanguages(supportedLanguages)
{
    m_NoticeText->setReadOnly(true);
    GetContentLayout()->addWidget(m_NoticeText);
    AddButton(QString());
    AddButton(tr("Language"));
}

void TLegal::Setup()
{
    TPopupWindow::Setup();
    SetTitle(tr("WARNING"));
    QPushButton *acknowledge = GetButton(AcknowledgeButton);
    acknowledge->setText(tr("YES"));
    acknowledge->setEnabled(false);
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    if (TVerdaEventManager *events = application ? application->GetEventManager() : nullptr)
        connect(acknowledge, &QPushButton::clicked, events, &TVerdaEventManager::OnLegalAcknowledged);
    connect(acknowledge, &QPushButton::clicked, this, &TLegal::HideWindow);
    connect(m_NoticeText->verticalScrollBar(), &QScrollBar::valueChanged, this, &TLegal::OnSliderValueChanged);
}

void TLegal::ShowWindow(bool)
{
    TPopupWindow::ShowWindow(true);
    OnSliderValueChanged();
}

void TLegal::OnSliderValueChanged()
{
    // Once the end was reached the notice stays acknowledgeable.
    const QScrollBar *scrollBar = m_NoticeText->verticalScrollBar();
    if (scrollBar->value() == scrollBar->maximum())
        GetButton(AcknowledgeButton)->setEnabled(true);
}
