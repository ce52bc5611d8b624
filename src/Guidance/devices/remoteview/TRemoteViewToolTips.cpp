/*
 * Lays a push button over the window for each tool tip it accepts, and tracks the buttons through
 * guarded pointers, since the window as their parent may delete them first. A later SetOrigin does
 * not move existing buttons, while SetVisible reaches both existing and later ones.
 */
#include "TRemoteViewToolTips.h"

#include "TPushButton.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr int NoNumber = 0xFFFFFF;
// The shared frame picture the tool-tip buttons are drawn with.
constexpr SharedPixmapId ToolTipPixmap = SharedPixmapId(181);

} // namespace

TRemoteViewToolTips::TRemoteViewToolTips(QWidget *window, int sizeCode)
    : m_Window(window)
    , m_SizeCode(sizeCode)
{
}

void TRemoteViewToolTips::Add(int windowNumber, int number, int size, const QRect &place, const QString &tooltip,
                              const QImage *icon)
{
    // Without the first test, a window whose own number is NoNumber would match a tool tip that
    // has none.
    if (number == NoNumber || !m_Window->isVisible() || number != windowNumber || size != m_SizeCode)
        return;
    auto *button = new TPushButton(m_Window, QString(), ToolTipPixmap, ToolTipPixmap, -1, QString());
    button->SetToolTip(tooltip);
    // The button library keeps no picture for a tool tip: the icon rides on the button.
    if (icon)
        button->setProperty("toolTipIcon", *icon);
    // With origin (1, 7), a place at (10, 20) puts the button at (11, 27).
    button->move(m_Origin + place.topLeft());
    button->resize(place.size());
    button->setVisible(m_Visible);
    m_Buttons.append(button);
}

void TRemoteViewToolTips::Clear()
{
    // A button already destroyed reads as null here, and deleting null does nothing.
    for (const QPointer<TPushButton> &button : qAsConst(m_Buttons))
        delete button.data();
    m_Buttons.clear();
}

void TRemoteViewToolTips::SetVisible(bool visible)
{
    m_Visible = visible;
    for (const QPointer<TPushButton> &button : qAsConst(m_Buttons)) {
        if (button)
            button->setVisible(visible);
    }
}

TPushButton *TRemoteViewToolTips::At(int index) const
{
    // A destroyed button keeps its entry until Clear, so an index in range can still give null.
    return index >= 0 && index < m_Buttons.size() ? m_Buttons.at(index).data() : nullptr;
}
