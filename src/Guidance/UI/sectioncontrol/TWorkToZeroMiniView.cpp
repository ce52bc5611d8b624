/*
 * Offers the work to zero controls in a small window with two tabs: one for operation, one for the
 * four deviation thresholds. The constructor builds pages, buttons and editors; Setup later
 * connects the controller and fits the row labels to the width. RefreshWTZData is the common path
 * for new data and updates just the current page. Threshold edits go from button to editor to
 * configuration, and the refresh reads them back from there. The rate rows are not widgets:
 * RefreshOperation fills their texts and paintEvent draws them.
 */
#include "TWorkToZeroMiniView.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TEditWidget.h"
#include "TFeatureManager.h"
#include "TGPSInfoProxy.h"
#include "TPushButton.h"
#include "TTabBar.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWorkToZeroController.h"
#include "UIColors.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int WorkToZeroMiniViewWorkToZeroControl = 164;
constexpr EParamID WorkToZeroMiniViewModeParam = EParamID(14372);
constexpr EParamID MinimumDeviationParam = EParamID(14374);
constexpr int WorkToZeroMiniViewRateContext = 7;
constexpr int TabBarX = 12;
constexpr int TabBarY = 25;
constexpr int EditorTop = 80;

// The four thresholds in the order of the editors.
enum EThreshold
{
    UpperAutoActivation,
    LowerAutoActivation,
    UpperWarning,
    LowerWarning,
};
constexpr std::array<EParamID, 4> ThresholdParams {EParamID(14375), EParamID(14376), EParamID(14377),
                                                   EParamID(14378)};

QFont CondensedFont(int pixelSize, int weight = QFont::Normal)
{
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The object name matters beyond styling: GetButton finds the buttons by it.
TPushButton *PageButton(QWidget *page, const char *name, const char *icon, const QString &toolTip, bool wrap)
{
    auto *button = new TPushButton(page, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, toolTip);
    button->setObjectName(QString::fromLatin1(name));
    button->SetIcon(QString::fromLatin1(icon), QSize(-1, -1), true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, regularTextColor);
    button->setPalette(palette);
    QFont font = button->font();
    font.setPixelSize(STANDARD_FONT_SIZE);
    button->setFont(font);
    // The button draws its own text; a long one wraps only where the text says so.
    Q_UNUSED(wrap);
    return button;
}

QLabel *PageLabel(QWidget *page, const char *name, const QString &text)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(CondensedFont(STANDARD_FONT_SIZE, 75));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, regularLabelTextColor);
    label->setPalette(palette);
    return label;
}

// One decimal in both step and precision, matching the single decimal RefreshParameters puts on
// the buttons.
TEditItem ThresholdItem(double minimum, double maximum, double value)
{
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Value = value;
    item.Step = 0.1;
    item.Precision = 1;
    item.UnitText = QStringLiteral("%");
    item.ShowUnits = true;
    return item;
}

// Crops the top-left square of the image and scales it to the row height less 10, which leaves the
// 5 pixel margin that paintEvent draws it with. A missing image or a row too low for an icon gives
// a null pixmap, which paintEvent skips.
QPixmap RowIcon(const char *path)
{
    const QPixmap image = QPixmap(QString::fromLatin1(path)).copy(0, 0, STANDARD_ICON_SIZE, STANDARD_ICON_SIZE);
    const int side = TWorkToZeroMiniView::RowHeight() - 10;
    return image.isNull() || side <= 0 ? QPixmap()
                                       : image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// A quarter of the space left beside the tab bar, rounded down. It is static and needs no widget,
// so RowIcon can use it while the constructor is still running.
int TWorkToZeroMiniView::RowHeight()
{
    return (MINI_WINDOW_CONTENT_HEIGHT - TABBAR_HEIGHT + 6) / 4;
}

int TWorkToZeroMiniView::RowsTop() const
{
    // QRect::bottom() is the last pixel row inside the rectangle, so the first free one is one
    // further down.
    return m_tabBar->geometry().bottom() + 1;
}

TWorkToZeroMiniView::TWorkToZeroMiniView(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent), m_tabBar(new TTabBar(this, false, true)),
      m_tabNames {tr("WTZ Operation"), tr("WTZ Parameters")}, m_parametersPage(new QWidget),
      m_operationPage(new QWidget), m_pages(new QStackedWidget(this)), m_userLevels(userLevels)
{
    // The empty first label makes Setup mark that row as not shown. It still keeps its band, so
    // the three rates start one row height below the tab bar.
    m_rowLabels = {QString(), tr("Currently Requested"), tr("Calculated Ideal"), tr("Originally Requested")};
    m_rowIcons = {QPixmap(), RowIcon(":/Icons/Resources/WTZReqRateIcon.png"),
                  RowIcon(":/Icons/Resources/WTZIdealRateIcon.png"), RowIcon(":/Icons/Resources/WTZOrigRateIcon.png")};
    // Placeholders until the first RefreshOperation.
    m_rowValues.fill(QStringLiteral("----"));

    m_tabBar->AddTab(ParametersPage, QStringLiteral("WTZParametersTab"), m_tabNames[ParametersPage]);
    m_tabBar->AddTab(OperationPage, QStringLiteral("WTZOperationTab"), m_tabNames[OperationPage]);
    m_tabBar->move(TabBarX, TabBarY);
    connect(m_tabBar, &TTabBar::TabClicked, this, &TWorkToZeroMiniView::OnTabButtonClicked);

    const QString upperAuto = tr(
        "Set the positive deviation threshold for auto-activation. This field is only relevant to auto mode of the "
        "Work to Zero feature. It is the amount by which the currently calculated ideal rate must differ from the "
        "originally requested rate when the Work to Zero feature was activated, in order for regulation of the rate "
        "to be allowed.");
    const QString lowerAuto = tr(
        "Set the negative deviation threshold for auto-activation. This field is only relevant to auto mode of the "
        "Work to Zero feature. It is the amount by which the currently calculated ideal rate must differ from the "
        "originally requested rate when the Work to Zero feature was activated, in order for regulation of the rate "
        "to be allowed.");
    const QString upperWarning = tr(
        "Set the positive deviation threshold for warning. It is the amount by which the requested rate must differ "
        "from the originally requested rate when the Work to Zero feature was activated, in order for a warning "
        "condition to be displayed.");
    const QString lowerWarning = tr(
        "Set the negative deviation threshold for warning. It is the amount by which the requested rate must differ "
        "from the originally requested rate when the Work to Zero feature was activated, in order for a warning "
        "condition to be displayed.");

    m_parametersPage->setObjectName(QStringLiteral("TWTZParametersTabWidgetClass"));
    auto *parameters = new QVBoxLayout(m_parametersPage);
    parameters->addWidget(PageLabel(m_parametersPage, "AutoActivationLabel", tr("AUTO ACTIVATION")));
    auto *autoRow = new QHBoxLayout;
    m_thresholdButtons[LowerAutoActivation] = PageButton(m_parametersPage, "LowerDeviationAutoActivateButton",
                                                         "WTZAutoActivateLowerLimit", lowerAuto, false);
    m_thresholdButtons[UpperAutoActivation] = PageButton(m_parametersPage, "UpperDeviationAutoActivateButton",
                                                         "WTZAutoActivateUpperLimit", upperAuto, false);
    autoRow->addWidget(m_thresholdButtons[LowerAutoActivation]);
    autoRow->addWidget(m_thresholdButtons[UpperAutoActivation]);
    parameters->addLayout(autoRow);
    parameters->addWidget(PageLabel(m_parametersPage, "WarningLabel", tr("WARNING")));
    auto *warningRow = new QHBoxLayout;
    m_thresholdButtons[LowerWarning] = PageButton(m_parametersPage, "LowerDeviationWarningButton",
                                                  "WTZWarningLowerLimit", lowerWarning, false);
    m_thresholdButtons[UpperWarning] = PageButton(m_parametersPage, "UpperDeviationWarningButton",
                                                  "WTZWarningUpperLimit", upperWarning, false);
    warningRow->addWidget(m_thresholdButtons[LowerWarning]);
    warningRow->addWidget(m_thresholdButtons[UpperWarning]);
    parameters->addLayout(warningRow);

    m_operationPage->setObjectName(QStringLiteral("TWTZOperationTabWidgetClass"));
    auto *operation = new QVBoxLayout(m_operationPage);
    auto *buttonRow = new QHBoxLayout;
    m_modeButton = PageButton(
        m_operationPage, "ToggleWTZModeButton", "WTZModeAuto",
        tr("Set the Work to Zero mode.\nIn normal mode, regulation of the rate can commence immediately upon "
           "activation; in auto mode, the auto-activation threshold must be exceeded before regulation of the rate "
           "is allowed."),
        true);
    m_activateButton = PageButton(
        m_operationPage, "ToggleWTZEnabledButton", "WTZStatusInactive",
        tr("Activate/deactivate the Work to Zero feature. To activate the feature:\n\t(1) a closed boundary must be "
           "loaded,\n\t(2) there must be a job loaded,\n\t(3) the requested rate must be non-zero,\n\t(4) a GPS "
           "signal must be detected.\nThe color of the button indicates status: grey indicates inactive; green "
           "indicates active; red indicates active and in a warning state."),
        true);
    buttonRow->addWidget(m_modeButton);
    buttonRow->addWidget(m_activateButton);
    operation->addLayout(buttonRow);
    // The stretch takes the spare height and keeps the two buttons at the top of the page, away
    // from the rate rows painted further down.
    operation->addStretch();

    connect(m_thresholdButtons[UpperAutoActivation], &QPushButton::clicked, this,
            &TWorkToZeroMiniView::OnUpperDeviationAutoActivationButtonClicked);
    connect(m_thresholdButtons[LowerAutoActivation], &QPushButton::clicked, this,
            &TWorkToZeroMiniView::OnLowerDeviationAutoActivationButtonClicked);
    connect(m_thresholdButtons[UpperWarning], &QPushButton::clicked, this,
            &TWorkToZeroMiniView::OnUpperDeviationWarningButtonClicked);
    connect(m_thresholdButtons[LowerWarning], &QPushButton::clicked, this,
            &TWorkToZeroMiniView::OnLowerDeviationWarningButtonClicked);
    connect(m_activateButton, &QPushButton::clicked, this, &TWorkToZeroMiniView::OnWTZToggleActivatedButtonClicked);
    connect(m_modeButton, &QPushButton::clicked, this, &TWorkToZeroMiniView::OnWTZToggleModeButtonClicked);

    // The bounds keep the thresholds at least the least deviation away from zero.
    const double least = ConsoleParam(MinimumDeviationParam).toDouble();
    // In the order of EThreshold. With a least deviation of 5 the upper thresholds accept 5 to
    // 1000 and the lower ones -100 to -5.
    const std::array<std::pair<double, double>, 4> bounds {
        std::pair<double, double> {least, 1000.0}, {-100.0, -least}, {least, 1000.0}, {-100.0, -least}};
    // A child widget is clipped to its parent, so the editors go into the surrounding widget when
    // there is one and can extend beyond this small view. They then belong to that widget and not
    // to this view.
    QWidget *editorParent = parentWidget() ? parentWidget() : this;
    for (std::size_t i = 0; i < m_editors.size(); ++i) {
        m_editors[i] = new TEditWidget(
            editorParent, ThresholdItem(bounds[i].first, bounds[i].second, ConsoleParam(ThresholdParams[i]).toDouble()));
    }
    connect(m_editors[UpperAutoActivation], &TEditWidget::NewValue, this,
            &TWorkToZeroMiniView::OnNewUpperAutoActivateValue);
    connect(m_editors[LowerAutoActivation], &TEditWidget::NewValue, this,
            &TWorkToZeroMiniView::OnNewLowerAutoActivateValue);
    connect(m_editors[UpperWarning], &TEditWidget::NewValue, this, &TWorkToZeroMiniView::OnNewUpperWarningValue);
    connect(m_editors[LowerWarning], &TEditWidget::NewValue, this, &TWorkToZeroMiniView::OnNewLowerWarningValue);

    // The parameters page goes in first and the operation page before it.
    m_pages->addWidget(m_parametersPage);
    // Inserting before the current page moves that page's index up and leaves it current, so the
    // parameters page would stay in front without the explicit selection below.
    m_pages->insertWidget(OperationPage, m_operationPage);
    m_pages->setCurrentIndex(m_currentPage);
}

bool TWorkToZeroMiniView::IsAvailable() const
{
    // Without user levels the view counts as unavailable.
    return m_userLevels && m_userLevels->IsControlAccessible(EControl(WorkToZeroMiniViewWorkToZeroControl));
}

TPushButton *TWorkToZeroMiniView::GetButton(const QString &name) const
{
    // Searches the whole widget tree below this view, so buttons on both pages are found, for
    // instance "ToggleWTZModeButton". An unknown name gives null.
    return findChild<TPushButton *>(name);
}

void TWorkToZeroMiniView::Setup()
{
    TMiniWindow::Setup();
    TWorkToZeroController *controller = TWorkToZeroController::Instance();
    // Must be made once: Qt keeps duplicate connections, and a second one would deliver every
    // click to the toggle slot twice.
    connect(this, &TWorkToZeroMiniView::ToggleWTZIsActive, controller, &TWorkToZeroController::OnToggleActive);
    connect(this, &TWorkToZeroMiniView::SetWorkToZeroActive, controller, &TWorkToZeroController::OnSetActive);

    // The same width paintEvent leaves for the text: the icon square on the left and 8 pixels on
    // the right are taken off.
    const int labelWidth = MINI_WINDOW_CONTENT_WIDTH - RowHeight() - 8;
    const QFontMetrics standard(CondensedFont(STANDARD_FONT_SIZE));
    const QFontMetrics small(CondensedFont(SMALL_FONT_SIZE, 75));
    // All rows share one style. If a single shown label is too wide in upper case, every label
    // falls back to the smaller font in its own case, shortened with an ellipsis where needed. The
    // fonts measured here must stay the ones paintEvent draws with.
    m_labelsFitUpperCase = true;
    for (int row = 0; row < RowCount; ++row) {
        m_rowShown[std::size_t(row)] = !m_rowLabels[std::size_t(row)].isEmpty();
        const QString upper = m_rowLabels[std::size_t(row)].toUpper();
        if (m_rowShown[std::size_t(row)] && standard.elidedText(upper, Qt::ElideRight, labelWidth) != upper)
            m_labelsFitUpperCase = false;
    }
    // A separate loop, because the choice is not final until every row has been measured.
    for (int row = 0; row < RowCount; ++row) {
        const QString &label = m_rowLabels[std::size_t(row)];
        m_rowDisplayLabels[std::size_t(row)] =
            m_labelsFitUpperCase ? label.toUpper() : small.elidedText(label, Qt::ElideRight, labelWidth);
    }
    const int top = TabBarY + TABBAR_HEIGHT;
    // The pages take the area below the tab bar; the height is kept from going negative in a very
    // low window.
    m_pages->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TWorkToZeroMiniView::OnTabButtonClicked(int buttonid)
{
    // Other ids are ignored, as the id goes on to index the tab names and the page stack.
    if (buttonid != OperationPage && buttonid != ParametersPage)
        return;
    // Set before the refresh, which uses it to choose the page to update. The page comes to the
    // front last, already holding current values.
    m_currentPage = buttonid;
    SetTitle(m_tabNames[std::size_t(buttonid)]);
    RefreshWTZData();
    m_pages->setCurrentIndex(buttonid);
}

void TWorkToZeroMiniView::showEvent(QShowEvent *event)
{
    SetTitle(m_tabNames[std::size_t(m_currentPage)]);
    // Refreshed before the base class handles the event, so the window does not appear with values
    // from its last use.
    RefreshWTZData();
    TMiniWindow::showEvent(event);
}

void TWorkToZeroMiniView::UpdateView()
{
    RefreshWTZData();
    // The rate rows are painted by this view itself, so new texts need a repaint. The parameters
    // page consists of widgets that repaint on their own.
    if (m_currentPage == OperationPage)
        update();
}

void TWorkToZeroMiniView::RefreshWTZData()
{
    if (m_currentPage == ParametersPage)
        RefreshParameters();
    else if (m_currentPage == OperationPage)
        RefreshOperation();
}

void TWorkToZeroMiniView::RefreshParameters()
{
    static const QString percent = QStringLiteral("%");
    const bool active = TWorkToZeroController::Instance()->IsActive();
    for (std::size_t i = 0; i < m_thresholdButtons.size(); ++i) {
        // Rounded to one decimal in fixed notation: a stored 12.34 becomes 12.3 before the
        // conversion for display.
        const QString value = QString::number(ConsoleParam(ThresholdParams[i]).toDouble(), 'f', 1);
        m_thresholdButtons[i]->setText(TUnits::InternalToDisplayableFloatStr(value) + percent);
        // Thresholds cannot be opened for editing while work to zero is active.
        m_thresholdButtons[i]->setEnabled(!active);
    }
}

void TWorkToZeroMiniView::RefreshOperation()
{
    static const QString on = tr("On");
    static const QString off = tr("Off");
    static const QString normal = tr("Normal");
    static const QString autoMode = tr("Auto");
    static const QString noGPS = tr("Unavailable: No GPS");
    static const QString noValue = QStringLiteral("----");

    TWorkToZeroController *controller = TWorkToZeroController::Instance();
    const bool active = controller->IsActive();
    const bool metric = ConsoleParam(MetricUnitsParam).toBool();
    const bool us = ConsoleParam(USUnitsParam).toBool();
    const auto rateText = [metric, us](float rate) {
        return TUnits::GetVolumePerAreaString(metric, us, rate, false, TUnits::GetLiquidVolumePerAreaUnits(),
                                              WorkToZeroMiniViewRateContext, 1.0f, -1, nullptr);
    };

    // The original rate has a meaning just while work to zero is active, so dashes replace it
    // otherwise.
    m_rowValues[OriginalRow] = active ? rateText(controller->GetOriginalRate(0)) : noValue;
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    TBaseECURateLogic *rate = features ? features->GetRateLogic(0) : nullptr;
    // Without rate logic the requested rate counts as zero, which also keeps the activate button
    // below from being enabled while inactive.
    const float requested = rate ? rate->GetChannelStatus(0).RequestedRate : 0.0f;
    m_rowValues[RequestedRow] = rate ? rateText(requested) : noValue;
    const bool fix = TGPSInfoProxy().GetFixQuality() != 0;
    // The missing fix is tested first, so its message replaces the ideal rate even when work to
    // zero is active.
    m_rowValues[IdealRow] = !fix ? noGPS : active ? rateText(controller->GetIdealRate(0)) : noValue;

    m_activateButton->setText(active ? on : off);
    // Switching on needs a fix and a non-zero requested rate; switching off does not. If the fix
    // is lost while active, the button stays enabled unless ShouldDeactivate says otherwise.
    m_activateButton->setEnabled(!TWorkToZeroController::ShouldDeactivate()
                                 && (active || (fix && requested != 0.0f)));

    const int status = controller->GetChannelValue(0);
    // Kept for paintEvent, which draws the requested rate in red while it is set.
    m_requestedInWarning = status == TWorkToZeroController::Warning;
    // Backgrounds and icon are set again just when the status differs from the last one shown, not
    // on every refresh.
    if (status != m_lastStatus) {
        static const std::array<std::pair<int, int>, 3> backgrounds {std::pair<int, int> {0, 1}, {5, 6}, {7, 8}};
        // The status picks a background pair: 0 gives 0 and 1, 1 gives 5 and 6, 2 gives 7 and 8.
        // Clamping keeps a status outside that range within the table, so 3 would use the last
        // pair.
        const auto &shown = backgrounds[std::size_t(std::clamp(status, 0, 2))];
        m_activateButton->SetSharedBackgrounds(SharedPixmapId(shown.first), SharedPixmapId(shown.second));
        // The icon tells zero from non-zero status, so a change between 1 and 2 swaps the
        // background and leaves the icon.
        if (m_lastStatus == 0 || status == 0)
            m_activateButton->SetIcon(status == 0 ? QStringLiteral("WTZStatusInactive")
                                                  : QStringLiteral("WTZStatusActive"),
                                      QSize(-1, -1), true);
        m_lastStatus = status;
    }

    const int mode = ConsoleParam(WorkToZeroMiniViewModeParam).toInt();
    if (mode != m_lastMode) {
        m_modeButton->SetSharedBackgrounds(SharedPixmapId(mode != 0 ? 9 : 0), SharedPixmapId(mode != 0 ? 10 : 1));
        m_lastMode = mode;
    }
    m_modeButton->setText(mode != 0 ? autoMode : normal);
    // The mode is fixed while work to zero is active; it can be changed again after switching off.
    m_modeButton->setEnabled(!active);
}

void TWorkToZeroMiniView::OpenEditor(int index, TPushButton *button)
{
    TEditWidget *editor = m_editors[std::size_t(index)];
    // Loaded from the configuration on each opening, so an entry abandoned earlier does not
    // reappear.
    editor->SetValue(ConsoleParam(ThresholdParams[std::size_t(index)]).toDouble());
    // Global coordinates, because the editor may have a different parent from the button. On a
    // button of 200 by 100 the area starts 60 right and 25 down and measures 120 by 50.
    const QPoint place = button->mapToGlobal(QPoint(int(0.3 * button->width()), int(0.25 * button->height())));
    editor->ShowEditor(place, QSize(int(0.6 * button->width()), int(0.5 * button->height())), EditorTop,
                       SCREEN_HEIGHT);
}

void TWorkToZeroMiniView::OnUpperDeviationAutoActivationButtonClicked()
{
    OpenEditor(UpperAutoActivation, m_thresholdButtons[UpperAutoActivation]);
}

void TWorkToZeroMiniView::OnLowerDeviationAutoActivationButtonClicked()
{
    OpenEditor(LowerAutoActivation, m_thresholdButtons[LowerAutoActivation]);
}

void TWorkToZeroMiniView::OnUpperDeviationWarningButtonClicked()
{
    OpenEditor(UpperWarning, m_thresholdButtons[UpperWarning]);
}

void TWorkToZeroMiniView::OnLowerDeviationWarningButtonClicked()
{
    OpenEditor(LowerWarning, m_thresholdButtons[LowerWarning]);
}

// Shared end of the four edits. The value is stored before the refresh, because the button text is
// read back from the configuration and not taken from the editor.
void TWorkToZeroMiniView::StoreThreshold(int index, double value)
{
    m_editors[std::size_t(index)]->hide();
    ConsoleSetParam(ThresholdParams[std::size_t(index)], value);
    RefreshWTZData();
}

void TWorkToZeroMiniView::OnNewUpperAutoActivateValue(double value)
{
    StoreThreshold(UpperAutoActivation, value);
}

void TWorkToZeroMiniView::OnNewLowerAutoActivateValue(double value)
{
    StoreThreshold(LowerAutoActivation, value);
}

void TWorkToZeroMiniView::OnNewUpperWarningValue(double value)
{
    StoreThreshold(UpperWarning, value);
}

void TWorkToZeroMiniView::OnNewLowerWarningValue(double value)
{
    StoreThreshold(LowerWarning, value);
}

void TWorkToZeroMiniView::OnWTZToggleActivatedButtonClicked()
{
    // The controller toggles in its own thread; the button follows at the next refresh.
    emit ToggleWTZIsActive();
    RefreshWTZData();
}

void TWorkToZeroMiniView::OnWTZToggleModeButtonClicked()
{
    // Any non-zero mode counts as auto, as in RefreshOperation, and goes back to 0; 0 becomes 1.
    ConsoleSetParam(WorkToZeroMiniViewModeParam, ConsoleParam(WorkToZeroMiniViewModeParam).toInt() == 0 ? 1 : 0);
    RefreshWTZData();
}

void TWorkToZeroMiniView::paintEvent(QPaintEvent *event)
{
    TMiniWindow::paintEvent(event);
    // The rate rows belong to the operation page; on the parameters page the base class painting
    // is enough.
    if (m_currentPage != OperationPage)
        return;
    QPainter painter(this);
    const int rowHeight = RowHeight();
    const int top = RowsTop();
    const int labelSize = m_labelsFitUpperCase ? STANDARD_FONT_SIZE : SMALL_FONT_SIZE;
    for (int row = 0; row < RowCount; ++row) {
        if (!m_rowShown[std::size_t(row)])
            continue;
        // The position counts hidden rows too, so the row after a hidden one does not move up.
        const QRect band(0, top + row * rowHeight, width(), rowHeight);
        // Odd rows get a faint white tint to set neighbouring rows apart.
        if (row % 2 == 1)
            painter.fillRect(band, QColor(255, 255, 255, 32));
        const QPixmap &icon = m_rowIcons[std::size_t(row)];
        if (!icon.isNull())
            painter.drawPixmap(band.left() + 5, band.top() + 5, icon);
        // The text starts one row height in, which leaves a square for the icon on the left.
        const QRect text(band.left() + rowHeight, band.top(), band.width() - rowHeight - 8, rowHeight);
        const QRect upper(text.left(), text.top(), text.width(), text.height() / 2);
        // The lower half takes the odd pixel: a row of 45 is split into 22 for the label and 23
        // for the value. Label and value are aligned towards the line where the halves meet, so
        // they read as a pair.
        const QRect lower(text.left(), text.top() + text.height() / 2, text.width(), text.height() - upper.height());
        painter.setFont(CondensedFont(labelSize, m_labelsFitUpperCase ? QFont::Normal : 75));
        painter.setPen(regularLabelTextColor);
        painter.drawText(upper, Qt::AlignLeft | Qt::AlignBottom, m_rowDisplayLabels[std::size_t(row)]);
        painter.setFont(CondensedFont(STANDARD_FONT_SIZE));
        painter.setPen(row == RequestedRow && m_requestedInWarning ? QColor(255, 0, 0) : regularTextColor);
        painter.drawText(lower, Qt::AlignLeft | Qt::AlignTop, m_rowValues[std::size_t(row)]);
    }
}
