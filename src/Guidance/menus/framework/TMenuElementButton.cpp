#include "TMenuElementButton.h"

#include "ScreenGlobals.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"

#include <QPainter>

namespace {

constexpr int ToolboxButtonWidth = 80;
constexpr int ToolboxButtonHeight = 60;
constexpr int ToolboxSubMenuOverlay = 151;

} // namespace

TMenuElementButton::TMenuElementButton(QWidget *parent, int menuID, const TElementState &element, int overlayPixmap)
    : TPushButton(parent, -1, QString())
    , m_MenuID(menuID)
    , m_ElementState(element)
    , m_OverlayPixmap(overlayPixmap)
{
    connect(this, qOverload<int>(&TPushButton::Clicked), this, &TMenuElementButton::OnClicked);
    SetElementState(menuID, element, true);
}

void TMenuElementButton::SetElementState(int menuID, const TElementState &element, bool applyVisibility)
{
    SetToolTip(element.GetName());
    SetButtonID(element.GetID());
    setObjectName(element.GetMMIDef().ToPath(false, '\a'));
    SetIcon(element.GetIconName(), QSize(-1, -1), true);
    // An element without a name of its own shows its display text: never an empty face.
    const QString name = element.GetName().isEmpty() ? element.GetMMIDef().ToPath(true, '\a').section(QLatin1Char('\a'), -1)
                                                     : element.GetName();
    // A plain stand-in of the element's picture tells nothing: the element shows its name
    // on its face, as it does where the picture is missing.
    if (TSharedPixmapManager::IsPlainStandIn(GetIconPixmap()))
        SetIconPixmaps(QPixmap(), QPixmap());
    const QString caption = element.GetIconName().isEmpty() ? name : QString();
    SetText(caption, caption, true, QString(), false);
    // An element that neither calls anything nor opens a menu that exists (the job menu
    // on a console without one) is shown greyed rather than answering no press.
    const TActivationConfig activation = element.GetActivationConfig();
    const bool acts = activation.GetSubMenuID() >= 0 || !activation.GetMethod().isEmpty();
    setEnabled(element.IsEnabled() && acts);
    // Where the console's resources lack the button's pictures, a plain face with its name.
    SetPictureStandIn(name, QColor(225, 228, 232), QColor(40, 40, 40));
    if (applyVisibility)
        setVisible(element.IsVisible());
    m_MenuID = menuID;
    m_ElementState = element;
}

void TMenuElementButton::SetIcon(const QString &name, const QSize &, bool centred)
{
    TPushButton::SetIcon(name, QSize(TASK_TOOLBAR_ICON_SIZE, TASK_TOOLBAR_ICON_SIZE), centred);
}

void TMenuElementButton::OnClicked(int buttonID)
{
    emit Clicked(m_MenuID, buttonID);
}

bool TMenuElementButton::IsOverlayShown() const
{
    return m_OverlayPixmap >= 0 && m_ElementState.GetActivationConfig().GetSubMenuID() >= 0
        && !(MainScreen && MainScreen->IsMenuOverlaySuppressed());
}

void TMenuElementButton::paintEvent(QPaintEvent *event)
{
    TPushButton::paintEvent(event);
    if (!IsOverlayShown())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, TSharedPixmapManager::GetPixmap(SharedPixmapId(m_OverlayPixmap)));
}

TToolbarMenuElementButton::TToolbarMenuElementButton(QWidget *parent, int menuID, const TElementState &element,
                                                     float scale)
    : TMenuElementButton(parent, menuID, element, -1)
    , m_BaseHeight(TASK_TOOLBAR_BUTTON_HEIGHT)
{
    SetSharedBackgrounds(SharedPixmapId(50), SharedPixmapId(51));
    SetUseDefaultMMIHighlight(true);
    setFixedSize(TASK_TOOLBAR_BUTTON_WIDTH, TASK_TOOLBAR_BUTTON_HEIGHT);
    SetButtonScale(scale);
}

void TToolbarMenuElementButton::SetButtonScale(float scale)
{
    setFixedHeight(int(float(m_BaseHeight) * scale));
}

TToolboxMenuElementButton::TToolboxMenuElementButton(QWidget *parent, int menuID, const TElementState &element)
    : TMenuElementButton(parent, menuID, element, ToolboxSubMenuOverlay)
{
    SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
    SetUseDefaultMMIHighlight(true);
    setFixedSize(ToolboxButtonWidth, ToolboxButtonHeight);
}

TShortcutMenuElementButton::TShortcutMenuElementButton(QWidget *parent, int menuID, const TElementState &element)
    : TMenuElementButton(parent, menuID, element, -1)
{
    SetSharedBackgrounds(SharedPixmapId(3), SharedPixmapId(4));
    SetUseDefaultMMIHighlight(true);
    setFixedSize(SHORTCUT_BUTTON_WIDTH, SHORTCUT_BUTTON_HEIGHT);
}
