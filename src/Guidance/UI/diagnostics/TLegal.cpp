#include "TLegal.h"

#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TVerdaApplication.h"
#include "TVerdaEventManager.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int AcknowledgeButton = 0;
constexpr int LanguageButton = 1;
// The room the notice leaves around it on the panel.
constexpr int ScreenMargin = 10;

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
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    const TBrandSpecifics *brand = application ? application->GetBrandSpecifics() : nullptr;
    QPushButton *acknowledge = GetButton(AcknowledgeButton);
    if (brand && brand->UseLegalDisclaimerTick())
        SetIcon(AcknowledgeButton, QStringLiteral("icon-tick-larger"), SharedPixmapId(181), SharedPixmapId(181));
    else
        SetText(AcknowledgeButton, tr("YES"));
    acknowledge->setEnabled(false);
    // The list of languages it would open is not built yet: no button that does nothing.
    GetButton(LanguageButton)->setVisible(false);
    if (TVerdaEventManager *events = application ? application->GetEventManager() : nullptr)
        connect(acknowledge, &QPushButton::clicked, events, &TVerdaEventManager::OnLegalAcknowledged);
    connect(acknowledge, &QPushButton::clicked, this, &TLegal::HideWindow);
    connect(m_NoticeText->verticalScrollBar(), &QScrollBar::valueChanged, this, &TLegal::OnSliderValueChanged);

    QFont font(QString::fromLatin1(STANDARD_FONT));
    font.setPixelSize(STANDARD_FONT_SIZE);
    font.setWeight(QFont::Bold);
    m_NoticeText->setFont(font);
    m_NoticeText->setWordWrapMode(QTextOption::WordWrap);
    // Dark text on a light page, whatever the console's colour scheme makes of a text box.
    QPalette page = m_NoticeText->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    m_NoticeText->setPalette(page);
    // The notice fills the panel less its margins, so that most of it is read at once.
    move(ScreenMargin, ScreenMargin);
    setFixedSize(SCREEN_WIDTH - 2 * ScreenMargin, SCREEN_HEIGHT - 2 * ScreenMargin);
    if (brand)
        m_NoticeText->setPlainText(brand->GetLegalDisclaimer());
}

QString TLegal::GetNoticeText() const
{
    return m_NoticeText->toPlainText();
}

void TLegal::resizeEvent(QResizeEvent *event)
{
    TPopupWindow::resizeEvent(event);
    // A new width wraps the text anew: the end may now be in view, or out of it.
    OnSliderValueChanged();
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
