#include "TFullWindow.h"

#include "ScreenGlobals.h"

#include <QWidget>

TFullWindow::TFullWindow(QWidget *parent)
    : TWindow(parent)
{
    setGeometry(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void TFullWindow::SetTitle(const QString &title, int)
{
    // The main screen puts the window's title in the row above it.
    m_Title = title;
    setWindowTitle(title);
}

QWidget *TFullWindow::GetTitleBarWidget() const
{
    // The row itself belongs to the main screen; this strip only holds the width that
    // the window asks of it.
    if (!m_TitleBar) {
        auto *self = const_cast<TFullWindow *>(this);
        self->m_TitleBar = new QWidget(self);
        self->m_TitleBar->setObjectName(QStringLiteral("TitleBar"));
        self->m_TitleBar->setAttribute(Qt::WA_TransparentForMouseEvents);
        self->m_TitleBar->hide();
    }
    return m_TitleBar;
}
