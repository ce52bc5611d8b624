#include "TGlobalHomeScreenManager.h"

#include "ScreenGlobals.h"
#include "TLocalTime.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TVerdaApplication.h"
#include "TWindow.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

constexpr int InventoryManagerScreenId = 103;
// A hold of this long or longer saves instead of restoring.
constexpr qint64 HoldMs = 1000;

bool IsShown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

QString Translate(const char *text)
{
    return QCoreApplication::translate("TGlobalHomeScreenManager", text);
}

} // namespace

TGlobalHomeScreenManager::TGlobalHomeScreenManager()
    : m_MessageDialog(new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap()))
{
}

TGlobalHomeScreenManager::~TGlobalHomeScreenManager()
{
    // Without a main screen the dialog has no parent to take it.
    if (!m_MessageDialog->parent())
        delete m_MessageDialog;
}

bool TGlobalHomeScreenManager::IsWindowShown() const
{
    return m_MessageDialog->isVisible();
}

bool TGlobalHomeScreenManager::IsFeatureUsable() const
{
    if (IsShown(TScreenNavigator::GetScreen(InventoryManagerScreenId)))
        return false;
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    return !(application && IsShown(application->GetSetupManager()));
}

void TGlobalHomeScreenManager::OnMMIFunctionPress(const QString &, const QString &)
{
    if (!IsFeatureUsable())
        ShowNotUsableMessage();
}

void TGlobalHomeScreenManager::OnMMIFunctionHold(const QString &, const QString &)
{
    if (IsFeatureUsable())
        Save();
}

void TGlobalHomeScreenManager::OnMMIFunctionHoldTimeout(const QString &, const QString &)
{
    if (IsFeatureUsable())
        Load();
}

void TGlobalHomeScreenManager::OnMultiFunctionKey(bool pressed, bool autoRepeat)
{
    if (!IsFeatureUsable()) {
        ShowNotUsableMessage();
        return;
    }
    const qint64 now = TLocalTime::getCurrentTime();
    if (pressed) {
        if (!m_KeyHeld) {
            m_PressTime = now;
            m_KeyHeld = true;
        }
        return;
    }
    if (!m_KeyHeld)
        return;
    if (now - m_PressTime >= HoldMs) {
        m_KeyHeld = false;
        Save();
    } else if (!autoRepeat) {
        m_KeyHeld = false;
        Load();
    }
}

void TGlobalHomeScreenManager::Save()
{
    // The manage window arrives with the saved screens' files; until then there is
    // nothing to show.
}

void TGlobalHomeScreenManager::Load()
{
    if (IsWindowShown())
        return;
    if (m_List.isEmpty()) {
        const QString hint = SCREEN_HEIGHT == 600
                                 ? Translate("Save a new home screen from the Global Home Screen Manager")
                                 : Translate("To save one hold the button down for at least %1 second").arg(1);
        ShowMessage(Translate("Global Home Feature"),
                    Translate("No saved Global Home Screens available.") + QStringLiteral("\n\n") + hint);
    }
}

void TGlobalHomeScreenManager::ShowNotUsableMessage()
{
    ShowMessage(Translate("Global Home Feature"), Translate("Global Home Feature is not available on this screen"));
}

void TGlobalHomeScreenManager::ShowMessage(const QString &title, const QString &text)
{
    m_MessageDialog->SetTitle(title);
    m_MessageDialog->SetMessage(text);
    m_MessageDialog->ShowWindow(true);
}
