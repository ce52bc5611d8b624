#include "TTaskWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTaskWindow::TTaskWindow(QWidget *parent)
    : TWindow(parent), m_Title(new QLabel(this)), m_Content(new QWidget(this)),
      m_ContentLayout(new QVBoxLayout(m_Content)), m_Ok(new QPushButton(tr("OK"), this)),
      m_Cancel(new QPushButton(tr("Cancel"), this))
{
    m_ContentLayout->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Title);
    layout->addWidget(m_Content, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Ok, &QPushButton::clicked, this, &TTaskWindow::OnOk);
    connect(m_Cancel, &QPushButton::clicked, this, &TTaskWindow::OnCancel);
    hide();
}

void TTaskWindow::Setup()
{
    TWindow::Setup();
    if (m_PresetSize > 0)
        setFixedWidth(m_PresetSize);
}

void TTaskWindow::ShowWindow(bool modal)
{
    SetupIfRequired();
    if (isWindow())
        setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    if (!m_Shown) {
        m_Shown = true;
        emit WindowShown();
    }
}

void TTaskWindow::HideWindow()
{
    hide();
}

void TTaskWindow::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    // A hide of the parent screen is no closing of the task.
    if (m_Shown && isHidden()) {
        m_Shown = false;
        emit WindowHidden();
    }
}

void TTaskWindow::SetTitle(const QString &title)
{
    m_Title->setText(title);
}

QString TTaskWindow::GetTitle() const
{
    return m_Title->text();
}

void TTaskWindow::SetTitleIcon(const QString &name)
{
    m_TitleIcon = name;
}

void TTaskWindow::AddWidgetToLayout(QWidget *widget)
{
    m_ContentLayout->addWidget(widget);
}

void TTaskWindow::SetGuideId(int chapter, int page)
{
    m_GuideChapter = chapter;
    m_GuidePage = page;
}

void TTaskWindow::OnOk()
{
    HideWindow();
}

void TTaskWindow::OnCancel()
{
    HideWindow();
}
