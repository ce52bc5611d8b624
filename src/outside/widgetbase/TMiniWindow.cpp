/*
 * A window of mini-view size whose content is refreshed by a timer that runs between its show and
 * hide events, so a hidden window causes no updates. The caption helpers work as a pair:
 * CheckSpaceForUpperCase tells for a whole set whether capitals fit, and GetDisplayString prepares
 * a single caption in capitals or shortened.
 */
#include "TMiniWindow.h"

#include "ScreenGlobals.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>

TMiniWindow::TMiniWindow(QWidget *parent) : TWindow(parent)
{
    resize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    m_UpdateTimer.setInterval(UpdateInterval);
    connect(&m_UpdateTimer, &QTimer::timeout, this, &TMiniWindow::UpdateView);
    hide();
}

void TMiniWindow::SetTitle(const QString &title)
{
    if (title == m_Title)
        return;
    m_Title = title;
    emit TitleChanged(title);
}

void TMiniWindow::showEvent(QShowEvent *event)
{
    TWindow::showEvent(event);
    // The timer's first UpdateView comes one interval after showing, not at once.
    m_UpdateTimer.start();
}

void TMiniWindow::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    m_UpdateTimer.stop();
}

int TMiniWindow::RowWidth() const
{
    return MINI_WINDOW_CONTENT_WIDTH;
}

namespace {

QFont CaptionFont(int pixelSize)
{
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    // Qt does not accept a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(qMax(1, pixelSize));
    return font;
}

} // namespace

bool TMiniWindow::CheckSpaceForUpperCase(const QStringList &captions, int count, int width, int pixelSize)
{
    const QFontMetrics metrics(CaptionFont(pixelSize));
    // One caption too wide turns down the whole set: at width 80, capitals of 60 and 85 pixels
    // give false. A count beyond the list is cut to its size, and an empty set fits.
    for (int i = 0; i < qMin(count, captions.size()); ++i) {
        if (metrics.horizontalAdvance(captions.at(i).toUpper()) > width)
            return false;
    }
    return true;
}

QString TMiniWindow::GetDisplayString(const QString &caption, int width, int pixelSize, bool upperCase)
{
    // Capitals are returned whole whatever the width, so their fit has to be checked beforehand.
    if (upperCase)
        return caption.toUpper();
    return QFontMetrics(CaptionFont(pixelSize)).elidedText(caption, Qt::ElideRight, qMax(0, width));
}

void TMiniWindow::InitItemView(QAbstractItemView *view)
{
    if (!view)
        return;
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFocusPolicy(Qt::NoFocus);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->viewport()->setAutoFillBackground(false);
}

void TMiniWindow::paintEvent(QPaintEvent *event)
{
    TWindow::paintEvent(event);
}

void TMiniWindow::OnMaximize()
{
    // The mini-view strip shows the maximised view; it learns of it here.
    emit Maximized();
}
