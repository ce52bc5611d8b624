/*
 * Decides how large the terminal's display is and where its keys go, then fits the window around
 * it. A layout comes from the built-in values or the store, is checked by VTLayoutIsValid and
 * takes effect in ApplyScreenLayout, which informs the server and sizes the display, the spacer
 * and the window. ArrangeWidgets then rebuilds the Qt layout for normal or full-screen view. On
 * wide screens resizeEvent draws a frame into an image that paintEvent copies behind the widgets.
 * The placeholder working set with NAME 0 is switched here too.
 */
#include "TVirtualTerminal.h"
#include "TVirtualTerminalShared.h"

#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TVirtualTerminalMiniView.h"
#include "UIColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace VirtualTerminalShared;

SVTScreenLayout TVirtualTerminal::DefaultScreenLayout() const
{
    SVTScreenLayout layout {-1, -1, 12, 13, 480, 80, 80};
    const int brand = Brand().GetBrand();
    if (brand == BrandWorkingSetKeysOnTop) {
        layout.softKeyLocation = 12;
        layout.workingSetKeyLocation = LocationTop;
    } else if (brand == BrandLowKeys) {
        // Lower keys fit more to a column: a 480 data mask holds eight keys of 60 instead of six
        // of 80.
        layout.keyHeight = 60;
    }
    if (SCREEN_HEIGHT == TallScreenHeight) {
        layout.availableWidth = 640;
        layout.availableHeight = 565;
    } else if (SCREEN_HEIGHT == MediumScreenHeight) {
        layout.availableWidth = 640;
        layout.availableHeight = 480;
    } else if (SCREEN_HEIGHT == SmallScreenHeight) {
        // Replaces the whole layout, so the brand's changes above have no effect on the small
        // screen.
        layout = SVTScreenLayout {408, 272, 12, 13, 272, 68, 68};
    }
    return layout;
}

// Takes the key positions and the number of keys per column from the store and the rest from the
// built-in layout. The result is not validated here; ApplyScreenLayout does that.
SVTScreenLayout TVirtualTerminal::LoadScreenLayout() const
{
    SVTScreenLayout layout = DefaultScreenLayout();
    if (USE_SMALL_SCREEN_LAYOUT)
        return layout;
    const int keysPerColumn = LayoutParam(SoftKeysPerColumnParam);
    const int softKeyLocation = LayoutParam(SoftKeyLocationParam);
    const int workingSetKeyLocation = LayoutParam(WorkingSetKeyLocationParam);
    // The set-up page never stores fewer than one key a column; a damaged store that
    // says 0 (or less) gets the built-in layout rather than a division by zero.
    if (keysPerColumn <= 0 || softKeyLocation == -1 || workingSetKeyLocation == -1)
        return layout;
    layout.softKeyLocation = softKeyLocation;
    layout.workingSetKeyLocation = workingSetKeyLocation;
    // Integer division drops the remainder: with a 480 data mask, 6 keys a column give a height of
    // 80 and 7 give 68, which leaves 4 units over. The key width keeps its built-in value.
    layout.keyHeight = layout.dataMaskSize / keysPerColumn;
    return layout;
}

// The checks form a chain, so only the first broken rule is reported and a layout with several
// problems shows them one at a time. An area exactly as large as the available space still fits.
bool TVirtualTerminal::VTLayoutIsValid(const SVTScreenLayout &layout, QString *message) const
{
    QString problem;
    const QSize size = VTLayoutSize(layout);
    if (layout.dataMaskSize < SmallestDataMask)
        problem = tr("The data mask is too small.");
    else if (layout.keyWidth < SmallestKeyWidth || layout.keyHeight < SmallestKeyHeight)
        problem = tr("The key width or height is too small.");
    else if (layout.softKeyLocation == LocationHidden)
        problem = tr("Soft keys cannot be hidden.");
    else if (layout.softKeyLocation == layout.workingSetKeyLocation)
        problem = tr("The soft keys and working set keys cannot be in the same location.");
    else if (VTSoftKeyCount(layout) < FewestSoftKeys)
        problem = tr("There must be at least 6 soft keys.");
    else if (layout.availableWidth < size.width() || layout.availableHeight < size.height())
        problem = tr("The %1 is too large.").arg(m_vtShortName);
    if (message)
        *message = problem;
    return problem.isEmpty();
}

void TVirtualTerminal::ApplyScreenLayout(const SVTScreenLayout &layout, bool flag)
{
    // An invalid layout is dropped without a message: the server, the widgets and m_screenLayout
    // all keep the previous one. A caller that wants the reason asks VTLayoutIsValid first.
    if (!VTLayoutIsValid(layout))
        return;
    const int softKeyFlags = VTKeyLocationFlags(layout.softKeyLocation);
    const int workingSetKeyFlags = VTKeyLocationFlags(layout.workingSetKeyLocation);
    // Without a running server the window is still sized and the layout remembered, so
    // GetScreenLayout can supply it once an interface exists.
    if (m_vtInterface)
        m_vtInterface->set_screen_layout(
            quint16(softKeyFlags), quint16(workingSetKeyFlags), quint16(layout.dataMaskSize),
            quint16(layout.keyWidth), quint16(layout.keyHeight), 5, workingSetKeyFlags == LocationTop,
            QString::fromLatin1(VTLogo), QColor(Qt::white), sunkenFrameHighlightColor, 5, 1, flag, QColor(),
            m_fullScreen ? 2 : 0, SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH, SCREEN_HEIGHT);

    const QSize size = VTLayoutSize(layout);
    int spacerHeight = 0;
    if (m_headerSpacer) {
        if (SCREEN_HEIGHT <= SmallScreenHeight)
            spacerHeight = 0;
        else if (SCREEN_HEIGHT <= MediumScreenHeight)
            spacerHeight = FULL_WINDOW_TITLEBAR_HEIGHT + 5;
        else if (size.height() > 480)
            spacerHeight = FULL_WINDOW_TITLEBAR_HEIGHT + 1;
        else
            spacerHeight = FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT + 16;
        m_headerSpacer->setFixedHeight(spacerHeight);
    }
    // Where the dashboard stays in sight below the view, the window ends above it: the
    // display shows the terminal's area scaled down to the height left under the view's
    // title row and the spacer (it scales what it draws and the touches alike).
    QSize shown = size;
    const int room = SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT - TITLEBAR_HEIGHT - spacerHeight;
    // Scales the width by the same ratio as the height, multiplying first so that integer division
    // loses less than one pixel. For example, a 640 by 480 area with 400 of room is shown at 533
    // by 400. A room of zero or less leaves the size alone.
    if (SCREEN_HEIGHT == DashboardScreenHeight && room > 0 && size.height() > room)
        shown = QSize(size.width() * room / size.height(), room);
    if (m_vtWidget) {
        if (m_fullScreen)
            m_vtWidget->setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH, SCREEN_HEIGHT);
        else
            m_vtWidget->setFixedSize(shown);
    }
    // The bar counts towards the window's height whenever it exists, with 20 pixels added to its
    // own height.
    const int barHeight = m_buttonBar ? m_buttonBar->height() + 20 : 0;
    setFixedHeight(shown.height() + barHeight + spacerHeight);
    m_screenLayout = layout;
}

// Can be called again after the display widget or the full-screen state has changed: the spacer is
// created once and reused, while the Qt layout is built anew each time.
void TVirtualTerminal::ArrangeWidgets()
{
    if (m_vtWidget) {
        m_vtWidget->setObjectName(QStringLiteral("vt_widget"));
        // Changing the parent hides a widget, even when the parent stays the same, which is why
        // both branches below call show() on the display.
        m_vtWidget->setParent(this, Qt::SubWindow);
        m_vtWidget->installEventFilter(this);
        m_vtWidget->setFocusPolicy(Qt::StrongFocus);
        m_vtWidget->clearFocus();
    }
    if (!m_headerSpacer)
        m_headerSpacer = new QWidget(this);
    // A widget accepts a new layout only after its old one is gone. Deleting the layout leaves the
    // widgets in it alive, and on the first call the pointer is null.
    delete m_layout;
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_headerSpacer, 0, Qt::AlignRight);

    if (m_fullScreen) {
        if (m_vtWidget) {
            m_vtWidget->move(0, 0);
            m_vtWidget->show();
        }
        m_headerSpacer->hide();
        // The layout stays uninstalled: the display fills the window by itself.
        return;
    }
    if (m_vtWidget) {
        m_layout->addWidget(m_vtWidget, 0, Qt::AlignCenter);
        m_vtWidget->show();
    }
    if (SCREEN_HEIGHT > TallScreenHeight - 1 && m_buttonBar)
        m_layout->addWidget(m_buttonBar, 0, Qt::AlignBottom);
    setLayout(m_layout);
    // Two thirds of the display's width, divided first: 640 gives 213 times 2, so 426.
    if (m_vtWidget)
        m_headerSpacer->setFixedWidth(m_vtWidget->width() / 3 * 2);
    m_headerSpacer->show();
}

// The frame needs the button bar to be in the current layout, not just to exist. ArrangeWidgets
// leaves it out in full screen and on screens below the tall height.
bool TVirtualTerminal::HasSunkenFrame() const
{
    return SCREEN_WIDTH == WideScreenWidth && !m_fullScreen && m_layout && m_buttonBar
        && m_layout->indexOf(m_buttonBar) >= 0;
}

void TVirtualTerminal::resizeEvent(QResizeEvent *event)
{
    if (HasSunkenFrame() && m_vtWidget) {
        m_frameImage = QImage(event->size(), QImage::Format_ARGB32_Premultiplied);
        m_frameImage.fill(Qt::transparent);
        const int width = event->size().width();
        // Leaves two rows at the bottom, because the outline is drawn a second time one pixel
        // further down.
        const int height = event->size().height() - 2;
        const QRect display = m_vtWidget->geometry();
        const QRect bar = m_buttonBar->geometry();
        const int offset = VTLayoutSize(m_screenLayout).height() <= 480
            ? FULL_WINDOW_TITLEBAR_WIDGET_HEIGHT - FULL_WINDOW_TITLEBAR_HEIGHT
            : 0;
        // For a terminal up to 480 high the frame starts above the display by the difference
        // between the two title bar heights.
        const qreal top = display.top() - offset;
        const qreal edge = display.bottom() + 21;
        const qreal half = bar.height() / 2;
        // Sets where the curve beside the bar runs. With a bar 70 high whose right edge is 599,
        // half is 35 and foot is 617, so the curve leaves the lower edge at x 662 and reaches the
        // bottom at 582.
        const qreal foot = bar.right() + 1 + bar.height() / 2 / 2;

        QPainterPath path;
        // The outline spans the full width behind the display, then narrows in an S-curve to the
        // width of the button bar.
        path.moveTo(10, top);
        path.lineTo(width - 10, top);
        path.lineTo(width - 10, edge);
        path.lineTo(foot + half + 10, edge);
        path.cubicTo(foot + 10 - half, edge, foot + half, height, foot - half, height);
        path.lineTo(10, height);
        path.closeSubpath();

        QPainter painter(&m_frameImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(sunkenFrameFillColor);
        painter.setPen(QPen(sunkenFrameShadowColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(path);
        // The same path again, shifted by one pixel with the brush still set: the second fill
        // covers the inside of the first, and the shadow line stays visible along the top and
        // left.
        painter.translate(1, 1);
        painter.setPen(QPen(sunkenFrameHighlightColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPath(path);
    }
    TFullWindow::resizeEvent(event);
}

void TVirtualTerminal::paintEvent(QPaintEvent *event)
{
    TFullWindow::paintEvent(event);
    // The image may be left from an earlier state, since resizeEvent does not clear it when the
    // frame goes away, so the condition is tested again here.
    if (!HasSunkenFrame() || m_frameImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_frameImage);
}

void TVirtualTerminal::SetPlaceholderShown(bool shown)
{
    if (shown == m_placeholderShown)
        return;
    if (shown) {
        TAppFeatures *features = Features();
        // Returns without setting the flag, so a later call can still show the placeholder once
        // the feature is enabled.
        if (!features || !features->IsEnabled(EFeature(VirtualTerminalFeature)))
            return;
        OnNotifyWorkingSetConnected(0);
        m_placeholderShown = true;
    } else {
        // The mini view is locked before the disconnect is handled, so it is already inaccessible
        // while the entry is being removed.
        if (USE_MINI_VIEWS)
            if (TVirtualTerminalMiniView *miniView = GetMiniView(0))
                miniView->SetLocked(true);
        OnNotifyWorkingSetDisconnected(0);
        m_placeholderShown = false;
    }
}
