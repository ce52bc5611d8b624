#include "TOffScreenButtons.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "TSharedPixmapManager.h"

#include <QColor>
#include <QMouseEvent>

namespace {

// The row's buttons side by side, each wide enough for its name in two short lines.
constexpr int ButtonWidth = 56;
constexpr int ButtonHeight = 40;
constexpr int Gap = 2;
// The row goes again once the operator has left it alone for a while.
constexpr int ShownMilliseconds = 5000;
// The keys would lie beyond the panel's top edge: a press on the band along that edge
// brings them up, and a press anywhere else is the screen's own.
constexpr int EdgeBand = 8;

// "OffscreenBrightnessDecreaseIcon" is the "Brightness Decrease" key.
QString KeyName(QString name)
{
    if (name.startsWith(QLatin1String("Offscreen")))
        name.remove(0, 9);
    if (name.endsWith(QLatin1String("Icon")))
        name.chop(4);
    return TSharedPixmapManager::NameInWords(name);
}

} // namespace

TOffScreenButtons::TOffScreenButtons(QWidget *parent)
    : QWidget(parent)
{
    hide();
    m_HideTimer.setSingleShot(true);
    m_HideTimer.setInterval(ShownMilliseconds);
    connect(&m_HideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void TOffScreenButtons::AddOffScreenButton(TPushButton *button, QObject *receiver, const char *slot, bool flag1,
                                           bool flag2, bool flag3)
{
    connect(button, SIGNAL(clicked()), receiver, slot);
    connect(button, &QPushButton::pressed, &m_HideTimer, QOverload<>::of(&QTimer::start));
    // Without its pictures the key shows its name.
    button->SetPictureStandIn(button->toolTip().isEmpty() ? KeyName(button->objectName()) : button->toolTip(),
                              QColor(70, 70, 70), Qt::white);
    button->setFixedSize(ButtonWidth, ButtonHeight);
    m_Buttons.append({button, {flag1, flag2, flag3}});
}

void TOffScreenButtons::LayOut()
{
    // Side by side in the map's strip of buttons, right of the navigation bar and below
    // the light bar, where the map's own buttons leave room.
    int x = 0;
    for (const SEntry &entry : qAsConst(m_Buttons)) {
        if (entry.button->isHidden())
            continue;
        entry.button->move(x, 0);
        x += ButtonWidth + Gap;
    }
    setGeometry(NAVBAR_WIDTH, 10, qMax(0, x - Gap), ButtonHeight);
}

QList<TPushButton *> TOffScreenButtons::GetButtons() const
{
    QList<TPushButton *> buttons;
    for (const SEntry &entry : m_Buttons)
        buttons.append(entry.button);
    return buttons;
}

void TOffScreenButtons::MousePress(QMouseEvent *event)
{
    if (isVisible() || (event && event->globalPos().y() >= EdgeBand))
        return;
    emit ShowButtons();
    LayOut();
    show();
    raise();
    m_HideTimer.start();
}

void TOffScreenButtons::MouseRelease()
{
}
