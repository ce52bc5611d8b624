/*
 * Builds one page of the job assistant as a grid of icon and text rows, then keeps the
 * guideline-related rows in step with the current guidance settings. SetupSteps lays out the fixed
 * rows for the page's step. RefreshGuidelineIcons later overwrites some of them by row number, so
 * the row order in one has to match the numbers in the other. A refresh runs when the page is
 * shown and when the guidance mode or the adaptive curve trigger changes while it is visible. It
 * reads both parameters afresh, so no copy of the mode is kept between calls.
 */
#include "TJobAssistGuideWidget.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "EGuidanceMode.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

#include <mutex>

// The row icons live in a static library: registering them by hand makes the linker keep
// them. Outside any namespace, as the resource's registration function is.
static void RegisterJobAssistImages()
{
    Q_INIT_RESOURCE(JobAssistImages);
}

namespace {

constexpr EParamID JobAssistGuideWidgetGuidanceModeParam = EParamID(12730);

// Values of AdaptiveCurveModeParam that change the recording rows of the guideline menu. Value 1,
// the manual trigger, needs no constant because it keeps the ordinary curve pictures and texts.
constexpr int CoverageTrigger = 0;
constexpr int UTurnTrigger = 2;

// Turns a bare icon name into its Qt resource path. The name is read as Latin-1, so it should hold
// plain characters only.
QString Icon(const char *name)
{
    return QStringLiteral(":/Icons/Resources/") + QLatin1String(name);
}

// What the guidance mode changes on the pages that name the guideline.
struct SModeLook
{
    // The fields are filled by position in RefreshGuidelineIcons, so a new or moved field means
    // changing each of those lists too. The two texts and newIcon, aIcon and bIcon are used on the
    // guideline menu page only, while typeIcon is used on all four refreshed pages.
    QString typeIcon;
    QString newIcon;
    QString aIcon;
    QString bIcon;
    QString selectText;
    QString createText;
};

} // namespace

TJobAssistGuideWidget::TJobAssistGuideWidget(QWidget *parent, int group, int step)
    : TGuideWidget(parent, group, step)
{
    // The flag is shared by all pages, so the registration runs once however many are created. It
    // happens in the constructor because the icons must be known to Qt before the first pixmap is
    // loaded from its path.
    static std::once_flag registered;
    std::call_once(registered, RegisterJobAssistImages);
}

void TJobAssistGuideWidget::Setup()
{
    TGuideWidget::Setup();
    if (ConfigManager) {
        // One slot serves both parameters, since the look depends on the pair: the trigger matters
        // only together with the curve mode.
        ConfigManager->ConnectParamChanged(JobAssistGuideWidgetGuidanceModeParam, this, SLOT(OnGuidelineModeChanged(EParamID)));
        ConfigManager->ConnectParamChanged(AdaptiveCurveModeParam, this, SLOT(OnGuidelineModeChanged(EParamID)));
    }
}

// Returns a resource path, not a picture. Implement kinds other than 1, 4 and 5 get the sprayer
// icon, so the result is never empty.
QString TJobAssistGuideWidget::GetMasterSwitchIcon()
{
    switch (ConsoleParam(ImplementKindParam).toInt()) {
    case 1:
        return Icon("MasterSwitchSpreader");
    case 4:
        return Icon("MasterSwitchSeeder");
    case 5:
        return Icon("LL_MasterSwitchScraper");
    default:
        return Icon("dash-button-icon-sprayer");
    }
}

// Creates the rows for this page's step. Pages of other groups get nothing here, and an unknown
// step gets the heading but no rows.
void TJobAssistGuideWidget::SetupSteps()
{
    if (GetGroup() != 0)
        return;
    GetHeadingLabel()->setText(tr("Job Assist"));
    // These markers stand in the icon list in place of a picture and give the row a special form.
    // They still take up a row, so they count in the row numbers used later.
    const QString orRow = OrMarker;
    const QString heading = HeadingMarker;
    const QString iconSpace = IconSpaceMarker;
    // Shared layout for the titled pages. The row count comes from the icon list, so both lists
    // must have the same length and pair up by index; a row without a picture needs an empty
    // string to hold its place.
    const auto page = [this](const QString &title, const QStringList &icons, const QStringList &texts) {
        GetStepTitleLabel()->setText(title);
        GetStepTitleLabel()->show();
        AddStepToGrid(icons, texts, 0, int(icons.size()));
    };
    const QString changeClient = tr("Change client.");
    const QString changeFarm = tr("Change farm.");

    switch (GetStep()) {
    case OverviewStep: {
        // The overview keeps three rows by joining several sentences with line breaks into one
        // label. The optional headland sentence therefore lengthens row 1 without moving the
        // guideline icon from row 2.
        QStringList jobs = {tr("Use jobs menu to:"), tr("Select an existing job or create a new one.")};
        if (IsFeatureAvailable(HeadlandFeature))
            jobs << tr("Optionally manage your headland options.");
        SetLayoutValue(10);
        AddStepToGrid({Icon("Field"), Icon("job"), Icon("ABLine")},
                      {QStringList {tr("Use field menu to:"), tr("Select an existing field or create a new one."),
                                    tr("Optionally setup your boundary.")}
                           .join(QLatin1Char('\n')),
                       jobs.join(QLatin1Char('\n')),
                       QStringList {tr("Use guideline menu to:"), tr("Select an existing guideline or create a new one.")}
                           .join(QLatin1Char('\n'))},
                      0, 3);
        break;
    }
    case FieldMenuStep:
        page(tr("Field Menu"),
             {Icon("Select"), orRow, Icon("FieldNew"), heading, Icon("BoundaryOffsetNew"), QString(),
              Icon("BoundaryRecord"), Icon("BoundaryComplete"), heading, Icon("job")},
             {tr("Select an existing field,"), tr("or"), tr("Create a new field."), tr("Record a boundary (optional):"),
              tr("Set your boundary offset."), tr("Position the vehicle at the start of the boundary."),
              tr("Press record and drive the boundary."), tr("Press 'complete' when you want to close the boundary."),
              tr("\nNext:"), tr("Select or create a new job.")});
        break;
    case NewFieldStep:
        page(tr("New Field"), {Icon("client"), Icon("farm_name"), Icon("Field")},
             {tr("Select client from the list or create a new one after selecting \"New\" from the list."),
              tr("Select farm from the list or create a new one after selecting \"New\" from the list."),
              tr("Create new field.")});
        break;
    case SelectFieldStep:
        page(tr("Select Field"),
             {QString(), orRow, Icon("USBSelect"), orRow, Icon("FieldRecognition"), heading, Icon("client"),
              Icon("farm_name")},
             {tr("Select field from the list,"), tr("or"), tr("Optionally import field from USB,"), tr("or"),
              tr("Select nearby field using GPS."), tr("\nTo select field from a different client/farm:"), changeClient,
              changeFarm});
        break;
    case BoundaryOffsetStep:
        page(tr("Boundary Offset"),
             {Icon("BoundaryOffsetSide"), Icon("BoundaryOffsetAdditional"), Icon("BoundaryOffsetPosition"), iconSpace},
             {tr("Position the boundary on the left or right side of the implement."),
              tr("Specify a positive value to extend the offset beyond the end of the implement. A negative offset "
                 "will position the boundary within the implement extents."),
              tr("Record the boundary from the front or back of the implement or from the position of the vehicle."),
              tr("\nThe recording point of the boundary is indicated by the blue marker on the map.")});
        break;
    case GuidelineMenuStep:
        SetLayoutValue(0);
        // The refresh addresses these rows by number: 0 is the guideline type, 2 the trigger, 4
        // selecting, 6 creating, 8 the start and 9 the end of recording. The markers fill rows 1,
        // 3, 5 and 7. Inserting a row here shifts the numbers in RefreshGuidelineIcons and
        // SetGuidelineRowsVisible.
        page(tr("Guideline Menu"),
             {Icon("ABLine"), orRow, Icon("TriggerManual"), orRow, Icon("Select"), orRow, Icon("NewABLine"), heading,
              Icon("APoint"), Icon("BPoint")},
             {tr("Select the type of guideline,"), tr("or"), tr("Select the adaptive curve mode,"), tr("or"),
              tr("Select an existing guideline,"), tr("or"), tr("Create a new guideline."),
              tr("\nRecord a guideline:"), tr("Start recording a guideline."), tr("Stop recording a guideline.")});
        break;
    case NewGuidelineStep:
        page(tr("New Guideline"), {Icon("ABLine")}, {tr("Accept the default name or specify a new name.")});
        break;
    case SelectGuidelineStep:
        page(tr("Select Guideline"),
             {QString(), orRow, Icon("USBSelect"), heading, Icon("client"), Icon("farm_name"), Icon("Field")},
             {tr("Select guideline from the list,"), tr("or"), tr("Optionally import guideline from USB."),
              tr("\nTo select guideline from a different field:"), changeClient, changeFarm, tr("Change field.")});
        break;
    case JobsMenuStep: {
        QStringList icons = {Icon("Select"), orRow, Icon("NewJob")};
        QStringList texts = {tr("Select an existing job,"), tr("or"), tr("Create a new job.")};
        // Icon and text are added together so that the two lists stay paired.
        if (IsFeatureAvailable(HeadlandFeature)) {
            icons << Icon("HeadlandManagement");
            texts << tr("Optionally configure the headland options (requires a boundary).");
        }
        icons << heading << Icon("ABLine");
        texts << tr("\nNext:") << tr("Select or create a new guideline.");
        // The row depends on the headland feature, so it is computed rather than fixed. Without
        // headland there are 5 icons and the row is 4; with it there are 6 and the row is 5.
        m_GuidelineRow = int(icons.size()) - 1;
        page(tr("Jobs Menu"), icons, texts);
        break;
    }
    case NewJobStep:
        page(tr("New Job"), {Icon("job")}, {tr("Accept the default name or specify a new name.")});
        break;
    case SelectJobStep:
        page(tr("Select Job"),
             {QString(), orRow, Icon("USBSelect"), heading, Icon("client"), Icon("farm_name"), Icon("Field")},
             {tr("Select job from the list,"), tr("or"), tr("Optionally import job from USB."),
              tr("\nTo select job from a different field:"), changeClient, changeFarm, tr("Change field.")});
        break;
    case HeadlandStep:
        page(tr("Headland"), {iconSpace, iconSpace, iconSpace, iconSpace},
             {tr("Enable headland by setting headland width."),
              tr("To increase the width of the headland, set headland offset (optional)."),
              tr("Set look ahead distance for actions (optional)."),
              tr("Configure auto zoom level and headland alarm (optional).")});
        break;
    default:
        break;
    }
}

void TJobAssistGuideWidget::showEvent(QShowEvent *event)
{
    // The settings may have changed while the page was hidden, so the rows are brought up to date
    // before the base class handles the show.
    RefreshGuidelineIcons();
    TGuideWidget::showEvent(event);
}

// The parameter's id is ignored because the refresh reads both settings again.
void TJobAssistGuideWidget::OnGuidelineModeChanged(EParamID)
{
    // A hidden pane catches up when it is shown.
    if (!isVisible())
        return;
    RefreshGuidelineIcons();
    // A mode change can hide or show rows and swap texts of different length, so the height is
    // worked out again after the refresh.
    UpdateHeight();
}

// Does nothing when the row does not exist: value() gives a null pointer for an index outside the
// list. With standardSize the picture is forced to a square of STANDARD_ICON_SIZE, even if that
// changes its proportions.
void TJobAssistGuideWidget::SetRowIcon(int row, const QString &icon, bool standardSize)
{
    QLabel *label = GetIconLabels().value(row);
    if (!label)
        return;
    // An empty path leaves this pixmap null, and setting it clears whatever picture the label had
    // before.
    QPixmap pixmap;
    if (!icon.isEmpty())
        pixmap = QPixmap(icon);
    if (standardSize && !pixmap.isNull())
        pixmap = pixmap.scaled(STANDARD_ICON_SIZE, STANDARD_ICON_SIZE, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
    // The icon's name stays with the label, also for a picture the resources lack.
    label->setProperty("iconName", icon);
}

// A row outside the list is ignored, as in SetRowIcon.
void TJobAssistGuideWidget::SetRowText(int row, const QString &text)
{
    if (QLabel *label = GetTextLabels().value(row))
        label->setText(text);
}

// Works in two stages: it first picks the look for the mode and trigger, then writes the parts
// this page shows into its rows. Steps that do not name the guideline return early, so their icons
// stay as SetupSteps made them.
void TJobAssistGuideWidget::RefreshGuidelineIcons()
{
    const int step = GetStep();
    if (GetGroup() != 0
        || (step != OverviewStep && step != GuidelineMenuStep && step != NewGuidelineStep && step != JobsMenuStep))
        return;
    const int mode = ConsoleParam(JobAssistGuideWidgetGuidanceModeParam).toInt();
    const int trigger = ConsoleParam(AdaptiveCurveModeParam).toInt();

    // Stays empty for an unknown trigger value, which leaves row 2 without a picture.
    QString triggerIcon;
    switch (trigger) {
    case 0:
        triggerIcon = Icon("TriggerCoverage");
        break;
    case 1:
        triggerIcon = Icon("TriggerManual");
        break;
    case 2:
        triggerIcon = Icon("TriggerUTurn");
        break;
    default:
        break;
    }

    // The AB line look is the starting value and remains for every mode the switch does not list.
    SModeLook look {Icon("ABLine"),        Icon("NewABLine"), Icon("APoint"), Icon("BPoint"),
                    tr("Select an existing AB line,"), tr("Create a new AB line.")};
    switch (mode) {
    case CURVE_PATTERN:
        look = {Icon("AdaptiveCurves"), Icon("NewAdaptiveCurve"), Icon("CurveAPoint"), Icon("CurveBPoint"),
                tr("Select an existing curve,"), tr("Create a new curve.")};
        // With the coverage trigger the master switch starts and stops the recording, so it
        // replaces both point icons. With the U-turn trigger there is no manual stop, so the
        // second icon is removed. The manual trigger keeps the two curve points.
        if (trigger == CoverageTrigger)
            look.aIcon = look.bIcon = GetMasterSwitchIcon();
        else if (trigger == UTurnTrigger)
            look.bIcon.clear();
        break;
    case IDENTICAL_CURVE_PATTERN:
        look = {Icon("IdenticalCurves"), Icon("NewCurve"), Icon("CurveAPoint"), Icon("CurveBPoint"),
                tr("Select an existing curve,"), tr("Create a new curve.")};
        break;
    case PIVOT_PATTERN:
        look = {Icon("Pivot"), Icon("NewPivot"), Icon("PivotNoRecord"), Icon("PivotRecord"),
                tr("Select an existing pivot,"), tr("Create a new pivot.")};
        break;
    case GUIDELOCK_PATTERN:
        // The empty strings belong to rows 4 and 6, which SetGuidelineRowsVisible hides in this
        // mode. Both recording rows show the master switch.
        look = {Icon("guidelock"), QString(), GetMasterSwitchIcon(), GetMasterSwitchIcon(), QString(), QString()};
        break;
    default:
        break;
    }

    switch (step) {
    case OverviewStep:
        SetRowIcon(2, look.typeIcon);
        break;
    case NewGuidelineStep:
        SetRowIcon(0, look.typeIcon);
        break;
    case JobsMenuStep:
        // Uses the row remembered by SetupSteps, as it varies with the headland feature.
        SetRowIcon(m_GuidelineRow, look.typeIcon);
        break;
    case GuidelineMenuStep: {
        SetRowIcon(0, look.typeIcon);
        SetRowIcon(2, triggerIcon);
        SetRowIcon(6, look.newIcon);
        // These two rows switch between point and master switch pictures, so both are scaled to
        // one size.
        SetRowIcon(8, look.aIcon, true);
        SetRowIcon(9, look.bIcon, true);
        // The texts must agree with the icons chosen above. GuideLock always records by the master
        // switch, whatever the trigger; the curve mode does so only with trigger 0. For example,
        // curve mode with trigger 2 takes the U-turn texts, and an AB line with trigger 0 takes
        // the plain start and stop texts.
        const bool masterSwitch = mode == GUIDELOCK_PATTERN || (mode == CURVE_PATTERN && trigger == CoverageTrigger);
        if (masterSwitch) {
            SetRowText(8, tr("Turn on Master Switch (coverage) to start recording guideline."));
            SetRowText(9, tr("Turn off Master Switch (coverage) to stop recording guideline."));
        } else if (mode == CURVE_PATTERN && trigger == UTurnTrigger) {
            SetRowText(8, tr("Start recording a guideline."));
            SetRowText(9, tr("New guidelines are generated as U-Turns are detected."));
        } else {
            SetRowText(8, tr("Start recording a guideline."));
            SetRowText(9, tr("Stop recording a guideline."));
        }
        SetRowText(4, look.selectText);
        SetRowText(6, look.createText);
        SetGuidelineRowsVisible(mode);
        break;
    }
    default:
        break;
    }
    // The labels may have changed size or visibility, so the surrounding layout is told to ask the
    // grid for its size again.
    if (QWidget *grid = GetInnerGridWidget())
        grid->updateGeometry();
}

// Hides the choices that do not apply to the mode, together with the "or" rows between them. Curve
// mode shows rows 0 to 6. An AB line drops rows 2 and 3, which leaves type, or, select, or,
// create. GuideLock keeps only row 0 of these. Rows 7 to 9 are never touched.
void TJobAssistGuideWidget::SetGuidelineRowsVisible(int guidanceMode)
{
    const QList<QLabel *> &icons = GetIconLabels();
    const QList<QLabel *> &texts = GetTextLabels();
    // Row 6 is the highest one indexed below, so both lists need at least seven entries.
    if (texts.size() < 7 || icons.size() < 7)
        return;
    const bool guideLock = guidanceMode == GUIDELOCK_PATTERN;
    const bool adaptive = guidanceMode == CURVE_PATTERN;
    // For the "or" rows 1, 3 and 5 only the text label is switched.
    texts[1]->setVisible(!guideLock);
    icons[2]->setVisible(adaptive);
    texts[2]->setVisible(adaptive);
    texts[3]->setVisible(adaptive);
    for (int row : {4, 6}) {
        icons[row]->setVisible(!guideLock);
        texts[row]->setVisible(!guideLock);
    }
    texts[5]->setVisible(!guideLock);
}
