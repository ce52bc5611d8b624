/*
 * Lets the operator build a guidance line from two points and keeps one working copy of it in the
 * four coordinate members, where 9999.99 means not set. Button presses and typed values first
 * change that copy, then StoreABLine checks it, writes it to the active line file and has the
 * controller test and reload that file. A refused change is undone from coordinates the caller
 * passes along. LoadActiveABLine must run before the window is shown, because it also fills the
 * second, loaded copy that OnCancel writes back. Refresh brings labels and button states in line
 * with the working copy after each change.
 */
#include "TABLine.h"

#include "ConsoleNumbers.h"
#include "GuidanceImages.h"
#include "LocalPlaneConversion.h"
#include "ScreenGlobals.h"
#include "TABLinePatternProxy.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TGeographicPoint.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSegment.h"
#include "TStevraLineWarning.h"
#include "TSystemSettingsProxy.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWorldPoint.h"
#include "UIColors.h"

#include <QHideEvent>
#include <QShowEvent>

#include <cmath>

namespace {

constexpr int ActiveGuidancePathParam = 72;
// The parameters for the lateral offsets follow each other, one per guidance path, so the path
// number is added to this id: path 2 reads parameter 44.
constexpr int FirstLateralOffsetParam = 42;
constexpr int ShortDistanceUnitsParam = 12756;
constexpr float MinimumPointSpacing = 10.0f;
constexpr double MaximumReferenceDistance = 15000.0;
constexpr float HeadingLineLength = 200.0f;
constexpr int MaximumHeadingCorrections = 3;
constexpr double Pi = 3.141592653589793;
constexpr int ValueTextSize = 14;

int ParamInt(int id)
{
    // Without a configuration manager each parameter reads as 0, which here means path 0 and
    // messages in metres.
    return ConfigManager ? ConfigManager->GetParamInt(EParamID(id)) : 0;
}

double Radians(double degrees)
{
    return degrees * Pi / 180.0;
}

// Unset coordinates go into the file as 0, which the file's readers take as absent.
double Stored(double value)
{
    return value == TABLine::UNSET_COORDINATE ? 0.0 : value;
}

TEditItem NumberEntry(double minimum, double maximum)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.SignedEntry = true;
    return item;
}

bool RepeatabilityAccepted()
{
    // The handlers ask this before they change anything, so a refusal leaves points, file and
    // guideline as they were. Without a controller there is nothing to ask and the action goes
    // ahead.
    return !VerdaControllerPtr || VerdaControllerPtr->CheckRepeatability();
}

void ClearGuideline()
{
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->ClearGuideline();
}

void UpdateSwaths()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->UpdateSwaths();
}

bool IsFileInRange(const QString &path)
{
    // The controller judges the line in the file at this path, not the window's members, so a new
    // line has to be written before it can be tested.
    return !VerdaControllerPtr || VerdaControllerPtr->DistanceToABLine(path);
}

void RestoreABLine()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->RestoreABLine();
}

QString ActiveABLinePath()
{
    return TSystemSettingsProxy().GetActiveABLinePath();
}

} // namespace

QWidget *TABLine::EditorParent(QWidget *parent)
{
    // The pop-ups live on the background, placed in its coordinates; a window without
    // one keeps them itself, so that they go with it.
    return parent ? parent : this;
}

// The window's form: the seven buttons of the two points and the heading.
class TABLineWidgetClass
{
public:
    // Creates the buttons and names them; text, icon, size and grid place come later from the
    // table in the TABLine constructor.
    void setupUi(QWidget *content)
    {
        content->setObjectName(QStringLiteral("TABLineWidgetClass"));
        content->resize(309, 299);
        const auto make = [content](const char *name) {
            auto *button = new TPushButton(content, -1, QString());
            button->setObjectName(QLatin1String(name));
            return button;
        };
        ALatBtn = make("ALatBtn");
        ALongBtn = make("ALongBtn");
        BLatBtn = make("BLatBtn");
        BLongBtn = make("BLongBtn");
        HeadingBtn = make("HeadingBtn");
        APointBtn = make("APointBtn");
        BPointBtn = make("BPointBtn");
    }

    // Null until setupUi has run. The form has no destructor, so deleting it does not delete the
    // buttons.
    TPushButton *ALatBtn = nullptr;
    TPushButton *ALongBtn = nullptr;
    TPushButton *BLatBtn = nullptr;
    TPushButton *BLongBtn = nullptr;
    TPushButton *HeadingBtn = nullptr;
    TPushButton *APointBtn = nullptr;
    TPushButton *BPointBtn = nullptr;
};

// EditorParent is called while most members are still uninitialised, so it may use only its
// argument and the this pointer. There is one latitude and one longitude editor for both points;
// m_editingPointA tells which point a typed value belongs to.
TABLine::TABLine(QWidget *parent)
    : TTaskWindow(parent)
    , m_latitudeEdit(new TEditWidget(EditorParent(parent), NumberEntry(-90.0, 90.0)))
    , m_longitudeEdit(new TEditWidget(EditorParent(parent), NumberEntry(-180.0, 180.0)))
    , m_headingEdit(new TEditWidget(EditorParent(parent), NumberEntry(-360.0, 360.0)))
    , m_aLatitude(UNSET_COORDINATE)
    , m_aLongitude(UNSET_COORDINATE)
    , m_bLatitude(UNSET_COORDINATE)
    , m_bLongitude(UNSET_COORDINATE)
    , m_heading(UNSET_COORDINATE)
    , m_loadedALatitude(UNSET_COORDINATE)
    , m_loadedALongitude(UNSET_COORDINATE)
    , m_loadedBLatitude(UNSET_COORDINATE)
    , m_loadedBLongitude(UNSET_COORDINATE)
    , m_loadedCorrectionSource(-1)
    , m_errorDialog(new TMessageDialog(this, tr("AB Line Error"), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_ui(new TABLineWidgetClass)
{
    RegisterGuidanceImages();
    // Eight decimals of a degree of latitude are about 1 mm on the ground, fine enough for a
    // guidance line.
    m_latitudeEdit->SetDecimals(8);
    m_longitudeEdit->SetDecimals(8);
    // This count also sets how exactly OnEnterHeading aims point B: four decimals give a tolerance
    // of 0.00005 degrees.
    m_headingEdit->SetDecimals(4);
    connect(m_latitudeEdit, &TEditWidget::NewValue, this, &TABLine::OnEnterLatitude);
    connect(m_longitudeEdit, &TEditWidget::NewValue, this, &TABLine::OnEnterLongitude);
    connect(m_headingEdit, &TEditWidget::NewValue, this, &TABLine::OnEnterHeading);

    // Has to come before the table below, which copies the button pointers that setupUi fills in.
    m_ui->setupUi(GetContentWidget());
    // One row per button. In column 0 the point A button spans two value buttons (2 x 65 = 130)
    // and the point B button spans three (3 x 65 = 195); grid row 2 stays free between the two
    // groups. The tool tips are only marked for translation here and translated in the loop, so
    // the context "ToolTip" must stay the same there.
    const struct
    {
        TPushButton *button;
        const char *icon;
        const char *toolTip;
        int height;
        int row, column, rowSpan, columnSpan;
        void (TABLine::*slot)();
    } buttons[] = {
        {m_ui->APointBtn, "APoint", QT_TR_NOOP("Place point A at current vehicle position"), 130, 0, 0, 2, 1,
         &TABLine::OnAPointBtnClicked},
        {m_ui->BPointBtn, "BPoint", QT_TR_NOOP("Place point B at current vehicle position"), 195, 3, 0, 3, 1,
         &TABLine::OnBPointBtnClicked},
        {m_ui->ALatBtn, "latitude", QT_TR_NOOP("Set point A latitude"), 65, 0, 1, 1, 3, &TABLine::OnALatBtnClicked},
        {m_ui->ALongBtn, "longitude", QT_TR_NOOP("Set point A longitude"), 65, 1, 1, 1, 3,
         &TABLine::OnALongBtnClicked},
        {m_ui->BLatBtn, "latitude", QT_TR_NOOP("Set point B latitude"), 65, 3, 1, 1, 3, &TABLine::OnBLatBtnClicked},
        {m_ui->BLongBtn, "longitude", QT_TR_NOOP("Set point B longitude"), 65, 4, 1, 1, 3,
         &TABLine::OnBLongBtnClicked},
        {m_ui->HeadingBtn, "Heading", QT_TR_NOOP("Set heading for A+ line"), 65, 5, 1, 1, 3,
         &TABLine::OnHeadingBtnClicked},
    };
    for (const auto &b : buttons) {
        const bool valueButton = b.button != m_ui->APointBtn && b.button != m_ui->BPointBtn;
        SetupButton(b.button, QLatin1String(b.icon), tr(b.toolTip, "ToolTip"), valueButton);
        b.button->setFixedHeight(b.height);
        AddWidgetToGridLayout(b.button, b.row, b.column, b.rowSpan, b.columnSpan);
        connect(b.button, &QPushButton::clicked, this, b.slot);
    }
    TPushButton *clear = AddControlButton(0, QStringLiteral("Clear"), tr("Clear AB Points", "ToolTip"));
    connect(clear, &QPushButton::clicked, this, &TABLine::OnClear);
}

TABLine::~TABLine()
{
    delete m_ui;
}

void TABLine::SetupButton(QWidget *widget, const QString &icon, const QString &toolTip, bool valueButton)
{
    // The cast is unchecked: the widget passed in must really be a TPushButton.
    auto *button = static_cast<TPushButton *>(widget);
    button->raise();
    button->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
    button->SetIcon(icon, QSize(-1, -1), !valueButton);
    button->SetToolTip(toolTip);
    if (valueButton) {
        button->SetFontProperties(regularButtonTextColor, ValueTextSize,
                                  Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap);
        button->SetIconPosition(QPoint(15, (60 - STANDARD_ICON_SIZE) / 2));
    }
}

void TABLine::Setup()
{
    // The two point buttons stand above each other and cover all rows in use, so their fixed
    // heights give the content height: 130 + 195 = 325. The constructor has already set those
    // heights.
    SetWindowContentHeight(m_ui->APointBtn->height() + m_ui->BPointBtn->height());
    TTaskWindow::Setup();
    SetTitle(tr("Manual AB Line"));
    SetTitleIcon(QStringLiteral("EnterLocation"));
}

void TABLine::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    // While the window is up a guideline operation is in progress.
    if (GuidelineControllerPtr) {
        // The unique connection type keeps a repeated call from connecting twice, which would
        // report each operation to the controller two times.
        connect(this, &TWindow::WindowShown, GuidelineControllerPtr, &TGuidelineController::OnGuidelineOperationStarted,
                Qt::UniqueConnection);
        connect(this, &TWindow::WindowHidden, GuidelineControllerPtr,
                &TGuidelineController::OnGuidelineOperationFinished, Qt::UniqueConnection);
    }
}

void TABLine::showEvent(QShowEvent *event)
{
    TTaskWindow::showEvent(event);
    Refresh();
}

void TABLine::hideEvent(QHideEvent *event)
{
    // A refused point's accuracy warning speaks of this window: it goes with it.
    if (TWindow *warning = TScreenNavigator::GetScreen(TStevraLineWarning::ScreenId)) {
        if (warning->isVisible())
            warning->HideWindow();
    }
    TTaskWindow::hideEvent(event);
}

// The heading is in radians, clockwise from north, and y grows to the south, as in OnEnterHeading.
// With angle = pi/2 - heading, the point moves by offset * cos(heading) in x and offset *
// sin(heading) in y. Heading 0 (north) therefore moves it by the offset along +x, to the east, and
// heading pi/2 (east) along +y, to the south. Adding or taking off full turns only keeps the angle
// small; it does not change the result.
void TABLine::MoveByLateralOffset(TWorldPoint &point)
{
    const int path = ParamInt(ActiveGuidancePathParam);
    const float offset =
        ConfigManager ? float(ConfigManager->GetParam(EParamID(FirstLateralOffsetParam + path)).toDouble()) : 0.0f;
    float heading = TGPSInfoProxy().GetHeading();
    if (heading > 3.1415927f)
        heading -= 6.2831855f;
    float angle = 1.5707964f - heading;
    if (angle < 0.0f)
        angle += 6.2831855f;
    point.x += offset * std::sin(angle);
    point.y += offset * std::cos(angle);
}

void TABLine::GetCurrentPosition(double &latitude, double &longitude) const
{
    TWorldPoint point = TGlobalVehImplementState().GetVehicleReferencePoint();
    MoveByLateralOffset(point);
    // Without a reference position the point keeps its coordinates.
    TGPSInfoProxy().WorldPointToLatLon(point, latitude, longitude);
}

// An unset value opens as 0, since 9999.99 lies outside the range of each editor. The position
// adds up the offsets of window, content and button, because the editor is placed in the
// coordinates of the window's parent. On a button 300 wide and 65 high the editor starts 90 from
// the left edge and is 180 wide and 32 high.
void TABLine::OpenValueEditor(TEditWidget *editor, QWidget *button, double value)
{
    editor->SetValue(IsSet(value) ? value : 0.0);
    const QWidget *content = GetContentWidget();
    const int x = int(this->x() + content->x() + button->x() + 0.3 * button->width());
    const int y = int(this->y() + content->y() + button->y() + 0.25 * button->height());
    const QSize size(int(0.6 * button->width()), int(0.5 * button->height()));
    editor->PlaceEditor(QPoint(x, y), size, 80, SCREEN_HEIGHT, false);
    editor->setVisible(true);
    editor->raise();
}

void TABLine::OpenPointEditor(bool pointA, TEditWidget *editor, QWidget *button, double value)
{
    if (!RepeatabilityAccepted())
        return;
    // Must be set before a value can arrive, because OnEnterLatitude and OnEnterLongitude choose
    // the point by it. It keeps its value until another coordinate editor is opened.
    m_editingPointA = pointA;
    OpenValueEditor(editor, button, value);
}

void TABLine::OnALatBtnClicked()
{
    OpenPointEditor(true, m_latitudeEdit, m_ui->ALatBtn, m_aLatitude);
}

void TABLine::OnALongBtnClicked()
{
    OpenPointEditor(true, m_longitudeEdit, m_ui->ALongBtn, m_aLongitude);
}

void TABLine::OnBLatBtnClicked()
{
    OpenPointEditor(false, m_latitudeEdit, m_ui->BLatBtn, m_bLatitude);
}

void TABLine::OnBLongBtnClicked()
{
    OpenPointEditor(false, m_longitudeEdit, m_ui->BLongBtn, m_bLongitude);
}

void TABLine::OnHeadingBtnClicked()
{
    if (!RepeatabilityAccepted())
        return;
    OpenValueEditor(m_headingEdit, m_ui->HeadingBtn, m_heading);
}

void TABLine::OnEnterLatitude(double value)
{
    // Refresh follows whether the value was taken or refused, so after a refusal the button shows
    // the old coordinate again.
    SetCoordinate(m_editingPointA ? m_aLatitude : m_bLatitude, value);
    Refresh();
}

void TABLine::OnEnterLongitude(double value)
{
    SetCoordinate(m_editingPointA ? m_aLongitude : m_bLongitude, value);
    Refresh();
}

// The reference must be to one of the four working members: the new value is written there first
// because the checks read the members, and its address tells point A from point B. Each failed
// check has already shown its message, so only the old value is put back. A point with just one
// coordinate is kept and waits for the other.
void TABLine::SetCoordinate(double &coordinate, double value)
{
    const double old = coordinate;
    coordinate = value;
    if (!CheckPointSpacing()) {
        coordinate = old;
        return;
    }
    const bool pointA = &coordinate == &m_aLatitude || &coordinate == &m_aLongitude;
    if (!CheckReferenceDistance(pointA ? m_aLatitude : m_bLatitude, pointA ? m_aLongitude : m_bLongitude)) {
        coordinate = old;
        return;
    }
    if (!IsComplete(m_aLatitude, m_aLongitude))
        return;
    if (IsComplete(m_bLatitude, m_bLongitude)) {
        // A refused store keeps what the operator typed.
        StoreABLine(m_aLatitude, m_aLongitude, m_bLatitude, m_bLongitude);
        return;
    }
    // With only A complete there is no line to write yet; a new A restarts the guideline from that
    // point. Half of a point B being typed leaves the guideline alone.
    if (m_editingPointA && GuidelineControllerPtr) {
        GuidelineControllerPtr->ClearGuideline();
        GuidelineControllerPtr->SetABPoint(m_aLatitude, m_aLongitude);
    }
}

bool TABLine::CheckPointSpacing()
{
    // Spacing means nothing until both points are complete, so an unfinished line passes.
    if (!IsComplete(m_aLatitude, m_aLongitude) || !IsComplete(m_bLatitude, m_bLongitude))
        return true;
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    // Both points get the reference height, so that height adds nothing to the distance between
    // them.
    const TWorldPoint a = GeoToLocal(TGeographicPoint(m_aLatitude, m_aLongitude, reference.height), reference);
    const TWorldPoint b = GeoToLocal(TGeographicPoint(m_bLatitude, m_bLongitude, reference.height), reference);
    // The limit itself is refused: exactly 10 m apart is still too close.
    if (TSegment(a, b).Length() > MinimumPointSpacing)
        return true;
    ShowTooCloseMessage();
    return false;
}

bool TABLine::CheckReferenceDistance(double latitude, double longitude)
{
    if (!IsSet(latitude) && !IsSet(longitude))
        return true;
    TGPSInfoProxy gps;
    const TGPSReferenceData reference = gps.GetReferenceData();
    // A coordinate not typed yet is filled in from the reference, so a half-entered point can
    // already be judged. With only a latitude typed, the distance comes from the latitude alone.
    const TGeographicPoint point(IsSet(latitude) ? latitude : reference.Latitude,
                                 IsSet(longitude) ? longitude : reference.Longitude, reference.Height);
    if (point.DistanceTo(gps.GetReferencePosition()) <= MaximumReferenceDistance)
        return true;
    ShowTooFarMessage();
    return false;
}

bool TABLine::WriteActiveABLine()
{
    const QString path = ActiveABLinePath();
    TABLinePatternProxy pattern;
    pattern.SetCorrectionSource(ParamInt(CorrectionSourceParam));
    pattern.UpdateBasePosition();
    pattern.WriteFile(path, Stored(m_aLatitude), Stored(m_aLongitude), Stored(m_bLatitude), Stored(m_bLongitude));
    // The file already holds the new line at this point. On false the caller has to deal with the
    // refused line in it, as StoreABLine does by writing again or clearing the guideline.
    if (!IsFileInRange(path))
        return false;
    RestoreABLine();
    return true;
}

// Stores the working members; the four arguments are the coordinates to return to if the line is
// refused. Callers therefore change the members first and pass the earlier values of the point
// they changed. The result is false only when a line was refused, and the message has then been
// shown. A half-set point writes nothing and gives true.
bool TABLine::StoreABLine(double aLatitude, double aLongitude, double bLatitude, double bLongitude)
{
    if (IsHalfSet(m_aLatitude, m_aLongitude) || IsHalfSet(m_bLatitude, m_bLongitude))
        return true;
    const auto restore = [&] {
        m_aLatitude = aLatitude;
        m_aLongitude = aLongitude;
        m_bLatitude = bLatitude;
        m_bLongitude = bLongitude;
    };
    // Tested before anything is written, so points that are too close leave the file untouched.
    if (!CheckPointSpacing()) {
        restore();
        return false;
    }
    bool stored = WriteActiveABLine();
    if (!stored) {
        restore();
        ShowTooFarMessage();
        // The refused line is in the file by now, so the restored line is written over it. The
        // result of this second write is not used: the caller still learns that its change was
        // refused. If the restored line has no complete B, there is no earlier line to write, and
        // the guideline goes back to the loaded point A.
        if (IsComplete(m_bLatitude, m_bLongitude)) {
            WriteActiveABLine();
        } else {
            ClearGuideline();
            // Without a point A loaded there is nothing to record again: the guideline
            // stays cleared rather than taking the unset value as a point.
            if (IsComplete(m_loadedALatitude, m_loadedALongitude))
                TABLinePatternProxy().SetNextPoint(m_loadedALatitude, m_loadedALongitude);
        }
    }
    // Runs after a refusal too, so that the heading belongs to the restored points.
    if (IsComplete(m_aLatitude, m_aLongitude) && IsComplete(m_bLatitude, m_bLongitude))
        UpdateHeading();
    return stored;
}

void TABLine::UpdateHeading()
{
    m_heading = InitialBearing(m_aLatitude, m_aLongitude, m_bLatitude, m_bLongitude);
}

// Uses the great-circle formula for the direction at the first point. From 0, 0 to latitude 0,
// longitude 1 it gives 90. Crossing the 180 degree meridian needs no special case, because sine
// and cosine repeat: from 179 to -179 the difference of -358 acts like 2. Two equal points give 0.
double TABLine::InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double lat1 = Radians(latitude1);
    const double lat2 = Radians(latitude2);
    const double deltaLon = Radians(longitude2 - longitude1);
    const double bearing = std::atan2(std::sin(deltaLon) * std::cos(lat2),
                                      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(deltaLon));
    double degrees = bearing * 180.0 / Pi;
    // atan2 gives -180 to 180, so west comes out as -90 and becomes 270. A tiny negative angle can
    // round to exactly 360 here, which fmod turns into 0.
    if (degrees < 0.0)
        degrees += 360.0;
    return std::fmod(degrees, 360.0);
}

void TABLine::OnAPointBtnClicked()
{
    if (!RepeatabilityAccepted())
        return;
    // Kept because GetCurrentPosition overwrites the members. They are needed only when B is
    // complete and the new line may be refused; without B nothing is written to the file, and the
    // guideline just starts again.
    const double previousLatitude = m_aLatitude;
    const double previousLongitude = m_aLongitude;
    GetCurrentPosition(m_aLatitude, m_aLongitude);
    if (IsComplete(m_bLatitude, m_bLongitude)) {
        StoreABLine(previousLatitude, previousLongitude, m_bLatitude, m_bLongitude);
    } else if (GuidelineControllerPtr) {
        // The guideline controller takes the vehicle's own reference point for A.
        GuidelineControllerPtr->ClearGuideline();
        GuidelineControllerPtr->SetABPoint(UNSET_COORDINATE, UNSET_COORDINATE);
    }
    Refresh();
}

void TABLine::OnBPointBtnClicked()
{
    if (!RepeatabilityAccepted())
        return;
    const double previousLatitude = m_bLatitude;
    const double previousLongitude = m_bLongitude;
    GetCurrentPosition(m_bLatitude, m_bLongitude);
    // Only B has changed, so A is passed as it stands and a refusal brings back the earlier B.
    StoreABLine(m_aLatitude, m_aLongitude, previousLatitude, previousLongitude);
    Refresh();
}

// Turns a heading into a point B 200 m from A and stores the line like any other. The typed number
// itself is not kept: UpdateHeading works it out again from the points, so a typed -10 is shown as
// about 350.
void TABLine::OnEnterHeading(double value)
{
    // A heading needs the point it starts from; its button is off without one.
    if (!IsComplete(m_aLatitude, m_aLongitude))
        return;
    TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    const TWorldPoint a = GeoToLocal(TGeographicPoint(m_aLatitude, m_aLongitude, reference.height), reference);
    const double heading = Radians(value);
    // North is -y in the local plane: heading 0 gives (0, -200) and heading 90 gives (200, 0).
    const TWorldPoint direction = TWorldPoint(float(std::sin(heading)), float(-std::cos(heading))) * HeadingLineLength;
    TWorldPoint point = a + direction;
    TGeographicPoint candidate = LocalToGeo(point, reference);
    double error = value - InitialBearing(m_aLatitude, m_aLongitude, candidate.latitude, candidate.longitude);
    // Half of the last decimal the editor shows: 0.5 / 10^4 = 0.00005 degrees.
    const double tolerance = 0.5 / std::pow(10.0, m_headingEdit->GetDecimals());
    // The plane is not the sphere: turn B about A until its bearing is the one typed.
    for (int correction = 0; correction < MaximumHeadingCorrections && std::fabs(error) > tolerance; ++correction) {
        // The step to the side is 200 m times the sine of the error, about 3.5 m for 1 degree. The
        // sine also drops full turns: for a typed -10 the bearing is near 350 and the error near
        // -360, yet only the small real difference moves B. Such an error never gets below the
        // tolerance, so there the correction count ends the loop.
        point -= direction.Perpendicular() * float(std::sin(Radians(error)));
        reference = TGPSInfoProxy().GetReferencePosition();
        candidate = LocalToGeo(point, reference);
        error = value - InitialBearing(m_aLatitude, m_aLongitude, candidate.latitude, candidate.longitude);
    }
    const double previousLatitude = m_bLatitude;
    const double previousLongitude = m_bLongitude;
    m_bLatitude = candidate.latitude;
    m_bLongitude = candidate.longitude;
    StoreABLine(m_aLatitude, m_aLongitude, previousLatitude, previousLongitude);
    Refresh();
}

void TABLine::Refresh()
{
    const bool pointA = IsComplete(m_aLatitude, m_aLongitude);
    // B and the heading both build on A, so their buttons wait until A is complete.
    for (QWidget *button : {static_cast<QWidget *>(m_ui->BPointBtn), static_cast<QWidget *>(m_ui->BLatBtn),
                            static_cast<QWidget *>(m_ui->BLongBtn), static_cast<QWidget *>(m_ui->HeadingBtn)})
        button->setEnabled(pointA);
    // OK stays enabled even for an unfinished line, because OnOk decides what is acceptable and
    // tells the operator.
    GetOkButton()->setEnabled(true);
    const auto text = [](double value, int decimals) {
        return IsSet(value) ? TUnits::InternalToDisplayableFloatStr(QString::number(value, 'f', decimals))
                            : QStringLiteral("##.##");
    };
    m_ui->ALatBtn->setText(text(m_aLatitude, 8));
    m_ui->ALongBtn->setText(text(m_aLongitude, 8));
    m_ui->BLatBtn->setText(text(m_bLatitude, 8));
    m_ui->BLongBtn->setText(text(m_bLongitude, 8));
    m_ui->HeadingBtn->setText(text(m_heading, 4));
}

void TABLine::UnsetAll()
{
    m_aLatitude = m_aLongitude = m_bLatitude = m_bLongitude = m_heading = UNSET_COORDINATE;
}

void TABLine::LoadActiveABLine()
{
    // Both copies are emptied first, so each early return below leaves an empty window, and a
    // later Cancel finds no line to write back.
    UnsetAll();
    m_loadedALatitude = m_loadedALongitude = m_loadedBLatitude = m_loadedBLongitude = UNSET_COORDINATE;
    m_loadedCorrectionSource = -1;
    m_loadedBasePosition.clear();
    const QString path = ActiveABLinePath();
    if (!IsFileInRange(path))
        return;
    TABLinePatternProxy pattern;
    if (!pattern.ReadFile(path, m_aLatitude, m_aLongitude, m_bLatitude, m_bLongitude)) {
        UnsetAll();
        return;
    }
    // The file marks an absent coordinate with 0, not with 9999.99, so it is compared with 0 here.
    if (m_aLatitude != 0.0 && m_aLongitude != 0.0) {
        // A line needs two different points; if A and B are equal in both coordinates, the file
        // counts as holding no line.
        if (m_aLatitude != m_bLatitude || m_aLongitude != m_bLongitude) {
            UpdateHeading();
            // Reads the same file again into the loaded copy. Correction source and base position
            // are kept with it, so that OnCancel can write the line back with the values it had.
            pattern.ReadFile(path, m_loadedALatitude, m_loadedALongitude, m_loadedBLatitude, m_loadedBLongitude);
            m_loadedCorrectionSource = pattern.GetCorrectionSource();
            pattern.GetBasePosition(m_loadedBasePosition);
        } else {
            UnsetAll();
        }
        return;
    }
    // A file without point A: the pattern's own point A, if it has one, moved like the
    // vehicle's position onto the active path.
    UnsetAll();
    double latitude = 0.0;
    double longitude = 0.0;
    if (!pattern.GetPointA(latitude, longitude))
        return;
    // The loaded copy keeps the pattern's point as it is; only the working copy is moved below.
    // Cancel thus hands back the point without the offset.
    m_aLatitude = m_loadedALatitude = latitude;
    m_aLongitude = m_loadedALongitude = longitude;
    TGPSInfoProxy gps;
    TWorldPoint point;
    if (gps.LatLonToWorldPoint(point, m_aLatitude, m_aLongitude)) {
        MoveByLateralOffset(point);
        gps.WorldPointToLatLon(point, m_aLatitude, m_aLongitude);
    }
}

// The file and the loaded copy are not touched, so Cancel can still bring back the line the window
// was opened with.
void TABLine::OnClear()
{
    ClearGuideline();
    UpdateSwaths();
    UnsetAll();
    Refresh();
}

void TABLine::OnOk()
{
    const bool aComplete = IsComplete(m_aLatitude, m_aLongitude);
    const bool bUnset = !IsSet(m_bLatitude) && !IsSet(m_bLongitude);
    // Nothing set at all is a valid answer: the window closes without a guideline.
    if (!IsSet(m_aLatitude) && !IsSet(m_aLongitude) && bUnset) {
        ClearGuideline();
        TTaskWindow::OnOk();
        return;
    }
    const bool bComplete = IsComplete(m_bLatitude, m_bLongitude);
    // A alone is accepted as well. StoreABLine runs only when both points are complete, and if it
    // refuses the line, the window stays open.
    if (aComplete && (bUnset || (bComplete && StoreABLine(m_aLatitude, m_aLongitude, m_bLatitude, m_bLongitude)))) {
        TTaskWindow::OnOk();
        if (VerdaControllerPtr)
            VerdaControllerPtr->OnNewGuideline();
        return;
    }
    // A refused store has already shown its own message, so this one appears only when coordinates
    // are missing.
    if (!(aComplete && bComplete))
        ShowIncompleteMessage();
}

void TABLine::OnCancel()
{
    // Three cases: a complete loaded line is written back, a loaded point A alone restarts the
    // guideline there, and with nothing loaded the guideline is cleared.
    if (IsComplete(m_loadedALatitude, m_loadedALongitude) && IsComplete(m_loadedBLatitude, m_loadedBLongitude)) {
        const QString path = ActiveABLinePath();
        TABLinePatternProxy pattern;
        if (m_loadedCorrectionSource != -1)
            pattern.SetCorrectionSource(m_loadedCorrectionSource);
        // WriteActiveABLine would not do here, since it stamps the file with the present
        // correction source and base position instead of the loaded ones.
        pattern.SetBasePosition(m_loadedBasePosition);
        pattern.WriteFile(path, m_loadedALatitude, m_loadedALongitude, m_loadedBLatitude, m_loadedBLongitude);
        if (IsFileInRange(path))
            RestoreABLine();
    } else if (IsComplete(m_loadedALatitude, m_loadedALongitude) && !IsSet(m_loadedBLatitude)
               && !IsSet(m_loadedBLongitude)) {
        ClearGuideline();
        if (GuidelineControllerPtr)
            GuidelineControllerPtr->SetABPoint(m_loadedALatitude, m_loadedALongitude);
        UpdateSwaths();
    } else {
        ClearGuideline();
        UpdateSwaths();
    }
    TTaskWindow::OnCancel();
}

void TABLine::ShowError(const QString &message)
{
    m_errorDialog->SetMessage(message);
    m_errorDialog->ShowWindow(true);
}

void TABLine::ShowTooCloseMessage()
{
    // The check stays at 10 m; the text speaks the operator's unit.
    ShowError(ParamInt(ShortDistanceUnitsParam) == 0 ? tr("Points must be at least 10 metres apart.")
                                                     : tr("Points must be at least 33 feet apart."));
}

void TABLine::ShowTooFarMessage()
{
    ShowError(tr("The coordinate entered will put the AB Line too far away from your current position."));
}

void TABLine::ShowIncompleteMessage()
{
    ShowError(tr("Not all coordinates specified for points A and B."));
}
