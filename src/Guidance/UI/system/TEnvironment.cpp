/*
 * Fills a table of editable rows from stored console parameters and writes each finished edit
 * straight back to them. showEvent builds the rows through setProperties when the base does not
 * yet hold them all, and RefreshProperties then updates the two rows whose visibility depends on
 * other settings. An edit runs from OnEditOption to OnFinishedEditing, where the row index picks
 * the parameter to store. The two touch-screen rows store nothing: they open a warning, whose OK
 * is passed on as a signal of the page. The pointer cursor is application-wide, so the page tracks
 * whether it has installed it.
 */
#include "TEnvironment.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TSoundOutput.h"

#include <QApplication>
#include <QCursor>
#include <QShowEvent>

namespace {

// These numbers select the stored settings, so the read in setProperties and the write in
// OnFinishedEditing must use the same one.
constexpr int ButtonClicksParam = 12765;
constexpr int MultiFunctionRegionParam = 12766;
constexpr int GlobalHomeScreenParam = 12767;
constexpr int AlarmAudioParam = 12768;
constexpr int OstrelParam = 12769;
constexpr int SteeringStatusParam = 12770;
constexpr int CursorPointerParam = 12771;
constexpr int ToolbarSizeParam = 12792;
constexpr int SurveyPointAudioParam = 12793;
constexpr int EnvironmentImplementTypeParam = 6564;
constexpr int ScraperType = 5;

constexpr EFeature GlobalHomeScreensFeature = EFeature(4);
constexpr EFeature OstrelFeature = EFeature(90);
constexpr EControl CursorPointerControl = EControl(172);

// The two-argument setParent keeps the window flags. The one-argument form would clear them and
// embed the warning in the page instead of leaving it a window of its own.
TRestartWarningMessage *NewWarning(QWidget *page)
{
    auto *warning = new TRestartWarningMessage(MainScreen, false);
    // Without the main screen the warning would be a window nobody owns.
    if (!MainScreen)
        warning->setParent(page, warning->windowFlags());
    return warning;
}

} // namespace

TEnvironment::TEnvironment(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, false)
    , m_RecalibrateWarning(NewWarning(this))
    , m_SensitivityWarning(NewWarning(this))
    , m_UserLevels(userLevels)
{
    // The pointer setting takes effect at start-up, when the screens are made.
    m_CursorPointer = ConsoleParam(CursorPointerParam).toBool();
    if (m_CursorPointer) {
        // Qt keeps override cursors on a stack, so this push needs exactly one matching restore;
        // m_CursorInstalled remembers that it is owed.
        QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        m_CursorInstalled = true;
    }
}

TEnvironment::~TEnvironment()
{
    if (m_CursorInstalled && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The pointers are null if the main screen has already deleted its children, and deleting null
    // does nothing.
    delete m_RecalibrateWarning.data();
    delete m_SensitivityWarning.data();
}

void TEnvironment::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("Environment Setup"));
    m_RecalibrateWarning->Setup();
    m_SensitivityWarning->Setup();
    // Replaces the general restart text that the warning composed in its constructor, so each
    // action names its own effect.
    m_RecalibrateWarning->SetMessage(
        tr("This operation will allow the touchscreen to be recalibrated. This requires the system to be restarted. "
           "Click OK to continue, or Cancel to abort."));
    m_SensitivityWarning->SetMessage(
        tr("This operation will allow the touchscreen sensitivity to be adjusted. This requires the system to be "
           "restarted. Click OK to continue, or Cancel to abort."));
    // Signal to signal: confirming only makes the page emit its own signal, and whoever listens to
    // that carries out the action.
    connect(m_RecalibrateWarning, &TWindow::Ok, this, &TEnvironment::RecalibrateTouchscreen);
    connect(m_SensitivityWarning, &TWindow::Ok, this, &TEnvironment::TouchscreenSensitivity);
}

// Reads the settings afresh and rebuilds every row before handing the table to the base.
// m_CursorPointer is the exception: it is read in the constructor and afterwards follows
// SetCursorPointer.
void TEnvironment::setProperties()
{
    m_ButtonClicks = ConsoleParam(ButtonClicksParam).toBool();
    m_AlarmAudio = ConsoleParam(AlarmAudioParam).toBool();
    m_OstrelTransfers = ConsoleParam(OstrelParam).toBool();
    m_SteeringStatusWindow = ConsoleParam(SteeringStatusParam).toInt();
    m_ToolbarButtonSize = ConsoleParam(ToolbarSizeParam).toInt();
    m_SurveyPointAudio = ConsoleParam(SurveyPointAudioParam).toBool();

    // Starts from a blank property, so a second build does not append the options to those of the
    // first. Labels arrive as untranslated literals marked with QT_TR_NOOP, because the
    // translation tools cannot find text that reaches tr() through a variable.
    const auto row = [this](int index, const char *label) -> TEditProperty & {
        TEditProperty &property = m_rows[index];
        property = TEditProperty();
        property.Label = property.Title = tr(label);
        property.EnglishName = QLatin1String(label);
        return property;
    };
    // A choice row holds the index of its option. With three options the range is 0 to 2 in steps
    // of 1, and a bool passed as value becomes 0 or 1. Two or more icons mean one per option, so
    // the list must then be as long as the options; a single icon serves them all, as in the
    // toolbar row.
    const auto list = [&row](int index, const char *label, const QList<const char *> &options,
                             const QStringList &icons, double value) -> TEditProperty & {
        TEditProperty &property = row(index, label);
        property.Kind = TEditItem::ChoiceKind;
        property.Numeric = false;
        for (const char *option : options)
            property.Options.append(tr(option));
        property.Minimum = 0;
        property.Maximum = options.size() - 1;
        property.Step = 1;
        property.IllustrationKeys = icons;
        property.IllustrationPerOption = icons.size() > 1;
        property.Value = property.ReferenceValue = value;
        return property;
    };
    // The order matters: false is index 0, "Disabled", and true is index 1, "Enabled".
    const QList<const char *> onOff = {QT_TR_NOOP("Disabled"), QT_TR_NOOP("Enabled")};
    const TConsoleCharacteristics *console = ConsoleCharacteristics();
    // Without console characteristics this is false, and both touch-screen rows stay hidden.
    const bool touchCalibration = console && console->TouchScreenRequiresCalibration();

    TEditProperty &volume = row(VolumeRow, QT_TR_NOOP("Audio Volume"));
    volume.Minimum = 0;
    volume.Maximum = 100;
    volume.Step = 10;
    volume.UnitText = QStringLiteral("%");
    volume.IllustrationKeys = QStringList {QStringLiteral("MasterVolume")};
    volume.Value = volume.ReferenceValue = ConsoleParam(VolumeParam).toInt();

    list(ButtonClicksRow, QT_TR_NOOP("Button Clicks:"), onOff, {"ButtonClickMuted", "ButtonClick"}, m_ButtonClicks)
        .Shown = console && console->SupportsWAVAudio();
    list(AlarmAudioRow, QT_TR_NOOP("Alarm Audio"), onOff, {"AlarmAudioMuted", "AlarmAudio"}, m_AlarmAudio);

    // An action row rather than a setting: its single option is only the text to click, and
    // OnEditOptionCustom answers it.
    const auto button = [&row, touchCalibration](int index, const char *label, const char *text,
                                                 const char *icon) {
        TEditProperty &property = row(index, label);
        property.CustomAction = true;
        property.Numeric = false;
        property.Kind = TEditItem::ChoiceKind;
        property.Options.append(tr(text));
        property.IllustrationKeys = QStringList {QLatin1String(icon)};
        property.Shown = touchCalibration;
    };
    button(RecalibrateRow, QT_TR_NOOP("Recalibrate Touchscreen"), QT_TR_NOOP("Click to recalibrate the touchscreen"),
           "RecalibrateTouchScreen");
    button(SensitivityRow, QT_TR_NOOP("Touchscreen Sensitivity"), QT_TR_NOOP("Click to adjust touchscreen sensitivity"),
           "TouchScreenSensitivity");

    // Both rows keep their places even when the feature is missing, blank and hidden, because the
    // ERow values index the table directly and the rows behind them must not move up.
    if (IsFeatureAvailable(GlobalHomeScreensFeature)) {
        list(MultiFunctionRegionRow, QT_TR_NOOP("Multi-function Region Mode:"),
             {QT_TR_NOOP("Take Screen Shot"), QT_TR_NOOP("Save/Load Global Home Screen")},
             {"EnableCapture", "GlobalHomeScreenMode"}, ConsoleParam(MultiFunctionRegionParam).toInt())
            .Shown = console && console->HasOffscreenButtons();
        list(GlobalHomeScreenRow, QT_TR_NOOP("Global Home Screen Mode:"), {QT_TR_NOOP("Select"), QT_TR_NOOP("Toggle")},
             {"GlobalHomeSelect", "GlobalHomeToggle"}, ConsoleParam(GlobalHomeScreenParam).toInt())
            .Shown = IsGlobalHomeScreenModeShown();
    } else {
        m_rows[MultiFunctionRegionRow] = TEditProperty();
        m_rows[MultiFunctionRegionRow].Shown = false;
        m_rows[GlobalHomeScreenRow] = TEditProperty();
        m_rows[GlobalHomeScreenRow].Shown = false;
    }
    list(OstrelRow, QT_TR_NOOP("Ostrel File Transfers"), onOff, {"OstrelDisabled", "Ostrel"}, m_OstrelTransfers).Shown =
        IsFeatureVisible(OstrelFeature);
    // The second icon is listed twice so that each of the three options has one.
    list(SteeringStatusRow, QT_TR_NOOP("Automatic Steering Status Window"),
         {QT_TR_NOOP("Disabled"), QT_TR_NOOP("Auto Open Only"), QT_TR_NOOP("Auto Open and Close")},
         {"AutomaticSteeringStatusDisabled", "AutomaticSteeringStatusEnabled", "AutomaticSteeringStatusEnabled"},
         m_SteeringStatusWindow)
        .Shown = IsFeatureAvailable(CoreConsoleFeature);
    list(ToolbarSizeRow, QT_TR_NOOP("Toolbar button size"),
         {QT_TR_NOOP("Small"), QT_TR_NOOP("Medium"), QT_TR_NOOP("Large")}, {"ToolbarButtonSize"}, m_ToolbarButtonSize)
        .Shown = !USE_TOOLBOX_STYLE_MENUS;
    list(SurveyPointAudioRow, QT_TR_NOOP("Survey Point Audio"), onOff, {"REQ_ICON", "REQ_ICON"}, m_SurveyPointAudio)
        .Shown = ConsoleParam(EnvironmentImplementTypeParam).toInt() == ScraperType;
    list(CursorPointerRow, QT_TR_NOOP("Cursor Pointer"), onOff, {"CursorDisabled", "CursorEnabled"}, m_CursorPointer)
        .Shown = IsCursorPointerRowShown();

    TInlineEdit::setProperties(m_rows, RowCount);
}

// Reads the stored mode, not the row's value, so a new mode must be stored before the rows are
// refreshed. The value 1 is the second option, "Save/Load Global Home Screen".
bool TEnvironment::IsGlobalHomeScreenModeShown() const
{
    return IsFeatureAvailable(GlobalHomeScreensFeature) && ConsoleParam(MultiFunctionRegionParam).toInt() == 1;
}

bool TEnvironment::IsCursorPointerRowShown() const
{
    // The operator can always turn the pointer off again.
    return m_CursorPointer || (m_UserLevels && m_UserLevels->IsControlAccessible(CursorPointerControl));
}

void TEnvironment::RefreshProperties()
{
    // Until setProperties has handed the table over, the count differs and there are no finished
    // rows to update.
    if (GetPropertyCount() == RowCount) {
        m_rows[GlobalHomeScreenRow].Shown = IsGlobalHomeScreenModeShown();
        m_rows[CursorPointerRow].Shown = IsCursorPointerRowShown();
    }
    TInlineEdit::RefreshProperties();
}

// The rows are built and their visibility settled before the base handles the event.
void TEnvironment::showEvent(QShowEvent *event)
{
    if (GetPropertyCount() != RowCount)
        setProperties();
    RefreshProperties();
    TInlineEdit::showEvent(event);
}

void TEnvironment::OnEditOption(int row)
{
    if (row == VolumeRow) {
        // Disconnecting first leaves exactly one connection, even if an earlier volume edit did
        // not end in OnFinishedEditing. A second connection would play the sound twice for each
        // change.
        disconnect(this, &TInlineEdit::ValueChanged, this, &TEnvironment::OnAudioVolumeChanged);
        connect(this, &TInlineEdit::ValueChanged, this, &TEnvironment::OnAudioVolumeChanged);
    }
    TInlineEdit::OnEditOption(row);
}

void TEnvironment::OnAudioVolumeChanged()
{
    // Uses the value still being edited, so the operator hears a level that is not stored yet.
    // Without a main screen or sound output nothing is played.
    if (TSoundOutput *sound = MainScreen ? MainScreen->GetSoundOutput() : nullptr)
        sound->Play(false, int(GetEditedValue()), ESoundType(0));
}

void TEnvironment::OnEditOptionCustom(int row)
{
    // Only opens the warning; Cancel leaves everything as it was. Other rows are ignored.
    if (row == RecalibrateRow)
        m_RecalibrateWarning->ShowWindow(true);
    else if (row == SensitivityRow)
        m_SensitivityWarning->ShowWindow(true);
}

// Stores the finished value under the parameter of its row. On/off rows take anything but 0 as on,
// the others cut the value to a whole number. The return value is 0.0 whatever was edited.
double TEnvironment::OnFinishedEditing()
{
    // Taken before the base ends the edit, while the edited row is still certain. With no edit
    // running, -1 matches no case and nothing is stored.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    const bool on = value != 0;
    const int number = int(value);
    switch (row) {
    case VolumeRow:
        // ValueChanged belongs to the whole editor, so a connection left in place would play the
        // sound while other rows are edited.
        disconnect(this, &TInlineEdit::ValueChanged, this, &TEnvironment::OnAudioVolumeChanged);
        ConsoleSetParam(VolumeParam, number);
        break;
    case ButtonClicksRow:
        m_ButtonClicks = on;
        ConsoleSetParam(ButtonClicksParam, on);
        break;
    case AlarmAudioRow:
        m_AlarmAudio = on;
        ConsoleSetParam(AlarmAudioParam, on);
        break;
    case MultiFunctionRegionRow:
        ConsoleSetParam(MultiFunctionRegionParam, number);
        // Must follow the store: choosing 1 then brings up the global home screen row, and
        // choosing 0 hides it.
        RefreshProperties();
        break;
    case GlobalHomeScreenRow:
        ConsoleSetParam(GlobalHomeScreenParam, number);
        break;
    case OstrelRow:
        m_OstrelTransfers = on;
        ConsoleSetParam(OstrelParam, on);
        break;
    case SteeringStatusRow:
        m_SteeringStatusWindow = number;
        ConsoleSetParam(SteeringStatusParam, number);
        break;
    case ToolbarSizeRow:
        m_ToolbarButtonSize = number;
        ConsoleSetParam(ToolbarSizeParam, number);
        break;
    case SurveyPointAudioRow:
        m_SurveyPointAudio = on;
        ConsoleSetParam(SurveyPointAudioParam, on);
        break;
    case CursorPointerRow:
        SetCursorPointer(on);
        break;
    default:
        break;
    }
    return 0.0;
}

// Stores and applies the pointer setting at once. m_CursorPointer is what the operator wants,
// m_CursorInstalled whether this page has a cursor on Qt's stack; keeping them apart prevents a
// second push or an unmatched restore.
void TEnvironment::SetCursorPointer(bool on)
{
    // An unchanged value neither writes the parameter nor touches the cursor stack.
    if (on == m_CursorPointer)
        return;
    m_CursorPointer = on;
    ConsoleSetParam(CursorPointerParam, on);
    if (on && !m_CursorInstalled) {
        QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
        m_CursorInstalled = true;
    } else if (!on && m_CursorInstalled) {
        // Someone may have taken every override cursor away meanwhile.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_CursorInstalled = false;
    }
    // Comes after m_CursorPointer is updated, since the row's visibility depends on it: once the
    // pointer is off, the row disappears for a user level without access to the control.
    RefreshProperties();
}
