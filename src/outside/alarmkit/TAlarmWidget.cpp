#include "TAlarmWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAlarmWidget::TAlarmWidget(QWidget *parent)
    : QWidget(parent)
    , m_Text(new QLabel(this))
    , m_Info(new QLabel(this))
    , m_Mute(new QPushButton(tr("Mute"), this))
    , m_Hide(new QPushButton(tr("Hide"), this))
    , m_Setup(new QPushButton(tr("Setup"), this))
{
    // One low row, the texts beside the buttons: the bar needs little of the panel's height,
    // so that the screen finds it a place clear of what the operator touches.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_Text);
    texts->addWidget(m_Info);
    layout->addLayout(texts, 1);
    for (QPushButton *button : {m_Mute, m_Setup, m_Hide})
        layout->addWidget(button, 0, Qt::AlignVCenter);
    m_Info->setWordWrap(true);
    m_Info->hide();
    // An opaque bar in the warning colour, in front of whatever view is shown.
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(150, 70, 20));
    bar.setColor(QPalette::WindowText, Qt::white);
    setPalette(bar);
    setAutoFillBackground(true);
    QFont font = m_Text->font();
    font.setBold(true);
    m_Text->setFont(font);
    connect(m_Mute, &QPushButton::clicked, this, &TAlarmWidget::onMute);
    connect(m_Hide, &QPushButton::clicked, this, &TAlarmWidget::onHide);
    connect(m_Setup, &QPushButton::clicked, this, &TAlarmWidget::OnSetupClicked);
    hide();
}

void TAlarmWidget::EnableMuteBtn(bool enabled) { m_Mute->setEnabled(enabled); }
void TAlarmWidget::enableSetupButton(bool enabled) { m_Setup->setEnabled(enabled); }
void TAlarmWidget::SetAlarmDisplayPriority(int priority) { m_Priority = priority; }
void TAlarmWidget::SetText(const QString &text) { m_Text->setText(text); }
void TAlarmWidget::SetInfoText(const QString &text) { m_Info->setText(text); }
void TAlarmWidget::SetSetupScreenId(int id) { m_SetupScreenId = id; }
void TAlarmWidget::SetTaskWindowId(int id) { m_TaskWindowId = id; }
void TAlarmWidget::SetSpannerToolTip(const QString &text) { m_Setup->setToolTip(text); }
void TAlarmWidget::SetAlarmId(int id) { m_AlarmId = id; }
bool TAlarmWidget::IsMuteEnabled() const { return m_Mute->isEnabled(); }
bool TAlarmWidget::IsSetupEnabled() const { return m_Setup->isEnabled(); }
QString TAlarmWidget::GetText() const { return m_Text->text(); }
QString TAlarmWidget::GetInfoText() const { return m_Info->text(); }
QString TAlarmWidget::GetSpannerToolTip() const { return m_Setup->toolTip(); }

void TAlarmWidget::SetInfoWidget(QWidget *widget)
{
    if (m_InfoWidget && m_InfoWidget != widget)
        m_InfoWidget->setVisible(false);
    m_InfoWidget = widget;
    if (m_InfoWidget)
        m_InfoWidget->setVisible(!m_Collapsed);
}

void TAlarmWidget::SetVisible(bool visible, bool)
{
    setVisible(visible);
}

void TAlarmWidget::Collapse()
{
    m_Collapsed = true;
    m_Info->hide();
    if (m_InfoWidget)
        m_InfoWidget->hide();
}

void TAlarmWidget::Expand()
{
    m_Collapsed = false;
    m_Info->show();
    if (m_InfoWidget)
        m_InfoWidget->show();
}

// The setup button opens the alarm's task window when it has one, else its setup page.
void TAlarmWidget::OnSetupClicked()
{
    // The alarm's task window, else the page it names, else the alarm page that lists it.
    if (m_TaskWindowId >= 0)
        emit TaskWindow(m_TaskWindowId);
    else if (m_SetupScreenId >= 0)
        emit SetupScreen(m_SetupScreenId);
    else
        emit AlarmSetupScreen(m_AlarmId);
}
