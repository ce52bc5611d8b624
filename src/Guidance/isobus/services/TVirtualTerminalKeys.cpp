/*
 * Turns operator input into control codes for the VT server. Slots of the on-screen keys, the knob
 * handlers and the hard-key functions meet in SendControlCode, which emits ControlButtonPressed
 * for whoever is connected. Enter and Back go through the on-screen OK and ESC buttons where these
 * exist, so that the operator sees the press. The code also registers the hard-key functions,
 * keeps their enabled state in step with visibility and alarms, and builds the button bar that the
 * layout code places below the display.
 */
#include "TVirtualTerminal.h"
#include "TVirtualTerminalShared.h"

#include "Iso_manager.h"
#include "ScreenGlobals.h"
#include "TISO_Manager.h"
#include "TMMIDef.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "UIColors.h"

#include <QHBoxLayout>

using namespace VirtualTerminalShared;

// The cast does not check the value, so callers pass one of the Control constants or the code of a
// VTFunctions entry.
void TVirtualTerminal::SendControlCode(int code)
{
    emit ControlButtonPressed(Iso::VT_Interface::vt_control_button_t(code));
}

void TVirtualTerminal::OnKeyOK()
{
    SendControlCode(ControlOk);
}

void TVirtualTerminal::OnKeyESC()
{
    SendControlCode(ControlEsc);
}

void TVirtualTerminal::OnKeyUp()
{
    SendControlCode(ControlUp);
}

void TVirtualTerminal::OnKeyDown()
{
    SendControlCode(ControlDown);
}

void TVirtualTerminal::OnNextWS()
{
    SendControlCode(ControlNextWorkingSet);
}

void TVirtualTerminal::OnAuxButtonPressed()
{
    SendControlCode(ControlAuxiliary);
}

void TVirtualTerminal::OnDeletePoolsButtonPressed()
{
    SendControlCode(ControlDeletePools);
}

void TVirtualTerminal::OnMMIWheelLeft()
{
    if (!m_remoteAssistanceActive)
        SendControlCode(ControlPrevious);
}

void TVirtualTerminal::OnMMIWheelRight()
{
    if (!m_remoteAssistanceActive)
        SendControlCode(ControlNext);
}

void TVirtualTerminal::OnMMIEnter()
{
    if (!m_remoteAssistanceActive) {
        // With a button bar the click is animated and OnKeyOK runs from the button's clicked
        // signal once the animation ends. Calling OnKeyOK here as well would send the code twice.
        if (m_okButton)
            m_okButton->animateClick(ClickAnimationMs);
        else
            OnKeyOK();
    }
    // Enter reaches the base class in both cases, unlike Back, which is passed on only during
    // remote assistance.
    TMMICapableWidget::OnMMIEnter();
}

void TVirtualTerminal::OnMMIBack()
{
    // Outside remote assistance Back means ESC to the implement and stops here. During it the
    // terminal gets nothing and the base class handles the key.
    if (m_remoteAssistanceActive) {
        TMMICapableWidget::OnMMIBack();
        return;
    }
    if (m_escButton)
        m_escButton->animateClick(ClickAnimationMs);
    else
        OnKeyESC();
}

int TVirtualTerminal::GetMMIBehaviour() const
{
    return 1;
}

// RegisterMMIFunctions registers under this string and OnMMIFunctionPress compares against it, so
// a change to the format has to reach both, which it does as long as both call this method.
QString TVirtualTerminal::VTFunctionPath(const QString &function)
{
    return QLatin1String(MMIGroup) + QChar(7) + function;
}

void TVirtualTerminal::OnMMIFunctionPress(const QString &module, const QString &function)
{
    // Presses that belong to another group are ignored, as is a function id that no table entry
    // matches.
    if (module != QLatin1String(MMIGroup))
        return;
    for (const SVTFunction &entry : VTFunctions) {
        if (function == VTFunctionPath(QLatin1String(entry.id))) {
            SendControlCode(entry.code);
            return;
        }
    }
}

// Adds one function per VTFunctions entry with this window as the receiver. Without a registry
// there is nothing to register, and the keys on the screen still work.
void TVirtualTerminal::RegisterMMIFunctions()
{
    TMMIFunctionRegistry *manager = FunctionManager();
    if (!manager)
        return;
    const TMMIDef group(tr(MMIGroup), QLatin1String(MMIGroup), true);
    for (const SVTFunction &entry : VTFunctions) {
        const TMMIDef function = group + TMMIDef(tr(entry.text), QLatin1String(entry.id), true);
        const QString path = function.ToPath(true, char(7));
        manager->AddFunction(QLatin1String(MMIGroup), VTFunctionPath(QLatin1String(entry.id)), path, path,
                             QLatin1String(entry.icon), this, false, true);
    }
    // The functions' enabled state depends on whether the window is visible, so it is set right
    // after they are added instead of waiting for the next show or hide.
    UpdateMMIFunctionStates();
}

// Runs on every show and hide and as a VT alarm is raised: OK and Escape also answer an
// alarm while the terminal is hidden.
void TVirtualTerminal::UpdateMMIFunctionStates()
{
    TMMIFunctionRegistry *manager = FunctionManager();
    if (!manager)
        return;
    const bool visible = isVisible();
    const QString module = QLatin1String(MMIGroup);
    for (const SVTFunction &entry : VTFunctions) {
        const QString id = QLatin1String(entry.id);
        const bool answersAlarm = entry.code == ControlOk || entry.code == ControlEsc;
        // With the window hidden and an alarm active, only the OK and ESC entries stay enabled;
        // with no alarm, a hidden window disables the whole table.
        manager->SetFunctionsEnabled(module, VTFunctionPath(id), visible || (answersAlarm && m_activeAlarm));
    }
}

void TVirtualTerminal::CreateButtonBar()
{
    struct SBarButton
    {
        int id;
        const char *icon;
        QString toolTip;
        void (TVirtualTerminal::*slot)();
    };
    // The array order is the order on the screen; the first number is the button id. Ids 1 and 2
    // are left out because CreateConfirmButton gives them to OK and ESC.
    const SBarButton buttons[] = {
        {7, "MaximizeView", tr("Full Screen %1", "ToolTip").arg(m_vtShortName),
         &TVirtualTerminal::OnFullScreenButtonPressed},
        {5, "SwitchCount", tr("Auxiliary Control Setup", "ToolTip"), &TVirtualTerminal::OnAuxButtonPressed},
        {6, "Delete", tr("Delete All Stored %1 Object Pools", "ToolTip").arg(m_vtShortName),
         &TVirtualTerminal::OnDeletePoolsButtonPressed},
        {0, "ChangeValueLarge", tr("Change Working Set", "ToolTip"), &TVirtualTerminal::OnNextWS},
        {3, "UpArrow", tr("Increment", "ToolTip"), &TVirtualTerminal::OnKeyUp},
        {4, "DownArrow", tr("Decrement", "ToolTip"), &TVirtualTerminal::OnKeyDown},
    };
    // The buttons are created as children of the window and move to the bar when setLayout
    // installs the row, so the bar owns them in the end.
    m_buttonBar = new QWidget(this);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 10);
    row->addSpacing(21);
    for (const SBarButton &entry : buttons) {
        auto *button = new TPushButton(this, QString(), SharedPixmapId(50), SharedPixmapId(51), entry.id,
                                       entry.toolTip);
        button->SetIcon(QLatin1String(entry.icon), QSize(-1, -1), true);
        button->SetFontProperties(regularButtonTextColor, 16, Qt::AlignCenter | Qt::TextWordWrap);
        button->SetBackground(SharedPixmapId(0));
        button->SetBackgroundSelected(SharedPixmapId(1));
        button->SetBackgroundDisabled(SharedPixmapId(2));
        button->setFixedSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
        connect(button, &QPushButton::clicked, this, entry.slot);
        row->addWidget(button, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // Widens the gap after the delete button, which sets it apart from the working set key
        // that follows.
        if (entry.id == 6)
            row->addSpacing(15);
    }
    m_escButton = CreateConfirmButton(EscButtonKind, this);
    m_okButton = CreateConfirmButton(OkButtonKind, this);
    m_okButton->setFixedWidth(int(1.5 * STANDARD_BUTTON_WIDTH));
    connect(m_escButton, &QPushButton::clicked, this, &TVirtualTerminal::OnKeyESC);
    connect(m_okButton, &QPushButton::clicked, this, &TVirtualTerminal::OnKeyOK);
    row->addWidget(m_escButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_okButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch();
    m_buttonBar->setLayout(row);
    // ApplyScreenLayout adds this height to the window's, so it has to be fixed before the layout
    // is applied.
    m_buttonBar->setFixedHeight(ButtonBarHeight);
    m_buttonBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The terminal comes up through the entry of a working set in the navigation bar.
void TVirtualTerminal::OnKeyAlarmMaximise()
{
    if (m_navIds.isEmpty() || !MainScreen)
        return;
    // The map is sorted by NAME, so this takes the entry with the smallest NAME, whichever working
    // set raised the alarm.
    MainScreen->GetWindowManager()->OnMaximizeMiniView(m_navIds.constBegin().value());
}

TPushButton *TVirtualTerminal::CreateConfirmButton(int kind, QWidget *parent)
{
    if (kind != OkButtonKind && kind != EscButtonKind)
        return nullptr;
    // The kind is not the button id: OkButtonKind is 0 but gets id 1, and EscButtonKind is 1 but
    // gets id 2. The caller connects the clicked signal itself, since a static method has no
    // window to connect to.
    const bool ok = kind == OkButtonKind;
    auto *button = new TPushButton(parent, QString(), SharedPixmapId(50), SharedPixmapId(51), ok ? 1 : 2,
                                   ok ? tr("OK - Accept", "ToolTip") : tr("Escape - Cancel", "ToolTip"));
    const QString text = ok ? QStringLiteral("OK") : QStringLiteral("ESC");
    button->SetText(text, text, false, QString(), false);
    button->SetFontProperties(regularButtonTextColor, 16, Qt::AlignCenter | Qt::TextWordWrap);
    button->SetBackground(SharedPixmapId(0));
    button->SetBackgroundSelected(SharedPixmapId(1));
    button->SetBackgroundDisabled(SharedPixmapId(2));
    button->setFixedSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
    return button;
}
