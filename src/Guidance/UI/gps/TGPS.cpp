/*
 * Shows position, vehicle orientation and GPS accuracy on three tabbed pages of a mini window.
 * Setup builds the pages and connects a timer to RefreshData, which reads the GPS, satellite and
 * steering values afresh each time and writes them into items kept in one map per page. The
 * diagnostics buttons follow the correction source and are updated separately, by
 * UpdateDiagnosticsButtons, when the window is shown or the accuracy table is resized.
 * m_accuracyTable stays null until Setup has run, and both update methods use that to return
 * early.
 */
#include "TGPS.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "CorrectionSourceNames.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSUTMPosition.h"
#include "TPopupWindow.h"
#include "TPushButton.h"
#include "TRTKDiagnostics.h"
#include "TSatelliteInfoProxy.h"
#include "TScreenNavigator.h"
#include "TSteeringAPI.h"
#include "TTabBar.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <mutex>

// The resources live in a static library: registering them by hand makes the linker
// keep them. Outside any namespace, as the resource's registration function is.
static void RegisterGPSImages()
{
    Q_INIT_RESOURCE(GPSImages);
}

namespace {

constexpr int ReverseDetectionParam = 12664;
constexpr int SpeedUnitsParam = 12742;
constexpr int GPSWindowControl = 155;
constexpr int GPSLongitudeUnits = 142;
constexpr int GPSLatitudeUnits = 141;
constexpr int SpeedUnits = 13;
constexpr int SecondsAbbreviation = 128;
const QSize SatelliteIconSize(241, 44);

bool IsIntegratedSteeringReceiver(int type)
{
    return type == 2 || type == 5;
}

// An id outside the table gives an empty string, so a damaged stored source leads to a blank name
// and not to a read past the array.
QString ShortSourceName(int source)
{
    return source >= 0 && source < CorrectionSourceCount ? CorrectionSourceShortStrArray[std::size_t(source)]
                                                         : QString();
}

// The fix text when there is no receiver interface to name the fix.
QString FallbackFixName(int quality)
{
    switch (quality) {
    case 0: return TGPS::tr("Invalid");
    case 1: return QStringLiteral("GPS");
    case 2: return QStringLiteral("DGPS");
    case 3: return QStringLiteral("PPS");
    case 4: return QStringLiteral("RTK");
    case 5: return TGPS::tr("Float RTK");
    case 6: return TGPS::tr("Estimated");
    case 7: return TGPS::tr("Manual Input");
    case 8: return TGPS::tr("Simulation");
    default: return TGPS::tr("Unknown");
    }
}

// Always plain decimal notation: 'f' keeps large eastings and northings out of exponent form, so
// 500000 with two decimals reads 500000.00.
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A template because list items and table items share no base class with setText. A row missing
// from the map is skipped, so callers need not check.
template <typename T>
void GPSSetText(const QMap<int, T *> &items, int row, const QString &text)
{
    if (T *item = items.value(row))
        item->setText(text);
}

} // namespace

TGPS::TGPS(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent)
    , m_userLevels(userLevels)
{
    static std::once_flag registered;
    // Runs before the icons are loaded further down, and once per process however many of these
    // windows are created.
    std::call_once(registered, RegisterGPSImages);

    m_positionCaptions = QStringList{tr("Latitude"), tr("Longitude"), tr("Easting"), tr("Northing")};
    m_orientationCaptions = QStringList{tr("Altitude"), tr("Heading"), tr("Speed"), tr("Roll/Pitch")};
    m_accuracyCaptions = QStringList{QString(), tr("Age"), QStringLiteral("HDOP"), QStringLiteral("HRMS")};
    m_tabTitles = QStringList{tr("GPS Position"), tr("Vehicle Orientation"), tr("GPS Accuracy")};

    m_smallBoldFont = QFont(QString::fromLatin1(CONDENSED_FONT));
    m_smallBoldFont.setPixelSize(SMALL_FONT_SIZE);
    // On the Qt 5 scale of 0 to 99, 75 is the bold weight.
    m_smallBoldFont.setWeight(75);
    m_standardBoldFont = QFont(QString::fromLatin1(CONDENSED_FONT));
    m_standardBoldFont.setPixelSize(STANDARD_FONT_SIZE);
    m_standardBoldFont.setWeight(75);

    m_tabBar = new TTabBar(this, false, true);
    // The tab id is also the index into m_tabTitles and m_pages, so the three have to keep the
    // same order.
    m_tabBar->AddTab(PositionPage, QStringLiteral("GPS_position"), m_tabTitles[PositionPage]);
    m_tabBar->AddTab(OrientationPage, QStringLiteral("GPS_vehicle_orientation"), m_tabTitles[OrientationPage]);
    m_tabBar->AddTab(AccuracyPage, QStringLiteral("GPS_accuracy"), m_tabTitles[AccuracyPage]);
    // At least as wide as the content less 24 pixels. Together with the left offset of 12, that
    // leaves 12 pixels free on each side.
    m_tabBar->resize(qMax(m_tabBar->sizeHint().width(), MINI_WINDOW_CONTENT_WIDTH - 24), m_tabBar->sizeHint().height());
    m_tabBar->move(12, 25);
    connect(m_tabBar, &TTabBar::TabClicked, this, &TGPS::OnTabButtonClicked);

    m_pages = new QStackedWidget(this);

    // The order has to follow ERtkIcon, which indexes m_rtkIcons.
    static const char *const iconFiles[] = {
        ":/Icons/Resources/DashboardRTKYellow.png",
        ":/Icons/Resources/DashboardRTKGray.png",
        ":/Icons/Resources/DashboardRTKGreen.png",
        ":/Icons/Resources/DashboardRTKRed.png",
    };
    for (std::size_t i = 0; i < m_rtkIcons.size(); ++i) {
        const QPixmap icon(QString::fromLatin1(iconFiles[i]));
        // An icon that failed to load stays a null pixmap; scaling it would only make Qt print a
        // warning.
        m_rtkIcons[i] = icon.isNull() ? icon : icon.scaledToHeight(20, Qt::SmoothTransformation);
    }
    // Points into m_rtkIcons, a member that lives as long as the window, so the pointer needs no
    // cleaning up.
    m_currentRtkIcon = &m_rtkIcons[GrayIcon];

    if (ConfigManager)
        ConfigManager->ConnectParamChanged(EParamID(CorrectionSourceParam), this, SLOT(OnCorrectionSourceChanged()));
}

TGPS::~TGPS() = default;

void TGPS::Setup()
{
    // The base class is set up first. The pages are then built in ascending order, because
    // QStackedWidget appends a widget whose index lies past the end, and a page added early would
    // land in the wrong place.
    TMiniWindow::Setup();
    UseTimer(200);
    BuildListPage(PositionPage, m_positionCaptions, m_positionUpperCase, m_positionList, m_positionValues);
    BuildListPage(OrientationPage, m_orientationCaptions, m_orientationUpperCase, m_orientationList,
                  m_orientationValues);
    BuildAccuracyPage();
    const QRect bar = m_tabBar->geometry();
    // QRect::bottom is the last row inside the rectangle, so the pages start one below it. With a
    // bar covering rows 25 to 64 in a window 240 high, they start at 65 and are 239 - 64 = 175
    // high, just reaching the window's edge. qMax avoids a negative size.
    m_pages->move(bar.left() + 5, bar.bottom() + 1);
    m_pages->setFixedSize(qMax(0, bar.width() - 10), qMax(0, rect().bottom() - bar.bottom()));
    // Connected once the pages exist, so that the first tick already finds the items to fill.
    connect(GetTimer(), &QTimer::timeout, this, &TGPS::RefreshData);
}

QFont TGPS::CaptionFont(bool upperCase) const
{
    return upperCase ? m_standardBoldFont : m_smallBoldFont;
}

// Hands its results back through the three reference parameters, so one method serves both list
// pages. The list owns the items; the map only points at the value items and must not delete them.
void TGPS::BuildListPage(int index, const QStringList &captions, bool &upperCase, QListWidget *&list,
                         QMap<int, QListWidgetItem *> &values)
{
    // Decided for all four captions together, so that the page does not mix upper case in one
    // caption with normal case in another.
    upperCase = CheckSpaceForUpperCase(captions, 4, RowWidth() - 8, STANDARD_FONT_SIZE);
    list = new QListWidget;
    InitItemView(list);
    for (int row = 0; row < 4; ++row) {
        // Passing the list to the constructor appends the item. Captions and values therefore
        // alternate, eight items in all: row 2 has its caption at index 4 and its value at index
        // 5.
        auto *caption = new QListWidgetItem(GetDisplayString(captions[row], RowWidth() - 8, SMALL_FONT_SIZE, upperCase),
                                            list);
        caption->setForeground(regularLabelTextColor);
        caption->setFont(CaptionFont(upperCase));
        auto *value = new QListWidgetItem(GetPlaceholderText(), list);
        value->setForeground(regularTextColor);
        value->setFont(m_standardBoldFont);
        values.insert(row, value);
    }
    m_pages->insertWidget(index, list);
    // The filter sees the list's resize events, from which eventFilter works out the item heights.
    list->installEventFilter(this);
}

void TGPS::BuildAccuracyPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_satellitesButton = new TPushButton(page, 0, QString());
    m_satellitesButton->setObjectName(QStringLiteral("Satellites"));
    m_satellitesButton->SetIcon(QStringLiteral("Dashboard_gps_SATicon"), SatelliteIconSize, true);
    m_satellitesButton->setFixedSize(80, 55);
    m_satellitesButton->move(MINI_WINDOW_CONTENT_WIDTH - 85, 0);
    // The count stands right of the icon, which the button draws from its left edge.
    m_satellitesButton->SetFontProperties(regularTextColor, STANDARD_FONT_SIZE, Qt::AlignRight | Qt::AlignVCenter);
    m_satellitesButton->SetToolTip(tr("Open Satellites List", "ToolTip"));
    m_satellitesButton->SetIconPosition(QPoint(5, 12));
    connect(m_satellitesButton, &QPushButton::clicked, this, &TGPS::OnSatellitesList);

    m_accuracyTable = new QTableWidget(4, 2);
    InitItemView(m_accuracyTable);
    m_accuracyTable->setShowGrid(false);
    m_accuracyTable->setAlternatingRowColors(false);
    m_accuracyTable->horizontalHeader()->hide();
    m_accuracyTable->verticalHeader()->hide();
    // Takes the size of the icon as scaled in the constructor, so that the fix icon fits its cell.
    m_accuracyTable->setIconSize(m_rtkIcons[GrayIcon].size());
    m_accuracyTable->setContentsMargins(0, 0, 0, 0);
    const QFont captionFont = CaptionFont(m_accuracyUpperCase);
    int captionWidth = 0;
    for (int row = 0; row < 4; ++row) {
        auto *caption = new QTableWidgetItem(m_accuracyCaptions[row]);
        // The first row has an icon in place of a caption. The item is remembered because
        // SetRtkIcon changes its picture later, and the row is left out of the width measurement.
        if (row == 0) {
            m_fixIconItem = caption;
            caption->setData(Qt::DecorationRole, m_rtkIcons[GrayIcon]);
        } else {
            captionWidth = qMax(captionWidth, QFontMetrics(captionFont).horizontalAdvance(m_accuracyCaptions[row]));
        }
        caption->setForeground(regularLabelTextColor);
        caption->setFont(captionFont);
        m_accuracyTable->setItem(row, 0, caption);
        auto *value = new QTableWidgetItem(GetPlaceholderText());
        value->setForeground(regularTextColor);
        value->setFont(m_standardBoldFont);
        m_accuracyTable->setItem(row, 1, value);
        m_accuracyValues.insert(row, value);
    }
    // Wide enough for the widest caption text plus 10 pixels.
    m_accuracyTable->setColumnWidth(0, captionWidth + 10);
    TGPSAPI *receiver = ConsoleReceiver();
    // Decided once, when the page is built. Without a receiver, or with one that does not report
    // HRMS, the row stays hidden. It is the last row, which the height calculation in
    // UpdateDiagnosticsButtons depends on.
    m_accuracyTable->setRowHidden(3, !(receiver && receiver->SupportsHRMS()));

    // The buttons start as children of the window; adding them to the layout below makes them
    // children of the page, so they appear and vanish with its tab.
    auto makeButton = [this](const QString &text, int x) {
        auto *button = new TPushButton(this, 0, text);
        button->setFixedSize(122, 44);
        button->move(x, 185);
        button->SetFontProperties(regularTextColor, STANDARD_FONT_SIZE, Qt::AlignCenter);
        button->setEnabled(true);
        return button;
    };
    m_rtkButton = makeButton(tr("RTK"), 0);
    m_rtkButton->SetToolTip(tr("Open RTK Diagnostics", "ToolTip"));
    connect(m_rtkButton, &QPushButton::clicked, this, &TGPS::OnDiffCorrectionSettingsRTK);
    // Has no text yet, because its label is the short name of the current source, which
    // UpdateDiagnosticsButtons fills in.
    m_lbandButton = makeButton(QString(), MINI_WINDOW_CONTENT_WIDTH / 2);
    connect(m_lbandButton, &QPushButton::clicked, this, &TGPS::OnDiffCorrectionSettingsOmni);
    m_cellularButton = makeButton(tr("CELL"), MINI_WINDOW_CONTENT_WIDTH / 2);
    m_cellularButton->SetToolTip(tr("Open Cellular Diagnostics", "ToolTip"));
    connect(m_cellularButton, &QPushButton::clicked, this, &TGPS::OnDiffCorrectionSettingsCell);

    layout->addWidget(m_satellitesButton);
    layout->addWidget(m_accuracyTable);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_rtkButton);
    buttons->addWidget(m_lbandButton);
    buttons->addWidget(m_cellularButton);
    layout->addLayout(buttons);
    m_pages->insertWidget(AccuracyPage, page);
    m_accuracyTable->installEventFilter(this);
}

bool TGPS::IsHRMSRowShown() const
{
    return m_accuracyTable && !m_accuracyTable->isRowHidden(3);
}

// An unknown page or row gives an empty string, and so does any call before Setup, while the maps
// are still empty.
QString TGPS::GetValueText(int page, int row) const
{
    const QListWidgetItem *item = nullptr;
    switch (page) {
    case PositionPage: item = m_positionValues.value(row); break;
    case OrientationPage: item = m_orientationValues.value(row); break;
    case AccuracyPage: {
        const QTableWidgetItem *cell = m_accuracyValues.value(row);
        return cell ? cell->text() : QString();
    }
    default: break;
    }
    return item ? item->text() : QString();
}

void TGPS::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
}

void TGPS::showEvent(QShowEvent *event)
{
    // Comes first because the calls below need the pages. The values are refreshed before the base
    // class handles the event, so the window does not open with old ones.
    SetupIfRequired();
    SetTitle(m_tabTitles.value(m_currentTab));
    UpdateDiagnosticsButtons();
    RefreshData();
    TMiniWindow::showEvent(event);
}

bool TGPS::IsAccessible()
{
    // Without user levels the window counts as not accessible.
    return m_userLevels && m_userLevels->IsControlAccessible(EControl(GPSWindowControl));
}

void TGPS::UpdateView()
{
}

void TGPS::OnTabButtonClicked(int id)
{
    // The id is used as an index below, so anything outside the three pages is dropped.
    if (id < PositionPage || id > AccuracyPage)
        return;
    m_currentTab = id;
    SetTitle(m_tabTitles[id]);
    m_pages->setCurrentIndex(id);
    RefreshData();
}

void TGPS::RefreshData()
{
    if (!m_accuracyTable)
        return;
    // The values are fetched once and reused, so that the rows of one refresh describe the same
    // reading.
    const TGPSDataEx gps = TGPSInfoProxy().GetGPSDataEx();
    const TGPSUTMPosition utm = TGPSInfoProxy().GetUTMPosition();
    TGPSAPI *receiver = ConsoleReceiver();
    TSteeringAPI *steering = ConsoleSteering();
    const int type = ConsoleParam(ReceiverTypeParam).toInt();
    const int source = ConsoleParam(CorrectionSourceParam).toInt();
    const int quality = gps.FixQuality;
    const QString placeholder = GetPlaceholderText();

    // Quality 0 means no fix, so old positions are replaced by the placeholder and not left
    // standing. The accuracy rows are handled further down, for both cases.
    if (quality == 0) {
        for (int row = 0; row < 4; ++row) {
            GPSSetText(m_positionValues, row, placeholder);
            GPSSetText(m_orientationValues, row, placeholder);
        }
        m_satellitesButton->SetIcon(QStringLiteral("Dashboard_gps_SATicon_Gray"), SatelliteIconSize, true);
    } else {
        double northing = utm.Northing;
        QString hemisphere;
        // The hemisphere is carried in the northing itself, as an offset of 10000000. A value of
        // 15400000 is shown as 5400000.00 with N, while 10000000 or less is shown unchanged with
        // S.
        if (northing > 10000000.0) {
            hemisphere = tr("N", "North");
            northing -= 10000000.0;
        } else {
            hemisphere = tr("S", "South");
        }
        GPSSetText(m_positionValues, 3, TUnits::InternalToDisplayableFloatStr(Fixed(northing, 2)));
        // Needs the hemisphere found above. An easting of 500000 in zone 14 north is composed as
        // 500000.00 (14 N).
        GPSSetText(m_positionValues, 2,
                TUnits::InternalToDisplayableFloatStr(QStringLiteral("%0 (%1 %2)")
                                                          .arg(Fixed(utm.Easting, 2))
                                                          .arg(utm.Zone)
                                                          .arg(hemisphere)));
        GPSSetText(m_positionValues, 1,
                TUnits::GetValueString(gps.Longitude, EUnitsType(GPSLongitudeUnits), -1, TUnits::NoThreshold, 1.0f));
        GPSSetText(m_positionValues, 0,
                TUnits::GetValueString(gps.Latitude, EUnitsType(GPSLatitudeUnits), -1, TUnits::NoThreshold, 1.0f));

        QString speed = TUnits::GetUnitValueString(EUnitsType(SpeedUnits), TGPSInfoProxy().GetSpeedKph(),
                                                   ConsoleParam(SpeedUnitsParam).toBool(), -1, nullptr);
        QString rollPitch = placeholder;
        // Direction, roll and pitch are shown only for an integrated receiver or when reverse
        // detection is switched on; otherwise roll and pitch keep the placeholder.
        if (IsIntegratedSteeringReceiver(type) || ConsoleParam(ReverseDetectionParam).toBool()) {
            // At a standstill there is no arrow. When moving, a downward triangle means reversing
            // and an upward one means driving forwards.
            if (gps.Speed != 0.0f)
                speed += QStringLiteral("   ") + (gps.Reversing ? QChar(0x25BC) : QChar(0x25B2));
            const double roll = steering ? steering->GetRoll() : 0.0;
            const double pitch = steering ? steering->GetPitch() : 0.0;
            rollPitch = TUnits::InternalToDisplayableFloatStr(
                QStringLiteral("%0° / %1°").arg(Fixed(roll, 2), Fixed(pitch, 2)));
        }
        GPSSetText(m_orientationValues, 0, TUnits::GetDistanceStringInMetricOrImperialFeet(float(gps.Altitude), -1, nullptr));
        // The heading arrives in radians: 1.5708 * 180 / pi is shown as 90.0°.
        GPSSetText(m_orientationValues, 1,
                TUnits::InternalToDisplayableFloatStr(
                    QStringLiteral("%0°").arg(Fixed(double(gps.CompassHeading) * 180.0 / M_PI, 1))));
        GPSSetText(m_orientationValues, 2, speed);
        GPSSetText(m_orientationValues, 3, rollPitch);

        const int accuracy = gps.Accuracy;
        // 50 and above gives the normal icon, 10 to 49 the yellow one, and 9 or less the red one.
        const QString icon = accuracy > 49  ? QStringLiteral("Dashboard_gps_SATicon")
                             : accuracy <= 9 ? QStringLiteral("Dashboard_gps_SATicon_Red")
                                             : QStringLiteral("Dashboard_gps_SATicon_Yellow");
        m_satellitesButton->SetIcon(icon, SatelliteIconSize, true);
    }

    QString fix;
    if (receiver) {
        fix = receiver->GetFixTypeName(quality);
        // For source 18 the receiver's fix name is relabelled, so any HP or XP in it reads G2.
        if (source == 18)
            fix.replace(QStringLiteral("HP"), QStringLiteral("G2")).replace(QStringLiteral("XP"), QStringLiteral("G2"));
    } else {
        fix = FallbackFixName(quality);
    }

    const SSatelliteSummary satellites = TSatelliteInfoProxy().GetSatelliteSummary();
    const QString count = quality == 0 ? QStringLiteral("0") : QString::number(satellites.SatellitesUsed);
    m_satellitesButton->SetText(count, QStringLiteral("No. Satellites"), true, QString(), false);
    GPSSetText(m_accuracyValues, 0, fix);
    // Below quality 2 there is no correction whose age could be shown. An age of 998 is still
    // printed; 999 and above gives the placeholder.
    if (quality < 2 || satellites.CorrectionAge > 998)
        GPSSetText(m_accuracyValues, 1, placeholder);
    else
        GPSSetText(m_accuracyValues, 1,
                QStringLiteral("%0 %1")
                    .arg(satellites.CorrectionAge)
                    .arg(TUnitAbbreviations::UnitAbbreviations[SecondsAbbreviation]));
    GPSSetText(m_accuracyValues, 2,
            quality == 0 ? placeholder : TUnits::InternalToDisplayableFloatStr(Fixed(satellites.HDOP, 1)));
    float hrms = 0.0f;
    // hrms is used only when GetHRMS reports success; its starting value of 0 is never shown as a
    // measurement.
    if (quality != 0 && receiver && receiver->GetHRMS(hrms))
        GPSSetText(m_accuracyValues, 3, TUnits::GetDistanceString(hrms, false, -1, nullptr));
    else
        GPSSetText(m_accuracyValues, 3, placeholder);
    const QFontMetrics valueMetrics(CaptionFont(m_accuracyUpperCase));
    int valueWidth = 0;
    for (const QTableWidgetItem *item : qAsConst(m_accuracyValues))
        valueWidth = qMax(valueWidth, valueMetrics.horizontalAdvance(item->text()));
    // Refitted on each refresh, because the texts change length, for instance when the fix name
    // changes.
    m_accuracyTable->setColumnWidth(1, valueWidth + 10);

    // An integrated receiver's accuracy verdict comes from the steering controller;
    // without it the status is not known and the icon stays as it was.
    bool degraded = false;
    if (IsIntegratedSteeringReceiver(type)) {
        if (!steering)
            return;
        // Starts out all false, so if the first entry is not filled in, the accuracy counts as
        // degraded and not as good.
        bool conditions[12] = {};
        steering->GetEngageConditions(conditions);
        degraded = !conditions[0];
    }
    // Grey stands for no fix, source 0 or an unknown source id.
    ERtkIcon chosen = GrayIcon;
    if (quality != 0 && source >= 0 && source < CorrectionSourceCount && source != 0) {
        // Sources 1 and 2 accept any quality from 2 up: quality 1 is red, and quality 2 is green,
        // or yellow when degraded. Every other source needs exactly the quality that
        // CorrectedFixQuality names for it, so even a different corrected fix shows red.
        if (source == 1 || source == 2)
            chosen = quality < 2 ? RedIcon : degraded ? YellowIcon : GreenIcon;
        else if (quality == CorrectedFixQuality(source))
            chosen = degraded ? YellowIcon : GreenIcon;
        else
            chosen = RedIcon;
    }
    SetRtkIcon(chosen);
}

// Keeps the index, the pointer and the picture in the table in step, so the icon should be changed
// only through here. Before the accuracy page exists, only the first two are updated.
void TGPS::SetRtkIcon(ERtkIcon icon)
{
    m_currentRtkIconIndex = icon;
    m_currentRtkIcon = &m_rtkIcons[icon];
    if (m_fixIconItem)
        m_fixIconItem->setData(Qt::DecorationRole, *m_currentRtkIcon);
}

void TGPS::UpdateDiagnosticsButtons()
{
    if (!m_accuracyTable)
        return;
    const int source = ConsoleParam(CorrectionSourceParam).toInt();
    TGPSAPI *receiver = ConsoleReceiver();
    // The old states are saved before they are overwritten, so that the loss of a kind of
    // diagnostics can be noticed below.
    const bool wasRtk = m_rtkAvailable;
    const bool wasLBand = m_lbandAvailable;
    const bool wasCellular = m_cellularAvailable;
    if (receiver) {
        static const QList<int> rtkSources = {14, 15, 16, 20, 21};
        static const QList<int> lbandSources = {7, 8, 9, 17, 18, 19, 22};
        // The receiver must support the diagnostics and the source must use them. Sources 16 and
        // 21 can have both the RTK and the cellular button, while no L-band source shares a button
        // with them.
        m_rtkAvailable = receiver->HasRTKDiagnostics() && rtkSources.contains(source);
        m_lbandAvailable = receiver->HasLBandDiagnostics() && lbandSources.contains(source);
        m_cellularAvailable = receiver->HasCellularDiagnostics() && (source == 16 || source == 21);
    } else {
        m_rtkAvailable = m_lbandAvailable = m_cellularAvailable = false;
    }
    m_rtkButton->setVisible(m_rtkAvailable);
    m_lbandButton->setVisible(m_lbandAvailable);
    m_cellularButton->setVisible(m_cellularAvailable);
    // Open diagnostics are closed as soon as one kind that was available no longer is. Gaining a
    // kind closes nothing.
    if ((wasRtk && !m_rtkAvailable) || (wasLBand && !m_lbandAvailable) || (wasCellular && !m_cellularAvailable))
        HideDiagnostics();
    if (m_lbandAvailable) {
        const QString name = ShortSourceName(source);
        m_lbandButton->setText(name);
        m_lbandButton->SetToolTip(tr("Open %1 Diagnostics", "ToolTip").arg(name));
    }
    // Shares the table's height among the visible rows: a height of 200 gives four rows of 50, or
    // three of 66 when HRMS is hidden. Using the first visibleRows indices works because only the
    // last row is ever hidden here.
    int visibleRows = 0;
    for (int row = 0; row < m_accuracyTable->rowCount(); ++row)
        visibleRows += m_accuracyTable->isRowHidden(row) ? 0 : 1;
    if (visibleRows > 0) {
        for (int row = 0; row < visibleRows; ++row)
            m_accuracyTable->setRowHeight(row, m_accuracyTable->height() / visibleRows);
    }
    m_accuracyTable->reset();
}

bool TGPS::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        QListWidget *list = watched == m_positionList      ? m_positionList
                            : watched == m_orientationList ? m_orientationList
                                                           : nullptr;
        if (list && list->count() > 0) {
            // The count includes captions and values, so a list 160 high with its eight items gets
            // 20 for each.
            const int height = list->height() / list->count();
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                item->setSizeHint(QSize(item->sizeHint().width(), height));
            }
            list->reset();
        } else if (watched == m_accuracyTable) {
            // That method also sets the table's row heights, so a resize needs nothing more.
            UpdateDiagnosticsButtons();
        }
    }
    // The event is passed on in every case, so the watched widget still handles its own resize.
    return TMiniWindow::eventFilter(watched, event);
}

void TGPS::OnSatellitesList()
{
    // The argument is true only on screens narrower than 1024: a width of 800 gives true, 1024
    // gives false.
    if (TWindow *satellites = TScreenNavigator::GetScreen(SatellitesScreen))
        satellites->ShowWindow(SCREEN_WIDTH < 1024);
}

void TGPS::ShowDiagnostics(const QString &sourceName)
{
    // qobject_cast gives null both when the screen does not exist and when it is of another class,
    // so the one check below covers both.
    auto *diagnostics = qobject_cast<TRTKDiagnostics *>(TScreenNavigator::GetScreen(DiagnosticsScreen));
    if (!diagnostics)
        return;
    // The source is set before the window is shown, so it does not appear with the previous one.
    diagnostics->ShowDiagnostics(sourceName);
    diagnostics->ShowWindow(false);
}

void TGPS::HideDiagnostics()
{
    if (TWindow *diagnostics = TScreenNavigator::GetScreen(DiagnosticsScreen))
        diagnostics->HideWindow();
}

void TGPS::OnDiffCorrectionSettingsRTK()
{
    ShowDiagnostics(QStringLiteral("RTK"));
}

void TGPS::OnDiffCorrectionSettingsOmni()
{
    // Reads the source at the time of the click, through the same function that supplies the
    // button's label.
    ShowDiagnostics(ShortSourceName(ConsoleParam(CorrectionSourceParam).toInt()));
}

void TGPS::OnDiffCorrectionSettingsCell()
{
    ShowDiagnostics(QStringLiteral("Cellular"));
}

void TGPS::OnCorrectionSourceChanged()
{
    // Open diagnostics belong to the previous source, so they are closed. The buttons are brought
    // up to date by UpdateDiagnosticsButtons, at the next show or table resize.
    HideDiagnostics();
}
