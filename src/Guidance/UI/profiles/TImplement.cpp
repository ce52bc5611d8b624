/*
 * Runs the setup page on which an operator edits an implement's distances on a picture of it, with
 * a page per boom and a general page for choosing the guidance boom. LoadGeometry copies stored
 * parameters and vehicle state into members, the value buttons write edits to those members, and
 * SafeToCloseWindow checks them before StoreGeometry passes them on. Until then the controller
 * does not see an edited distance, though the task data export already uses it. A negative page
 * number means the general page, where the value buttons are hidden. Button specifications, slots
 * and picture places share one index order.
 */
#include "TImplement.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "DiagramButtons.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TEditButton.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TISO_Manager.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TSharedPixmapManager.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TUnitsSelectorProps.h"
#include "TVerdaController.h"

#include <QPainter>
#include <QReadLocker>

#include <algorithm>
#include <cmath>

namespace {

// The overlap, working length, inline offset, section count and enabled ids are bases to which the
// boom index is added, so the section count of boom index 2 is read from 48 + 2 = 50.
constexpr int ImplementImplementTypeParam = 0;
constexpr int PivotPointsParam = 3;
constexpr int OverlapParam = 18;
constexpr int SignedWorkingLengthParam = 30;
constexpr int InlineOffsetParam = 42;
constexpr int ImplementSectionCountParam = 48;
constexpr int BoomEnabledParam = 66;
constexpr int ImplementFunctionParam = 6564;
constexpr int ImplementControlParam = 6580;
constexpr int SpreaderValvesParam = 12191;

enum EImplementType
{
    // The numbers are stored parameter values and also pick the row in Places and the picture at
    // FirstPicture + type, so a front implement uses 118 + 3 = 121. They cannot be renumbered
    // freely.
    Rigid = 0,
    DoublePivot = 1,
    Pivot = 2,
    Front = 3,
    SPSprayer = 4,
};

constexpr int OtherMakerController = 5;
constexpr int HarvesterController = 17;
constexpr int RateControlOnly = 2;
constexpr int TaskDataImplementControl = 3;
constexpr int Spreader = 1;
constexpr int TwoValves = 2;

constexpr int PictureWidth = 700;
constexpr int PictureHeight = 320;
constexpr int FirstPicture = 118;
constexpr int TaskDataButton = 0;

bool IsPivot(int type)
{
    return type == DoublePivot || type == Pivot;
}

bool JobInProgress()
{
    return !TSteeringEngageRestrictions::IsJobNotInProgress();
}

bool IsHarvester()
{
    TFeatureManager *features = ConsoleFeatures();
    return features && features->UsesYieldMonitorPanel();
}

// What each value button edits, where it stands and how it is gated.
struct SValue
{
    const char *identifier;
    const char *label;
    double minimum;
    double maximum;
    int style;
    QPoint anchor;
};

// Entry order is the value index used throughout: m_editItems, m_valueButtons, both slot arrays
// and the columns of Places are addressed with it. Anchors are points on the unscaled 700 by 320
// picture, and the limits are starting ones, since showEvent replaces those of the implement
// offset.
const SValue Values[TImplement::ValueCount] = {
    {"SwathWidth", QT_TRANSLATE_NOOP("TImplement", "Swath Width"), double(0.1f), 100, 0, {330, 255}},
    {"ImplementOverlap", QT_TRANSLATE_NOOP("TImplement", "Overlap"), -100, 100, 0, {400, 75}},
    {"ImplementOffset", QT_TRANSLATE_NOOP("TImplement", "Implement Offset"), 0, 15, 2, {150, 131}},
    {"ImplementWheelsOffset", QT_TRANSLATE_NOOP("TImplement", "Implement Wheels Offset"), -15, 15, 2, {150, 130}},
    {"InlineOffset", QT_TRANSLATE_NOOP("TImplement", "Inline Offset"), -100, 100, 0, {315, 193}},
    {"TrailerOffset", QT_TRANSLATE_NOOP("TImplement", "Trailer Offset"), 0, 15, 2, {150, 15}},
    {"TrailerWheelsOffset", QT_TRANSLATE_NOOP("TImplement", "Trailer Wheels Offset"), 0, 15, 2, {150, 53}},
    {"WorkingLength", QT_TRANSLATE_NOOP("TImplement", "Working Length"), -25, 25, 1, {530, 135}},
};

// A place of a button on one implement type's picture: its anchor, the default one, or
// hidden.
struct SPlace
{
    int x;
    int y;
};
// Only x is compared with these markers, so a real place must not have an x of -1 or -2.
constexpr SPlace Default {-1, -1};
constexpr SPlace Hidden {-2, -2};

// Rows by implement type (rigid, double pivot, pivot, front), columns by value button.
const SPlace Places[4][TImplement::ValueCount] = {
    {Default, Default, Default, Hidden, Default, Hidden, Hidden, Default},
    {{332, 270}, {407, 95}, {150, 93}, Default, {315, 210}, Default, Default, {530, 155}},
    {Default, Default, {150, 75}, {150, 109}, Default, Hidden, Hidden, Default},
    {{330, 232}, Default, {150, 146}, Hidden, {315, 30}, Hidden, Hidden, {530, 139}},
};

// The brand's sprayer layout lists the buttons in an order of its own.
const int SprayerOrder[TImplement::ValueCount] = {
    TImplement::SwathWidthValue,         TImplement::OverlapValue,         TImplement::ImplementOffsetValue,
    TImplement::InlineOffsetValue,       TImplement::TrailerWheelsOffsetValue,
    TImplement::ImplementWheelsOffsetValue, TImplement::TrailerOffsetValue, TImplement::WorkingLengthValue,
};

} // namespace

// The picture and the button places share m_scale, so they shrink together on a screen 480 wide.
// The edit items are created here but get their limits and checks in Setup.
TImplement::TImplement(QWidget *parent, TBrandSpecifics *brandSpecifics)
    : TInlineEdit(parent, true)
    , m_scale(SCREEN_WIDTH == 480 ? 0.7f : 1.0f)
    , m_editItems(new TEditItem[ValueCount])
    , m_errorDialog(new TMessageDialog(MainScreen, tr("Implement Setup Error"), QString(), TMessageDialog::OkDialog,
                                       false, QPixmap()))
    , m_taskDataDialog(
          new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkCancelDialog, false, QPixmap()))
    , m_baseTitle(tr("Implement Geometry"))
    , m_brandSpecifics(brandSpecifics)
{
    // Parented dialogs would otherwise show with the main screen.
    for (TMessageDialog *dialog : {m_errorDialog, m_taskDataDialog}) {
        dialog->hide();
        dialog->SetAdjustOnShow(true);
    }
}

TImplement::~TImplement()
{
    delete[] m_editItems;
    delete m_errorDialog;
    delete m_taskDataDialog;
}

// Bounds the loops over the per-boom members: a stored count of 8 gives 6 and a negative one gives
// 0.
int TImplement::Booms() const
{
    // The page holds six booms, whatever the implement says.
    return std::clamp(ConsoleParam(BoomCountParam).toInt(), 0, int(BoomCount));
}

// Gives a usable boom index even on the general page, whose negative page number becomes 0, so the
// value slots can index the per-boom members without a check of their own.
int TImplement::Boom() const
{
    return std::clamp(GetActivePropertyPage(), 0, int(BoomCount) - 1);
}

void TImplement::Setup()
{
    TInlineEdit::Setup();
    SetFrameSize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT);
    m_errorDialog->Setup();

    for (int index = 0; index < ValueCount; ++index) {
        TEditItem &item = m_editItems[index];
        item.Kind = TEditItem::NumberKind;
        item.Minimum = Values[index].minimum;
        item.Maximum = Values[index].maximum;
        item.Precision = -1;
        item.UnitsType = EUnitsType(1);
        // A range reaching below zero turns on signed entry: overlap, from -100, gets it and swath
        // width, from 0.1, does not.
        item.SignedEntry = item.Minimum < 0;
    }
    // Swath width and inline offset can be edited only with steering disengaged and no job in
    // progress, while overlap needs only disengaged steering. The other five values get no such
    // check here; their locks come from SetEditable and setEnabled.
    m_editItems[SwathWidthValue].EditableCheck = TSteeringEngageRestrictions::IsSteeringDisengagedAndJobNotInProgress;
    m_editItems[SwathWidthValue].RefusalNotice =
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedOrJobInProgressMessage;
    m_editItems[InlineOffsetValue].EditableCheck = m_editItems[SwathWidthValue].EditableCheck;
    m_editItems[InlineOffsetValue].RefusalNotice = m_editItems[SwathWidthValue].RefusalNotice;
    m_editItems[OverlapValue].EditableCheck = TSteeringEngageRestrictions::IsSteeringDisengaged;
    m_editItems[OverlapValue].RefusalNotice = TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage;

    using ValueSlot = void (TImplement::*)(double);
    using ButtonSlot = void (TImplement::*)();
    const ValueSlot valueSlots[ValueCount] = {
        &TImplement::OnSwathWidth,   &TImplement::OnOverlap,       &TImplement::OnImplementOffset,
        &TImplement::OnImplementWheelsOffset, &TImplement::OnInlineOffset, &TImplement::OnTrailerOffset,
        &TImplement::OnTrailerWheelsOffset,   &TImplement::OnWorkingLength};
    const ButtonSlot buttonSlots[ValueCount] = {
        &TImplement::OnSwathWidthBtn,   &TImplement::OnOverlapBtn,       &TImplement::OnImplementOffsetBtn,
        &TImplement::OnImplementWheelsOffsetBtn, &TImplement::OnInlineOffsetBtn, &TImplement::OnTrailerOffsetBtn,
        &TImplement::OnTrailerWheelsOffsetBtn,   &TImplement::OnWorkingLengthBtn};
    for (int index = 0; index < ValueCount; ++index) {
        auto *button = new TEditButton(this, QString::fromLatin1(Values[index].identifier), Values[index].style);
        button->SetProperties(m_editItems[index]);
        m_valueButtons[std::size_t(index)] = button;
        connect(button, &QPushButton::clicked, this, buttonSlots[index]);
        connect(button, &TEditButton::NewValue, this, valueSlots[index]);
        connect(button, &TEditButton::NumberPadCancelled, this, &TImplement::OnNumberPadCancelled);
        connect(button, &TEditButton::NotEditableMessageDialogAccepted, this,
                &TImplement::OnNotEditableMessageDialogAccepted);
    }
    m_valueButtons[SwathWidthValue]->SetUnitsSelector(
        {TUnitsSelectorProps(EUnitsType(1), -1), TUnitsSelectorProps(EUnitsType(7), -1),
         TUnitsSelectorProps(EUnitsType(5), -1)});
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::ImplementGeometryRetrievedFromISOBUS, this,
                &TImplement::OnImplementGeometryRetrievedFromISOBUS);

    TPushButton *taskData = AddControlButton(TaskDataButton, QStringLiteral("AddToOrUpdateTaskData"),
                                             tr("Add/update implement geometry in task data", "ToolTip"));
    connect(taskData, &QPushButton::clicked, this, &TImplement::OnAddImplementToTaskData);
    connect(m_taskDataDialog, &TWindow::Ok, this, &TImplement::OnImplementTaskDataMsgOk);

    // The order matters: the row must be described before its value is restored, and the value
    // buttons must exist before LoadGeometry writes to them. OnActivePropertyPageChanged comes
    // last because it shows the loaded values and lays the buttons out.
    setProperties();
    RestoreSettings();
    UpdateTabBar();
    LoadGeometry();
    OnActivePropertyPageChanged();
}

void TImplement::showEvent(QShowEvent *event)
{
    // Setup must have run first, since the lines below use the value buttons and the control
    // button it creates.
    SetupIfRequired();
    // A guidance boom picked but not stored during an earlier showing is dropped, so
    // RestoreSettings reads the stored one.
    m_boomForGuidanceEdited = false;
    setProperties();
    RestoreSettings();
    UpdateTabBar();
    // Engaging is held off while the page is shown; hideEvent lifts this again, so the two calls
    // must stay paired.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    setWindowTitle(GetGeometryTitle());
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    TEditItem &offset = m_editItems[ImplementOffsetValue];
    // The limits depend on the implement type: 0 to 50 for rigid, 0 to 15 for both pivot types,
    // -15 to 15 for front and -15 to 50 for the sprayer. The type is read on each show, so one
    // changed since the last showing is honoured once the button is given the item again.
    offset.Minimum = type == Front || type == SPSprayer ? -15.0 : 0.0;
    offset.Maximum = type == Rigid || type == SPSprayer ? 50.0 : 15.0;
    m_valueButtons[ImplementOffsetValue]->SetProperties(offset);
    LoadGeometry();
    OnActivePropertyPageChanged();
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled()
                          && (ConsoleParam(ImplementControlParam).toInt() == TaskDataImplementControl
                              || ConsoleParam(ImplementControllerTypeParam).toInt() == NoController);
    GetControlButton(TaskDataButton)->setVisible(taskData);
    TInlineEdit::showEvent(event);
}

void TImplement::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

QString TImplement::GetGeometryTitle()
{
    return TSetupManager::GetScreenTitle(m_baseTitle, GetActivePropertyPage(), 13, false, QString());
}

void TImplement::UpdateTabBar()
{
    const int booms = ConsoleParam(BoomCountParam).toInt();
    const int shown = std::min(booms, int(BoomCount));
    int enabled = 0;
    for (int boom = 0; boom < shown; ++boom)
        enabled += ConsoleParam(BoomEnabledParam + boom).toBool() ? 1 : 0;
    // Tabs need at least two enabled booms to choose between. A harvester gets none either, which
    // fits SafeToCloseWindow copying boom 0's offsets, overlap and working length to the other
    // booms.
    if (IsHarvester() || booms <= 0 || enabled < 2) {
        SetGeneralSettingsTab(false);
        SetTabBarVisibility(false);
        if (GetActivePropertyPage() != 0)
            ResetToFirstTab();
        TInlineEdit::UpdateTabBar();
        return;
    }
    SetGeneralSettingsTab(true);
    // Tab 0 is the general page, so boom index n has tab n + 1: with three booms there are four
    // tabs, and tab 3 follows the enabled flag at 66 + 2 = 68. A disabled boom keeps its tab
    // number but the tab is hidden.
    SetNumberOfTabBarButtons(shown + 1);
    SetTabBarVisibility(true);
    SetTabBarButtonVisibility(0, true);
    if (TPushButton *general = GetTabButton(0)) {
        general->setObjectName(QStringLiteral("GeneralSettings"));
        general->SetIcon(QString(), QSize(-1, -1), true);
        general->setText(tr("General Settings"));
    }
    for (int tab = 1; tab <= shown; ++tab) {
        const bool on = ConsoleParam(BoomEnabledParam + tab - 1).toBool();
        SetTabBarButtonVisibility(tab, on);
        if (TPushButton *button = GetTabButton(tab))
            button->setText(QString::number(tab));
    }
    if (enabled < GetActivePropertyPage())
        ResetToFirstTab();
    TInlineEdit::UpdateTabBar();
}

void TImplement::setProperties()
{
    const int booms = Booms();
    TEditProperty &row = m_boomForGuidanceRow;
    row = TEditProperty();
    row.Label = tr("Boom For Guidance");
    row.Title = QStringLiteral("BoomForGuidance");
    row.Kind = TEditItem::ChoiceKind;
    row.Numeric = false;
    row.Minimum = 0;
    row.Maximum = booms - 1;
    row.Precision = -1;
    row.EditableCheck = TSteeringEngageRestrictions::IsSteeringDisengagedAndJobNotInProgress;
    row.RefusalNotice = TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedOrJobInProgressMessage;
    // An option's position is taken as the boom index, so disabled booms are listed too; leaving
    // them out would shift the meaning of the stored choice.
    for (int boom = 0; boom < booms; ++boom)
        row.Options.append(ConsoleParam(FirstBoomNameParam + boom).toString());
    TInlineEdit::setProperties(&m_boomForGuidanceRow, 1);
}

void TImplement::RestoreSettings()
{
    // A pick not yet stored wins over the stored boom; without the flag a re-read would undo it.
    // StoreGeometry clears the flag once the pick is handed over.
    if (!m_boomForGuidanceEdited)
        m_boomForGuidance = ConsoleParam(GuidanceBoomParam).toInt();
    RefreshProperties();
}

void TImplement::RefreshProperties()
{
    m_boomForGuidanceRow.Enabled = GetActivePropertyPage() < 0;
    m_boomForGuidanceRow.Value = m_boomForGuidance;
    TInlineEdit::RefreshProperties();
}

double TImplement::OnFinishedEditing()
{
    // The edited row is noted before the base class finishes the edit, because IsEditing may no
    // longer hold afterwards.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineEdit::OnFinishedEditing();
    if (row == 0) {
        m_boomForGuidance = int(float(value));
        m_boomForGuidanceEdited = true;
    }
    m_geometryChanged = true;
    RefreshProperties();
    return 0;
}

void TImplement::StoreSettings()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetActivePathIndex(m_boomForGuidance);
}

// Puts together the distances that StoreGeometry splits. The vehicle state keeps index 0 for the
// trailer and index 1 for the implement, plus a point for each boom, while the page shows one
// distance per button. The members are overwritten, so edits not yet stored are replaced.
void TImplement::LoadGeometry()
{
    TGlobalVehImplementState state;
    m_trailerOffset = double(state.GetImplementOffset(0));
    m_trailerWheelsOffset = double(state.GetImplementWheelsOffset(0));
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    for (int boom = 0; boom < Booms(); ++boom) {
        m_overlap[boom] = ConsoleParam(OverlapParam + boom).toDouble();
        double width = 0.0;
        // The page shows the sum of the section widths: three sections of 3 m appear as 9 m.
        // Without a configuration manager the sum is 0.
        const int sections = ConsoleParam(ImplementSectionCountParam + boom).toInt();
        for (int section = 0; section < sections; ++section)
            width += ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(SectionWidthParam), boom, section)
                                         .toDouble()
                                   : 0.0;
        m_swathWidth[boom] = width;
        m_inlineOffset[boom] = ConsoleParam(InlineOffsetParam + boom).toDouble();
        m_workingLength[boom] = ConsoleParam(SignedWorkingLengthParam + boom).toDouble();
        const double lateral = state.GetLateralPoint(boom).x;
        const double hitch = double(state.GetImplementOffset(1));
        const double wheels = double(state.GetImplementWheelsOffset(1));
        // For a pivot the boom's x is added to the wheels offset and the hitch distance stays
        // apart: hitch 5, wheels 0 and x 2 show as offset 5 and wheels offset 2. On a front
        // implement x counts the other way, so hitch 0 and x -2 show as 2. Otherwise hitch 1 and x
        // 3 show as 4.
        if (IsPivot(type)) {
            m_implementWheelsOffset[boom] = wheels + lateral;
            m_implementOffset[boom] = hitch;
        } else if (type == Front) {
            m_implementOffset[boom] = hitch - lateral;
            m_implementWheelsOffset[boom] = wheels;
        } else {
            m_implementOffset[boom] = hitch + lateral;
            m_implementWheelsOffset[boom] = wheels;
        }
    }
    m_valueButtons[TrailerOffsetValue]->SetCurrentValue(m_trailerOffset);
    m_valueButtons[TrailerWheelsOffsetValue]->SetCurrentValue(m_trailerWheelsOffset);
    QString reason;
    const bool offsets = IsImplementOffsetEditable(reason);
    m_valueButtons[ImplementOffsetValue]->SetEditable(offsets, reason);
    m_valueButtons[ImplementWheelsOffsetValue]->SetEditable(offsets, reason);
    const bool inline_ = IsInlineOffsetEditable(reason);
    m_valueButtons[InlineOffsetValue]->SetEditable(inline_, reason);
}

void TImplement::OnActivePropertyPageChanged()
{
    const int page = GetActivePropertyPage();
    if (page >= 0 && page < BoomCount) {
        m_valueButtons[TrailerOffsetValue]->SetCurrentValue(m_trailerOffset);
        m_valueButtons[TrailerWheelsOffsetValue]->SetCurrentValue(m_trailerWheelsOffset);
        m_valueButtons[ImplementWheelsOffsetValue]->SetCurrentValue(m_implementWheelsOffset[page]);
        m_valueButtons[OverlapValue]->SetCurrentValue(m_overlap[page]);
        m_valueButtons[WorkingLengthValue]->SetCurrentValue(m_workingLength[page]);
        m_valueButtons[InlineOffsetValue]->SetCurrentValue(m_inlineOffset[page]);
        m_valueButtons[SwathWidthValue]->SetCurrentValue(m_swathWidth[page]);
        m_valueButtons[ImplementOffsetValue]->SetCurrentValue(m_implementOffset[page]);

        // One pair of trailer distances serves all booms, so it can be changed only on the first
        // boom's page.
        m_valueButtons[TrailerOffsetValue]->setEnabled(page == 0);
        m_valueButtons[TrailerWheelsOffsetValue]->setEnabled(page == 0);
        for (const int value : {SwathWidthValue, WorkingLengthValue, ImplementWheelsOffsetValue, InlineOffsetValue})
            m_valueButtons[std::size_t(value)]->setEnabled(true);
        // A pivot implement has one hitch distance, kept with the first boom.
        m_valueButtons[ImplementOffsetValue]->setEnabled(!(IsPivot(ConsoleParam(ImplementImplementTypeParam).toInt()) && page != 0));

        QString reason;
        const bool length = IsWorkingLengthEditable(reason);
        m_valueButtons[WorkingLengthValue]->SetEditable(length, reason);
        const bool width = IsSwathWidthEditable(page, reason);
        m_valueButtons[SwathWidthValue]->SetEditable(width, reason);
    }
    setWindowTitle(GetGeometryTitle());
    RefreshProperties();
    LayoutValueButtons();
    update();
}

bool TImplement::IsImplementOffsetEditable(QString &reason) const
{
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    // Refused when an ISOBUS controller does more than rate control on a rigid, pivot or sprayer
    // implement; double pivot and front implements stay editable even then.
    if (ConsoleParam(ImplementControllerTypeParam).toInt() == ISOBUSController && (type == Rigid || type == Pivot || type == SPSprayer)
        && ConsoleParam(ImplementControlParam).toInt() != RateControlOnly) {
        reason = tr("Please configure the implement offset via the ECU.");
        return false;
    }
    reason.clear();
    return true;
}

bool TImplement::IsInlineOffsetEditable(QString &reason) const
{
    if (!IsImplementOffsetEditable(reason)) {
        reason = tr("Please configure the inline offset via the ECU.");
        return false;
    }
    return true;
}

bool TImplement::IsWorkingLengthEditable(QString &reason) const
{
    if (ConsoleParam(ImplementControllerTypeParam).toInt() == ISOBUSController && ConsoleParam(ImplementControlParam).toInt() != RateControlOnly) {
        reason = tr("Please configure the working length via the ECU.");
        return false;
    }
    reason.clear();
    return true;
}

// Decides in three steps: the ISOBUS rules may refuse at once, then the controller and the section
// count decide, and a spreader exception and the job check have the last word. When the result is
// false, reason holds the text to show; when it is true, reason is empty.
bool TImplement::IsSwathWidthEditable(int page, QString &reason) const
{
    const QString multiSection = tr("Multi-Section swath widths are editable in the Section Control setup screen.");
    const QString jobInProgress = tr("Cannot change implement configuration while a job is in progress. Create a new "
                                     "job or clear the coverage data from the current job.");
    const int controller = ConsoleParam(ImplementControllerTypeParam).toInt();
    const int control = ConsoleParam(ImplementControlParam).toInt();
    bool ok = true;
    if (controller == ISOBUSController) {
        if (control == 0 || control == 1) {
            reason = tr("Please set the swath width by entering the width of the boom sections in the ECU.");
            ok = false;
        } else if (control == RateControlOnly) {
            const int sections = ConsoleParam(ImplementSectionCountParam).toInt();
            if (sections > 1) {
                reason = multiSection;
                ok = false;
            } else if (sections == 1 && JobInProgress()) {
                reason = jobInProgress;
                ok = false;
            }
        }
    }
    bool result = false;
    if (ok) {
        const bool kinlets = IsFeatureAvailable(EFeature(KinletsFeature));
        // With the feature present, these controllers have the width set on their own console. The
        // harvester controller is in the list too, so its width is editable here only without the
        // feature.
        static const int otherConsoles[] = {7, 8, 9, 11, 12, HarvesterController};
        const bool otherConsole = std::find(std::begin(otherConsoles), std::end(otherConsoles), controller)
                                  != std::end(otherConsoles);
        if ((kinlets && otherConsole) || (controller == OtherMakerController && control != RateControlOnly)) {
            TFeatureManager *features = ConsoleFeatures();
            reason = tr("Please set the swath width using your %1 console.")
                         .arg(features ? features->GetControllerTypeName(controller) : QStringLiteral("ECU"));
        } else if ((controller == HarvesterController && !kinlets) || control == RateControlOnly) {
            // Rate control alone passes whatever the section count, except that the ISOBUS branch
            // above has already refused more than one section.
            result = true;
        } else if (ConsoleParam(ImplementSectionCountParam + std::max(page, 0)).toInt() > 1) {
            reason = multiSection;
        } else {
            result = true;
        }
    }
    // This overrides a refusal above, the one for several sections included; StoreGeometry writes
    // the section widths of such a spreader itself. The job check below still applies.
    if (ConsoleParam(ImplementFunctionParam).toInt() == Spreader && controller == TarkelController)
        result = true;
    if (result) {
        if (JobInProgress()) {
            reason = jobInProgress;
            result = false;
        } else {
            reason.clear();
        }
    }
    return result;
}

void TImplement::StoreValue(double &element, double value)
{
    // NaN counts as a change whether it is the old or the new value. An equal value leaves the
    // flag alone, so confirming an unchanged number does not cause a store.
    if (element != value || std::isnan(element) || std::isnan(value)) {
        element = value;
        m_geometryChanged = true;
    }
    setWindowTitle(GetGeometryTitle());
}

// The per-boom slots change only the member of the page's boom, while the two trailer slots have a
// single member for all booms. Nothing goes to the controller until SafeToCloseWindow accepts the
// whole set.
void TImplement::OnSwathWidth(double width)
{
    StoreValue(m_swathWidth[Boom()], width);
}

void TImplement::OnOverlap(double width)
{
    StoreValue(m_overlap[Boom()], width);
}

void TImplement::OnImplementOffset(double offset)
{
    StoreValue(m_implementOffset[Boom()], offset);
}

void TImplement::OnImplementWheelsOffset(double offset)
{
    StoreValue(m_implementWheelsOffset[Boom()], offset);
}

void TImplement::OnInlineOffset(double offset)
{
    StoreValue(m_inlineOffset[Boom()], offset);
}

void TImplement::OnTrailerOffset(double length)
{
    StoreValue(m_trailerOffset, length);
}

void TImplement::OnTrailerWheelsOffset(double offset)
{
    StoreValue(m_trailerWheelsOffset, offset);
}

void TImplement::OnWorkingLength(double length)
{
    StoreValue(m_workingLength[Boom()], length);
}

void TImplement::ShowEditedLabel(int value)
{
    setWindowTitle(QStringLiteral("%0 (%1)").arg(m_baseTitle, tr(Values[value].label)));
}

void TImplement::OnSwathWidthBtn()
{
    ShowEditedLabel(SwathWidthValue);
}

void TImplement::OnOverlapBtn()
{
    ShowEditedLabel(OverlapValue);
}

void TImplement::OnImplementOffsetBtn()
{
    ShowEditedLabel(ImplementOffsetValue);
}

void TImplement::OnImplementWheelsOffsetBtn()
{
    ShowEditedLabel(ImplementWheelsOffsetValue);
}

void TImplement::OnInlineOffsetBtn()
{
    ShowEditedLabel(InlineOffsetValue);
}

void TImplement::OnTrailerOffsetBtn()
{
    ShowEditedLabel(TrailerOffsetValue);
}

void TImplement::OnTrailerWheelsOffsetBtn()
{
    ShowEditedLabel(TrailerWheelsOffsetValue);
}

void TImplement::OnWorkingLengthBtn()
{
    ShowEditedLabel(WorkingLengthValue);
}

void TImplement::OnNumberPadCancelled()
{
    setWindowTitle(GetGeometryTitle());
}

void TImplement::OnNotEditableMessageDialogAccepted()
{
    setWindowTitle(GetGeometryTitle());
}

void TImplement::OnImplementGeometryRetrievedFromISOBUS()
{
    // LoadGeometry puts current values only into the trailer buttons, so the page step must follow
    // for the current boom's buttons to show the new ones.
    LoadGeometry();
    OnActivePropertyPageChanged();
}

QPoint TImplement::PictureOrigin() const
{
    // Centres the scaled picture sideways in the window and vertically below the title bar: at
    // scale 1 a window 800 wide gives x = (800 - 700) / 2 = 50. Painting and button layout both
    // start here, which keeps the buttons on their places in the picture.
    return QPoint(int((SETUP_WINDOW_WIDTH - PictureWidth * m_scale) / 2),
                  int(TITLEBAR_HEIGHT + (SETUP_WINDOW_HEIGHT - PictureHeight * m_scale - TITLEBAR_HEIGHT) / 2));
}

void TImplement::LayoutValueButtons()
{
    // On a boom page all buttons are shown first and then hidden one by one, so a button hidden
    // for the previous type comes back when the type changes.
    const bool boomPage = GetActivePropertyPage() >= 0;
    for (TEditButton *button : m_valueButtons)
        button->setVisible(boomPage);

    QPoint anchors[ValueCount];
    for (int index = 0; index < ValueCount; ++index)
        anchors[index] = Values[index].anchor;
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    const QSize size(int(PictureWidth * m_scale), int(PictureHeight * m_scale));
    if (type >= Rigid && type <= SPSprayer) {
        const QPixmap picture = TSharedPixmapManager::GetPixmap(SharedPixmapId(FirstPicture + type));
        m_implementPixmap = picture.isNull() ? QPixmap()
                                             : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Places has four rows, so the sprayer type must not reach it; its places come from the brand
    // instead.
    if (type >= Rigid && type <= Front) {
        for (int index = 0; index < ValueCount; ++index) {
            const SPlace place = Places[type][index];
            if (place.x == Hidden.x)
                m_valueButtons[std::size_t(index)]->hide();
            else if (place.x != Default.x)
                anchors[index] = QPoint(place.x, place.y);
        }
    } else if (type == SPSprayer && m_brandSpecifics) {
        TBrandSpecifics::SImageInfo info[ValueCount];
        m_brandSpecifics->GetSPSprayerImplementImageInfo(info);
        for (int entry = 0; entry < ValueCount; ++entry) {
            // Entry 4 of the brand's list is the trailer wheels offset, though value index 4 is
            // the inline offset; using the entry number directly would move the wrong button.
            const int index = SprayerOrder[entry];
            if (info[entry].x != TBrandSpecifics::KeepDefaultPlace)
                anchors[index].setX(info[entry].x);
            if (info[entry].y != TBrandSpecifics::KeepDefaultPlace)
                anchors[index].setY(info[entry].y);
            if (!info[entry].visible || !boomPage)
                m_valueButtons[std::size_t(index)]->hide();
        }
    }
    const QPoint origin = PictureOrigin();
    // With origin (50, 100) and scale 1, the front implement's offset at (150, 146) becomes window
    // point (200, 246).
    for (int index = 0; index < ValueCount; ++index)
        PlaceValueButton(m_valueButtons[std::size_t(index)], int(origin.x() + m_scale * anchors[index].x()),
                         int(origin.y() + m_scale * anchors[index].y()), Values[index].style);
}

void TImplement::PlaceValueButton(TEditButton *button, int x, int y, int style)
{
    PlaceDiagramButton(button, x, y, style, m_scale, size());
}

void TImplement::paintEvent(QPaintEvent *event)
{
    TInlineEdit::paintEvent(event);
    if (GetActivePropertyPage() < 0)
        return;
    QPainter painter(this);
    if (!m_implementPixmap.isNull()) {
        painter.drawPixmap(PictureOrigin(), m_implementPixmap);
        return;
    }
    // Without the implement's picture each value is named above its button.
    painter.setPen(palette().color(QPalette::WindowText));
    for (int index = 0; index < ValueCount; ++index) {
        const TEditButton *button = m_valueButtons[std::size_t(index)];
        if (button->isHidden())
            continue;
        // A band 18 high directly above the button and 20 wider on either side: a button at (100,
        // 50) with width 60 gets a rectangle at (80, 32), 100 by 18.
        const QRect above(button->x() - 20, button->y() - 18, button->width() + 40, 18);
        painter.drawText(above, Qt::AlignHCenter | Qt::AlignBottom, tr(Values[index].label));
    }
}

// Checks the values before storing them. The trailer values matter only with two or more pivot
// points, and a bad one returns at once; boom failures are noted in a flag, so the loop still
// visits the remaining booms before the refusal.
bool TImplement::SafeToCloseWindow()
{
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    if (ConsoleParam(PivotPointsParam).toInt() >= 2) {
        if (m_trailerOffset < 0) {
            m_errorDialog->SetMessage(tr("Trailer Offset is invalid. Please ensure a positive value is specified."));
            m_errorDialog->ShowWindow(true);
            return false;
        }
        if (m_trailerWheelsOffset < 0) {
            m_errorDialog->SetMessage(
                tr("Trailer Wheels Offset is invalid. Please ensure a positive value is specified."));
            m_errorDialog->ShowWindow(true);
            return false;
        }
    }
    const int booms = Booms();
    bool failed = false;
    for (int boom = 0; boom < booms; ++boom) {
        const QString name = ConsoleParam(FirstBoomNameParam + boom).toString();
        // On a harvester the other booms follow boom 0, and the copy comes before the checks so
        // that the copied values are the ones checked and stored. Swath width and implement wheels
        // offset are not copied.
        if (boom > 0 && IsHarvester()) {
            m_implementOffset[boom] = m_implementOffset[0];
            m_inlineOffset[boom] = m_inlineOffset[0];
            m_overlap[boom] = m_overlap[0];
            m_workingLength[boom] = m_workingLength[0];
        }
        QString message;
        // Front and sprayer implements may go below zero here. For a pivot the wheels offset
        // counts from the hitch distance of boom 0: 2 and -3 add up to -1 and are refused, while 2
        // and -2 give 0 and pass.
        if (m_implementOffset[boom] < 0 && type != Front && type != SPSprayer) {
            message = booms == 1
                          ? tr("Implement Offset is invalid. Please ensure a positive value is specified.")
                          : tr("%1:%2 Implement Offset is invalid. Please ensure a positive value is specified.")
                                .arg(boom + 1)
                                .arg(name);
        } else if (IsPivot(type) && m_implementWheelsOffset[boom] + m_implementOffset[0] < 0) {
            message = booms == 1 ? tr("Boom cannot be in front of the implement's connector. Please ensure "
                                      "Implement Wheels Offset value is correct.")
                                 : tr("%1:%2 cannot be in front of the implement's connector. Please ensure "
                                      "Implement Wheels Offset value is correct.")
                                       .arg(boom + 1)
                                       .arg(name);
        }
        if (!message.isEmpty()) {
            m_errorDialog->SetMessage(message);
            m_errorDialog->ShowWindow(true);
            failed = true;
        }
    }
    if (failed)
        return false;
    if (!m_geometryChanged)
        return true;
    m_geometryChanged = false;
    StoreGeometry();
    return true;
}

// Splits each shown distance the way LoadGeometry puts it together, so the two must change as a
// pair. Without the controller it does nothing.
void TImplement::StoreGeometry()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    const int type = ConsoleParam(ImplementImplementTypeParam).toInt();
    controller->SetActivePathIndex(m_boomForGuidance);
    m_boomForGuidanceEdited = false;
    controller->SetIndexedImplementOffset(0, float(m_trailerOffset));
    controller->SetIndexedImplementWheelsOffset(0, float(m_trailerWheelsOffset));
    if (IsPivot(type)) {
        // A pivot keeps its hitch distance under index 1 and has its wheels offset moved wholly
        // into the booms' x values, so the shared one is zeroed; left at 1 with a boom value of 4,
        // the next load would show 5.
        controller->SetIndexedImplementWheelsOffset(1, 0.0f);
        controller->SetIndexedImplementOffset(1, float(m_implementOffset[0]));
    } else {
        // Here the whole distance goes into each boom's x, so the shared hitch must be 0 or the
        // next load would count it on top.
        controller->SetIndexedImplementOffset(1, 0.0f);
    }
    for (int boom = 0; boom < Booms(); ++boom) {
        const EParamID widths = EParamID(SectionWidthParam);
        // With several sections the page shows only their sum, so their widths are left as they
        // are unless control is rate only.
        if (ConsoleParam(ImplementSectionCountParam + boom).toInt() == 1 || ConsoleParam(ImplementControlParam).toInt() == RateControlOnly)
            ConfigManager->SetParamIndexed(widths, boom, 0, m_swathWidth[boom], true);
        if (ConsoleParam(ImplementFunctionParam).toInt() == Spreader && ConsoleParam(ImplementControllerTypeParam).toInt() == TarkelController) {
            // Two valves split the width over sections 0 and 1, so 24 m is written as 12 and 12,
            // replacing a whole width that the step above may have put in section 0.
            if (ConsoleParam(SpreaderValvesParam).toInt() == TwoValves) {
                ConfigManager->SetParamIndexed(widths, boom, 0, m_swathWidth[boom] / 2, true);
                ConfigManager->SetParamIndexed(widths, boom, 1, m_swathWidth[boom] / 2, true);
            } else {
                ConfigManager->SetParamIndexed(widths, boom, 0, m_swathWidth[boom], true);
            }
        }
        controller->UpdateSwathWidth(boom, m_swathWidth[boom]);
        controller->SetOverlap(boom, float(m_overlap[boom]));
        controller->SetWorkingLength(boom, float(m_workingLength[boom]));
        // A rigid implement with offset 2 gets x = 2, a front one x = -2, and a pivot takes its
        // wheels offset instead.
        double x = m_implementOffset[boom];
        if (IsPivot(type))
            x = m_implementWheelsOffset[boom];
        else if (type == Front)
            x = -m_implementOffset[boom];
        controller->SetBoomOffset(boom, TWorldPoint(float(x), float(m_inlineOffset[boom])));
    }
    TGlobalVehImplementState().ResetPositionState();
    controller->UpdateVehicleImplementState(false, true, false);
    controller->UpdateSwaths();
}

void TImplement::OnAddImplementToTaskData()
{
    const QString implement = TSystemSettingsProxy().GetActiveImplement();
    // This copy only chooses between the add and the update wording; the Ok slot fetches the task
    // data again and decides for itself.
    TC::Task_data::Elements::Client::Task_data taskData;
    if (TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr)
        iso->GetTaskData(taskData);
    QString text;
    if (TTaskDataHelper::HasActiveImplementDevice(taskData)) {
        m_taskDataDialog->SetTitle(tr("Update Implement Geometry"));
        text = tr("This operation will update the implement geometry for %1 in the task data.").arg(implement)
               + QStringLiteral("\n")
               + tr("WARNING: This may affect any tasks that have already used the existing implement geometry.");
    } else {
        m_taskDataDialog->SetTitle(tr("Add Implement Geometry"));
        text = tr("This operation will add implement geometry for %1 to the task data.").arg(implement);
    }
    text += QStringLiteral("\n\n") + tr("Press \"Okay\" to continue, or \"Cancel\" to abort.");
    m_taskDataDialog->SetMessage(text);
    m_taskDataDialog->ShowWindow(true);
}

void TImplement::OnImplementTaskDataMsgOk()
{
    // Only boom 0 is exported, with the values on the page even if they are not yet stored.
    // Rounding comes before the sign change for a front implement: 0.0625 m is 62.5 mm, rounds to
    // 63 and becomes -63, whereas rounding -62.5 would give -62.
    qint32 offset = TaskDataMillimetres(m_implementOffset[0]);
    if (ConsoleParam(ImplementImplementTypeParam).toInt() == Front)
        offset = -offset;
    const qint32 width = TaskDataMillimetres(m_swathWidth[0]);
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    if (!iso)
        return;
    TC::Task_data::Elements::Client::Task_data taskData;
    iso->GetTaskData(taskData);
    if (TTaskDataHelper::HasActiveImplementDevice(taskData))
        TTaskDataHelper::UpdateImplementGeometry(taskData, offset, width);
    else
        TTaskDataHelper::AddImplementDevice(taskData, offset, width);
    iso->SaveTaskData(true);
}
