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
    // A button whose picture is not among the console's resources says what it does.
    const bool pictured = !TSharedPixmapManager::GetNamedPixmap(element.GetIconName()).isNull();
    const QString caption = pictured ? QString() : element.GetName();
    SetText(caption, caption, true, QString(), false);
    setEnabled(element.IsEnabled());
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
    // Without its background picture the button is drawn as a plain face, so that the
    // menu column reads as buttons.
    if (!HasBackground()) {
        QPainter face(this);
        const QColor base = isDown() || isChecked() ? QColor(150, 170, 190) : QColor(225, 228, 232);
        face.fillRect(rect(), isEnabled() ? base : base.darker(115));
        face.setPen(QColor(120, 120, 120));
        face.drawRect(rect().adjusted(0, 0, -1, -1));
    }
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
