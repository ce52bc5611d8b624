#pragma once

#include "Iso_manager.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TIsobusControllerServices.h"
#include "TMMIFunctionRegistry.h"
#include "TRemoteAssistanceState.h"

// What the virtual terminal's source files share: its feature, parameter, screen and control-code
// numbers, and the console services it reaches. Internal to the terminal; no other class includes it.
namespace VirtualTerminalShared {

constexpr int VirtualTerminalFeature = 15;
constexpr int VtNumberParam = 15620;
constexpr int VtIdentityParam = 15621;
constexpr int SetupPollMs = 500;
constexpr int FlashPeriodMs = 500;
constexpr int WideScreenWidth = 1024;
constexpr int SmallScreenHeight = 272;
constexpr int TallScreenHeight = 768;
constexpr int DashboardScreenHeight = 600;
constexpr int NumberPadSmallestFont = 10;
constexpr int NumberPadLargestFont = 24;
// The editors a touch on an input opens: a keypad, a list at least so wide, a text line
// with its OK and Cancel.
constexpr int NumberPadWidth = 300;
constexpr int NumberPadHeight = 280;
constexpr int ListEditorWidth = 200;
constexpr int TextEditorWidth = 360;
constexpr int TextEditorHeight = 48;
constexpr int TextEditorButtonsWidth = 160;
// The brand status under which the terminal runs its second setting without delay.
constexpr int BrandStatusThree = 3;

// One VT alarm of each priority, in the order of the terminal's priorities.
struct SVTAlarmSpec
{
    int id;
    const char *text;
    int priority;
    int troubleCode;
};
constexpr SVTAlarmSpec VTAlarmSpecs[] = {
    {13359, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a high priority alarm."), 1, 20009},
    {13362, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a medium priority alarm."), 2, 20010},
    {13365, QT_TRANSLATE_NOOP("TAlarm", "The %1 raised a low priority alarm."), 3, 20011},
};

const char RemoteAssistanceText[] =
    QT_TRANSLATE_NOOP("TVirtualTerminal", "For safety reasons, the UT cannot be operated while remote assistance is "
                                          "enabled. Please disable remote assistance to continue using the UT.");

inline TISO_Manager *IsoManager()
{
    return IsobusControllerServices ? IsobusControllerServices->GetISOManager() : nullptr;
}

inline TAlarmManager *AlarmManager()
{
    return IsobusControllerServices ? IsobusControllerServices->GetAlarmManager() : nullptr;
}

inline TRemoteAssistanceState *RemoteAssistance()
{
    return IsobusControllerServices ? IsobusControllerServices->GetRemoteAssistance() : nullptr;
}

inline TAppFeatures *Features()
{
    return IsobusControllerServices ? IsobusControllerServices->GetFeatures() : nullptr;
}

// The brand whose working-set keys sit on top, and the brand of lower keys.
constexpr int BrandWorkingSetKeysOnTop = 3;
constexpr int BrandLowKeys = 5;
constexpr int SoftKeysPerColumnParam = 15622;
constexpr int SoftKeyLocationParam = 15623;
constexpr int WorkingSetKeyLocationParam = 15624;
constexpr int LocationTop = 1;
constexpr int LocationHidden = 13;
constexpr int SmallestDataMask = 200;
constexpr int SmallestKeyWidth = 60;
constexpr int SmallestKeyHeight = 32;
constexpr int FewestSoftKeys = 6;
constexpr int MediumScreenHeight = 600;
const char VTLogo[] = ":/Images/Resources/VTLogo.png";
constexpr int WarningAlarmId = 13368;
constexpr int PlaceholderNavId = 25;
constexpr int FirstWorkingSetNavId = 1638401;
constexpr int NavigationFrameSize = 55;
// The UI library's key click, at full volume.
constexpr int KeyClickSound = 2;
constexpr int KeyClickVolume = 100;
// The server's control codes; 7 is never sent.
constexpr int ControlOk = 0;
constexpr int ControlEsc = 1;
constexpr int ControlDeletePools = 2;
constexpr int ControlUp = 3;
constexpr int ControlDown = 4;
constexpr int ControlNextWorkingSet = 5;
constexpr int ControlAuxiliary = 6;
constexpr int ControlPrevious = 8;
constexpr int ControlNext = 9;
constexpr int ClickAnimationMs = 100;
constexpr int ButtonBarHeight = 70;
const char MMIGroup[] = "Universal Terminal";

// The terminal's hard-key functions in registration order.
struct SVTFunction
{
    const char *id;
    const char *text;
    const char *icon;
    int code;
};
constexpr SVTFunction VTFunctions[] = {
    {"MVTF_OK", QT_TRANSLATE_NOOP("TVirtualTerminal", "OK"), "UtOk", ControlOk},
    {"MVTF_ESC", QT_TRANSLATE_NOOP("TVirtualTerminal", "Escape"), "UtEsc", ControlEsc},
    {"MVTF_NEXT", QT_TRANSLATE_NOOP("TVirtualTerminal", "Next"), "DownArrow", ControlNext},
    {"MVTF_PREVIOUS", QT_TRANSLATE_NOOP("TVirtualTerminal", "Previous"), "UpArrow", ControlPrevious},
    {"MVTF_WS_CYCLE", QT_TRANSLATE_NOOP("TVirtualTerminal", "Cycle"), "ChangeValueLarge", ControlNextWorkingSet},
};

inline TMMIFunctionRegistry *FunctionManager()
{
    return IsobusControllerServices ? IsobusControllerServices->GetFunctionRegistry() : nullptr;
}
constexpr int WarningTroubleCode = 20012;

// A working set named in a message: " (NAME)" in upper-case hexadecimal.
inline QString WorkingSetSuffix(Iso::rawname ws)
{
    return QStringLiteral(" (%1)").arg(quint64(ws), 16, 16, QLatin1Char('0')).toUpper();
}

inline const TBrandSpecifics &Brand()
{
    static const TBrandSpecifics generic(0, TBrandSpecifics::BrandGeneric, 0);
    TAppFeatures *features = Features();
    return features && features->GetBrandSpecifics() ? *features->GetBrandSpecifics() : generic;
}

// A stored layout parameter, -1 while it is not set.
inline int LayoutParam(int id)
{
    if (!ConfigManager)
        return -1;
    const QVariant value = ConfigManager->GetParam(EParamID(id));
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? number : -1;
}

} // namespace VirtualTerminalShared
