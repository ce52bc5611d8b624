#include "TMapCanvasMenu.h"

#include "MenuElementRecipe.h"
#include "TCanvas.h"
#include "TScreenNavigator.h"

#include <QCoreApplication>
#include <QWriteLocker>

#include <iterator>

TMapCanvasMenu::TMapCanvasMenu(TCanvas *canvas, const QString &name, TAppUserLevels *userLevels)
    : TUserControlMenuState(name, userLevels)
    , m_canvas(canvas)
{
}

bool TMapCanvasMenu::IsMenuActive() const
{
    return !m_canvas || m_canvas->isVisible();
}

int TMapCanvasMenu::AddRecipeElement(EControl control, const TMMIDef &group, const char *text, const char *key,
                                     bool hardKeyFlag, const QString &iconName, const TActivationConfig &activation)
{
    return AddRecipeElement(control, group, text, key, hardKeyFlag, iconName, Translate(text, "ToolTip"),
                            activation);
}

int TMapCanvasMenu::AddRecipeElement(EControl control, const TMMIDef &group, const char *text, const char *key,
                                     bool hardKeyFlag, const QString &iconName, const QString &name,
                                     const TActivationConfig &activation)
{
    const TMMIDef own(Translate(text), QString::fromLatin1(key), hardKeyFlag);
    return AddElement(MakeMenuElement(control, group, own, activation, name, iconName));
}

void TMapCanvasMenu::ChangeElements(const std::function<bool()> &change)
{
    bool announce = false;
    {
        const QWriteLocker locker(GetLock());
        announce = change();
        if (announce)
            ReapplyUserLevel();
    }
    if (announce)
        emit ElementStateChanged(GetMenuID());
}

bool TMapCanvasMenu::HasWindow(int screenId)
{
    const TWindow *window = TScreenNavigator::GetScreen(screenId);
    return window && window->IsOffered();
}

QString TMapCanvasMenu::Translate(const char *text, const char *disambiguation) const
{
    // Called from a subclass's constructor too, where metaObject() already is the
    // subclass's.
    return QCoreApplication::translate(metaObject()->className(), text, disambiguation);
}

namespace {

TMMIDef Group(const char *text, const char *key)
{
    return TMMIDef(QCoreApplication::translate("QObject", text), QString::fromLatin1(key), true);
}

} // namespace

TMMIDef GuidanceMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Guidance"), "Guidance");
}

TMMIDef TaskDataMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Task Data"), "TaskData");
}

TMMIDef GuidelinesMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Guidelines"), "Guidelines");
}

TMMIDef FieldMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Field"), "Field");
}

TMMIDef JobMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Job"), "Job");
}

TMMIDef SteeringMMIGroup()
{
    return Group(QT_TRANSLATE_NOOP("QObject", "Steering"), "Steering");
}

QString GuidanceModeIconName(int mode)
{
    static const char *const icons[] = {
        "ABLine",
        "AdaptiveCurves",
        "IdenticalCurves",
        "Pivot",
        "ControlledTraffic-OptimalLinesMode",
        "ControlledTraffic-ProjectLinesMode",
        "guidelock",
    };
    return mode >= 0 && mode < int(std::size(icons)) ? QString::fromLatin1(icons[mode]) : QString();
}

QString GuidelineTriggerIconName(int trigger)
{
    static const char *const icons[] = {"TriggerCoverage", "TriggerManual", "TriggerUTurn"};
    return trigger >= 0 && trigger < int(std::size(icons)) ? QString::fromLatin1(icons[trigger]) : QString();
}

QString GuidelineTriggerToolTip(int trigger)
{
    static const struct
    {
        const char *source;
        const char *comment;
    } toolTips[] = {
        QT_TRANSLATE_NOOP3("QObject", "Coverage Triggered Adaptive Curve Mode", "ToolTip"),
        QT_TRANSLATE_NOOP3("QObject", "Manual Triggered Adaptive Curve Mode", "ToolTip"),
        QT_TRANSLATE_NOOP3("QObject", "U-Turn Triggered Adaptive Curve Mode", "ToolTip"),
    };
    if (trigger < 0 || trigger >= int(std::size(toolTips)))
        return QString();
    return QCoreApplication::translate("QObject", toolTips[trigger].source, toolTips[trigger].comment);
}
