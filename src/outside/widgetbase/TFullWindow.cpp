#include "TFullWindow.h"

#include "ScreenGlobals.h"

#include <QLabel>
#include <QPalette>

TFullWindow::TFullWindow(QWidget *parent)
    : TWindow(parent)
{
    setGeometry(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void TFullWindow::SetTitle(const QString &title, int flags)
{
    m_Title = title;
    auto *bar = static_cast<QLabel *>(GetTitleBarWidget());
    bar->setAlignment(Qt::Alignment(flags & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    bar->setText(title);
}

QWidget *TFullWindow::GetTitleBarWidget() const
{
    if (!m_TitleBar) {
        auto *self = const_cast<TFullWindow *>(this);
        self->m_TitleBar = new QLabel(self);
        self->m_TitleBar->setObjectName(QStringLiteral("TitleBar"));
        self->m_TitleBar->setGeometry(0, 0, width(), FULL_WINDOW_TITLEBAR_HEIGHT);
        QPalette white = self->m_TitleBar->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        self->m_TitleBar->setPalette(white);
        self->m_TitleBar->show();
    }
    return m_TitleBar;
}
