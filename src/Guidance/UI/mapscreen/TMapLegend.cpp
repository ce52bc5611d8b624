/*
 * Draws the colour scale of one map view's layer into a pixmap that becomes the button's icon, and
 * runs the windows that edit that scale. The colour manager holds the scale itself; m_colorMapper
 * is a local copy that LoadColorMapping refreshes. An edit is written to the manager first and
 * then read back, and paintEvent compares the copy with the manager, so a change made elsewhere
 * shows at the next repaint. The constructor loads no scale: SetChannel does, called from outside
 * or by showEvent. The tap that opens the previewer also saves the scale that Cancel restores.
 */
#include "TMapLegend.h"

#include "ScreenGlobals.h"
#include "TAttributeSliderConfiguration.h"
#include "TColorManager.h"
#include "TColorMapperHelpers.h"
#include "TColorMappingEditor.h"
#include "TColorMappingPreviewer.h"
#include "TMessageDialog.h"
#include "TRenderUtils.h"
#include "TScreen.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TViewManager.h"
#include "UIColors.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

constexpr SharedPixmapId LegendBackground = SharedPixmapId(15);
constexpr SharedPixmapId LegendSelectedBackground = SharedPixmapId(16);

// Below these content widths the legend leaves out its value labels and its title.
constexpr int LabelledWidth = 101;
constexpr int TitledWidth = 151;

// The scale's bar starts at this column; the text fields leave this margin.
constexpr int BarLeft = 7;
constexpr int TextLeft = 10;

// How far a column at the rounded ends of the bar stays inside it.
int RoundingInset(int x, int length)
{
    // With a length of 108, columns 110, 111 and 112 give 1, 2 and 3, and at the left end columns
    // 7 and 8 give 2 and 1. On a very short bar where both tests match, the right end wins.
    if (x >= length + 2)
        return x - (length + 1);
    if (x <= BarLeft + 1)
        return BarLeft + 2 - x;
    return 0;
}

// The colour of the bar's column at fraction g of its length: the below-range colour on
// the first 1/(n + 2), the n ranges in equal bands, then the above-range colour.
QColor ColumnColor(const TColorMapper &mapper, const std::vector<TColorMapping> &mappings, double g)
{
    const int n = int(mappings.size());
    if (n == 0)
        return mapper.GetHighColor();
    // With three ranges f is 0.2: g up to 0.2 is below the scale, g above 0.8 is over it, and g =
    // 0.5 gives 0.3 * 3 / 0.6 = 1.5, so range 1.
    const double f = 1.0 / (n + 2);
    if (g <= f)
        return mapper.GetLowColor();
    if (g > 1.0 - f)
        return mapper.GetHighColor();
    // At g = 1 - f the quotient reaches n, one past the last range; the clamp keeps the index
    // valid.
    const int range = std::clamp(int((g - f) * n / (1.0 - 2.0 * f)), 0, n - 1);
    return mappings[size_t(range)].color;
}

} // namespace

// The dialog, editor and previewer get the main screen as parent, not this button, yet the
// destructor deletes them. The scale is not loaded here because SetChannel needs SetupValueEditor,
// which is still pure virtual while this constructor runs.
TMapLegend::TMapLegend(QWidget *parent, int viewID, bool imageOnly, int displayType,
                       const TAttributeSliderConfiguration &sliderConfiguration)
    : TPushButton(parent, QString(), LegendBackground, LegendSelectedBackground, -1, QString())
    , m_viewID(viewID)
    , m_displayType(displayType)
    , m_imageOnly(imageOnly)
{
    m_cannotEditDialog = new TMessageDialog(MainScreen, tr("Cannot Edit Legend"), QString(),
                                            TMessageDialog::OkDialog, false, QPixmap());
    connect(this, &QPushButton::clicked, this, &TMapLegend::OnScaleButton);
    m_pixmap = std::make_unique<QPixmap>(width(), height());
    m_editor = new TColorMappingEditor(MainScreen);
    m_editor->SetSliderConfiguration(sliderConfiguration);
    // Queued, so the editor reacts from its event loop and not inside the controller's emit.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::PPDDataAvailable, m_editor,
                &TColorMappingEditor::OnDataAvailabilityChanged, Qt::QueuedConnection);
    m_editor->hide();
    m_previewer = new TColorMappingPreviewer(MainScreen, m_editor);
    m_previewer->Setup();
    m_previewer->hide();
    SetMMIEntryWidget(m_previewer);
    connect(m_editor, &TColorMappingEditor::ColorMappingChanged, this, &TMapLegend::OnColorMappingChanged);
    connect(m_editor, &TColorMappingEditor::OKClicked, this, &TMapLegend::OnColorMappingOKClicked);
    connect(m_editor, &TColorMappingEditor::CancelClicked, this, &TMapLegend::OnColorMappingCancelClicked);
    connect(m_editor, &TColorMappingEditor::SliderChanged, this, &TMapLegend::OnColorEditorSliderChanged);
    connect(m_previewer, &TColorMappingPreviewer::OKClicked, this, &TMapLegend::OnColorMappingOKClicked);
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::JobLoaded, this, &TMapLegend::OnJobLoaded);
        connect(VerdaControllerPtr, &TVerdaController::FieldLoaded, this, &TMapLegend::OnFieldLoaded);
    }
    if (TColorManager *colors = ColorManager()) {
        connect(colors, &TColorManager::StartedEditing, this, &TMapLegend::OnStartedEditing);
        m_editor->SetColorSchemes(colors->GetColorSchemes(), colors->GetDefaultSchemeIndex(displayType));
    }
}

// The main screen may already have destroyed these windows. The QPointers are null then, and
// deleting null does nothing.
TMapLegend::~TMapLegend()
{
    delete m_editor;
    delete m_previewer;
    delete m_cannotEditDialog;
}

TColorMappingEditor *TMapLegend::GetEditor() const
{
    return m_editor;
}

TColorMappingPreviewer *TMapLegend::GetPreviewer() const
{
    return m_previewer;
}

TMessageDialog *TMapLegend::GetCannotEditDialog() const
{
    return m_cannotEditDialog;
}

TColorManager *TMapLegend::ColorManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetColorManager() : nullptr;
}

// The view manager translates the view ID into the key under which the scale is stored; without a
// manager the view ID itself is the key.
int TMapLegend::ConfigID() const
{
    TViewManager *views = VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
    return views ? views->MapViewIndex(m_viewID) : m_viewID;
}

// The order matters: the scale is loaded first because a subclass's SetupValueEditor may ask
// GetRequiredPrecision, which reads m_colorMapper. The value description must then be in place
// before DrawScale, whose labels take their units and factor from it.
void TMapLegend::SetChannel(int channel)
{
    m_channel = channel;
    LoadColorMapping();
    SetupValueEditor();
    ApplyValueEditorProperties();
    UpdateEditorMappers();
    DrawScale(m_colorMapper);
}

// Returns whatever was drawn last, so an image-only legend needs a DrawScale call first.
QImage TMapLegend::GetImage() const
{
    return m_pixmap->toImage();
}

void TMapLegend::DrawScale(const TColorMapper &mapper)
{
    // A hidden button skips the work, since showEvent draws again through SetChannel. An
    // image-only legend is not shown and must draw regardless.
    if (!m_imageOnly && !isVisible())
        return;
    m_pixmap->fill(clearColor);
    QPainter painter(m_pixmap.get());
    const QRect content = GetContentRect();
    const int w = content.width();
    const int h = content.height();
    const bool labels = !m_imageOnly && w >= LabelledWidth;
    const bool title = !m_imageOnly && w >= TitledWidth && !GetTitleText(w).isEmpty();
    const bool compact = !labels && !title;
    const int length = w - 12;
    // Without text the bar takes the full height; otherwise it keeps to the bottom 21 rows and the
    // text gets the space above.
    const int top = compact ? 0 : h - 21;
    DrawBar(painter, mapper, length, top, compact, h);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // The fields share the width less 20 pixels of margin: a content width of 200 with a title
    // gives three fields of 60, and 120 without a title gives two of 50.
    const double textWidth = labels && title ? (w - 20) / 3.0 : labels ? (w - 20) / 2.0 : 0.0;
    const double titleWidth = labels ? (title ? textWidth : 0.0) : w - 20.0;
    const QRectF lowRect(TextLeft, 4, textWidth, h - 21);
    const QRectF titleRect(TextLeft + textWidth, 4, titleWidth, h - 21);
    const QRectF highRect(titleRect.right(), 4, textWidth, h - 21);
    if (labels || m_imageOnly)
        DrawMarkers(painter, mapper.GetNumMappings(), length, top);
    if (labels)
        DrawValueLabels(painter, mapper, lowRect, highRect);
    if (title) {
        // The check above used the whole content width. The title is asked for again with the
        // width of its real field, for which it may differ or be empty.
        const QString text = GetTitleText(int(titleRect.width()));
        if (!text.isEmpty())
            TRenderUtils::RenderText(&painter, titleRect, Qt::AlignCenter, text, false, STANDARD_FONT_SIZE,
                                     regularTextColor, false, true);
    }
    // The painter has to release the pixmap before the button takes it as its icon.
    painter.end();
    if (!m_imageOnly) {
        SetIconPixmaps(*m_pixmap, *m_pixmap);
        update();
    }
}

// Paints one vertical line per column, from 7 to length + 4. For a content width of 120 the length
// is 108, the span 105 and the last column 112, so g runs from exactly 0 to 1. The lower corners
// are always rounded, the upper ones only in the compact form.
void TMapLegend::DrawBar(QPainter &painter, const TColorMapper &mapper, int length, int top, bool compact,
                         int height) const
{
    const std::vector<TColorMapping> mappings = mapper.GetMappings();
    // A bar too short to span anything draws every column at its start.
    const double span = length - 3;
    for (int x = BarLeft; x <= length + 4; ++x) {
        const double g = span > 0 ? (x - BarLeft) / span : 0.0;
        const int inset = RoundingInset(x, length);
        painter.setPen(ColumnColor(mapper, mappings, g));
        painter.drawLine(x, top + 5 + (compact ? inset : 0), x, height - 7 - inset);
    }
}

// Places the tips where the ranges begin and end. With length 108 and four ranges, low is 18 + 7 =
// 25, the first column in a range colour, and high is 90 + 4 = 94, the last one.
void TMapLegend::DrawMarkers(QPainter &painter, int mappings, int length, int top) const
{
    const QPolygon triangle({QPoint(-5, 0), QPoint(5, 0), QPoint(0, 5)});
    const int low = int(std::lround(double(length) / (mappings + 2))) + 7;
    const int high = int(std::lround(length * (1.0 - 1.0 / (mappings + 2)))) + 4;
    painter.drawPolygon(triangle.translated(low, top + 4));
    painter.drawPolygon(triangle.translated(high, top + 4));
}

// With units type 0 the item's own unit text is appended. Otherwise the value is converted for its
// type and context, and the unit string that comes back is dropped, so the label is a bare number.
QString TMapLegend::ValueText(double value, int precision) const
{
    const TEditItem &item = m_valueEditorProperties;
    if (item.UnitsType == 0)
        return TUnits::GetValueString(value, EUnitsType(0), precision, TUnits::NoThreshold, item.Factor) + item.UnitText;
    QString valueText;
    QString unitText;
    TUnits::GetValueAndUnitStringInContext(value, valueText, unitText, item.UnitsType, item.UnitsContext, precision,
                                           TUnits::NoThreshold, item.Factor);
    return valueText;
}

void TMapLegend::DrawValueLabels(QPainter &painter, const TColorMapper &mapper, const QRectF &low,
                                 const QRectF &high) const
{
    const TEditItem &item = m_valueEditorProperties;
    // One mapping that spans the whole scale yields a single precision, so both labels show the
    // same number of decimals. Its colour is only a filler.
    const int precision = TColorMapperHelpers::GetRequiredPrecision(
        {TColorMapping {mapper.GetLowestValue(), mapper.GetHighestValue(), QColor()}}, item.UnitsType,
        item.UnitsContext, item.Factor);
    const QString highText = ValueText(mapper.GetHighestValue(), precision);
    const QString lowText = ValueText(mapper.GetLowestValue(), precision);
    if (!highText.isEmpty())
        TRenderUtils::RenderText(&painter, high, Qt::AlignRight | Qt::AlignVCenter, highText, false,
                                 STANDARD_FONT_SIZE, regularTextColor, true, true);
    if (!lowText.isEmpty())
        TRenderUtils::RenderText(&painter, low, Qt::AlignLeft | Qt::AlignVCenter, lowText, false,
                                 STANDARD_FONT_SIZE, regularTextColor, true, true);
}

void TMapLegend::RecreatePixmap()
{
    std::unique_ptr<QPixmap> old = std::move(m_pixmap);
    m_pixmap = std::make_unique<QPixmap>(GetContentRect().size());
    DrawScale(m_colorMapper);
}

void TMapLegend::OnJobLoaded()
{
    SetChannel(m_channel);
}

// Does nothing in the base class; the connected slot is virtual, so a subclass that depends on the
// field can override it.
void TMapLegend::OnFieldLoaded()
{
}

// A repaint is enough, because paintEvent fetches the current scale itself.
void TMapLegend::Refresh()
{
    update();
}

// Works as a toggle: a tap while either window is open closes both and ends the editing.
void TMapLegend::OnScaleButton()
{
    if (!CanEdit()) {
        m_cannotEditDialog->SetMessage(GetCannotEditMessage());
        m_cannotEditDialog->ShowWindow(false);
        return;
    }
    if (m_previewer->isVisible() || m_editor->isVisible()) {
        m_previewer->HideWindow();
        m_editor->HideWindow();
        StopEditing();
    } else {
        // Cancel goes back to this copy, so it must be taken before the operator can change
        // anything.
        m_savedMapper = m_colorMapper;
        ApplyValueEditorProperties();
        UpdateEditorMappers();
        m_previewer->ShowWindow(false);
        PositionPreviewer();
        StartEditing();
    }
    DrawScale(m_colorMapper);
}

// Stores the editor's scale and reads it back, so the legend shows what the manager holds. The
// value description is set up again because new ranges may need another precision.
void TMapLegend::OnColorMappingChanged()
{
    if (TColorManager *colors = ColorManager())
        colors->SetColorMapper(ConfigID(), m_channel, ECoverageDisplayType(m_displayType), m_editor->GetColorMapper());
    LoadColorMapping();
    SetupValueEditor();
    ApplyValueEditorProperties();
    RecreatePixmap();
    PositionPreviewer();
}

// Nothing is saved here: the changes reached the colour manager as they were made.
void TMapLegend::OnColorMappingOKClicked()
{
    m_editor->HideWindow();
    StopEditing();
}

void TMapLegend::OnColorMappingCancelClicked()
{
    // OnColorMappingChanged stores whatever the editor holds, so the saved scale must go into the
    // editor first. This also undoes slider changes.
    m_editor->SetColorMapper(m_savedMapper);
    m_editor->HideWindow();
    OnColorMappingChanged();
    StopEditing();
}

void TMapLegend::OnColorEditorSliderChanged(float value)
{
    // A copy: the new attribute goes to the colour manager and not back into the editor.
    TColorMapper mapper = m_editor->GetColorMapper();
    mapper.SetColorAttribute(value);
    if (TColorManager *colors = ColorManager())
        colors->SetColorMapper(ConfigID(), m_channel, ECoverageDisplayType(m_displayType), mapper);
    LoadColorMapping();
}

void TMapLegend::OnStartedEditing(int viewID)
{
    // Without this test the legend would close the windows it has just opened itself.
    if (viewID == m_viewID)
        return;
    m_editor->HideWindow();
    m_previewer->HideWindow();
}

QString TMapLegend::GetTitleText(int) const
{
    return QString();
}

void TMapLegend::UpdateEditorMappers()
{
    LoadColorMapping();
    m_previewer->SetColorMapper(m_colorMapper);
    m_editor->SetColorMapper(m_colorMapper);
}

// Takes all ranges of the current scale into account, unlike the end labels, which look only at
// the lowest and highest value.
int TMapLegend::GetRequiredPrecision(EUnitsType type, EUnitsContext context, float factor) const
{
    return TColorMapperHelpers::GetRequiredPrecision(m_colorMapper.GetMappings(), type, context, factor);
}

// Without a colour manager the last scale stays in place.
void TMapLegend::LoadColorMapping()
{
    if (TColorManager *colors = ColorManager())
        m_colorMapper = colors->GetColorMapping(ConfigID(), m_channel, ECoverageDisplayType(m_displayType));
}

void TMapLegend::PositionPreviewer()
{
    QPoint position = mapToGlobal(QPoint(0, 0));
    const QSize size = m_previewer->sizeHint();
    TWindowManager *windows = MainScreen ? MainScreen->GetWindowManager() : nullptr;
    // For a view other than the main one, the window starts level with the legend, just right of
    // the obstruction at that height. For view 0 it goes below the legend, and on low screens also
    // clear of obstructions along the whole left side.
    if (m_viewID != 0) {
        if (windows)
            position.setX(windows->GetObstructionLimit(ObstructionLeft, position.y()) + MINI_WINDOW_SHADOW);
    } else {
        if (SCREEN_HEIGHT <= 600 && windows)
            position.setX(
                std::max(position.x(), windows->GetObstructionLimitBetween(ObstructionLeft, 0, SCREEN_HEIGHT)));
        position.ry() += height();
    }
    const int rightReserve = MainScreen ? MainScreen->GetReservedRightWidth() : 0;
    // Pulls the window back onto the screen: at a screen height of 600, a previewer 400 high that
    // would start at 250 moves up to 200.
    position.setY(std::min(position.y(), SCREEN_HEIGHT - size.height()));
    position.setX(std::min(position.x(), SCREEN_WIDTH - rightReserve - size.width()));
    m_previewer->move(position);
    m_previewer->RecenterEditorWindow();
}

void TMapLegend::StartEditing()
{
    if (TColorManager *colors = ColorManager())
        colors->SetEditingView(m_viewID);
}

void TMapLegend::StopEditing()
{
    if (TColorManager *colors = ColorManager())
        colors->StopEditing(m_viewID);
}

void TMapLegend::ApplyValueEditorProperties()
{
    m_editor->SetValueEditorProperties(m_valueEditorProperties);
    m_previewer->SetValueEditorProperties(m_valueEditorProperties);
}

void TMapLegend::paintEvent(QPaintEvent *event)
{
    const TColorMapper shown = m_colorMapper;
    LoadColorMapping();
    // DrawScale calls update(), which brings another paint event. Drawing only on a difference
    // ends that cycle, as the next pass finds both scales equal.
    if (m_colorMapper != shown)
        DrawScale(m_colorMapper);
    TPushButton::paintEvent(event);
}

// Reopens the windows that hideEvent closed, after SetChannel has refreshed the scale they show.
void TMapLegend::showEvent(QShowEvent *event)
{
    SetChannel(m_channel);
    if (m_editorWasVisible || m_previewerWasVisible) {
        UpdateEditorMappers();
        if (m_previewerWasVisible)
            m_previewer->ShowWindow(false);
        if (m_editorWasVisible)
            m_editor->ShowWindow(false);
    }
    PositionPreviewer();
    TPushButton::showEvent(event);
}

void TMapLegend::hideEvent(QHideEvent *event)
{
    // Both states must be read before the windows are hidden, or showEvent would have nothing to
    // restore. StopEditing is not called, so the colour manager is not told of an end to the
    // editing.
    m_editorWasVisible = m_editor->isVisible();
    m_previewerWasVisible = m_previewer->isVisible();
    m_previewer->HideWindow();
    m_editor->HideWindow();
    TPushButton::hideEvent(event);
}

void TMapLegend::ResizeContents()
{
    TPushButton::ResizeContents();
    // Drops the picture of the old size. If the button is hidden, DrawScale returns early and the
    // icon stays empty until showEvent.
    SetIconPixmaps(QPixmap(), QPixmap());
    RecreatePixmap();
}
