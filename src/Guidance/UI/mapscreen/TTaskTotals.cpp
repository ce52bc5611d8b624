/*
 * Builds a three-column tree of name, value and unit under device and element rows, and a pop-up
 * that holds it. SetTask collects a task's logged totals into device, element and record lists,
 * adds a device's own presentation where the console has no unit, and may put in the console's
 * worked area. SetTotals then sorts the lists, formats the values and swaps in a new model.
 * FitColumns measures the finished model, and the pop-up takes its width from that figure. The
 * pop-up fits itself twice, after a new task and again on showing, because the font can differ by
 * then.
 */
#include "TTaskTotals.h"

#include "ConsoleIsoManager.h"
#include "ScreenGlobals.h"
#include "TISO_Manager.h"
#include "TTaskDataHelper.h"
#include "TUnitAbbreviations.h"
#include "Task.h"
#include "Treatment_helper.h"
#include "UIColors.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QSet>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Added to each measured text, so a column with at least one record is never 0 wide; FitColumns
// relies on this to tell whether there were records.
constexpr int ColumnPadding = 10;
constexpr int PopupSide = 350;
constexpr int PopupMargin = 10;
// The data dictionary's total area, in square metres.
constexpr quint16 TotalAreaDdi = 0x0074;
const QColor WindowGround(43, 48, 56);

bool LocaleLess(const QString &first, const QString &second)
{
    return QString::localeAwareCompare(first, second) < 0;
}

// The console's unit type of hours: a duration is shown as the console shows one
// elsewhere, hours, minutes and seconds.
constexpr int HoursUnitType = 131;

QString Duration(double hours)
{
    const qint64 seconds = qint64(std::llround(std::max(0.0, hours) * 3600.0));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// How the device presents the value of that DDI of its element (the value presentation
// of the element's process data of the DDI); false when it presents none.
bool Presentation(const TC::Task_data::Elements::Client::Task &task, qint32 elementId, quint16 ddi,
                  TTaskTotals::SRecord &record)
{
    using namespace TC::Task_data::Elements::Client;
    const Task_data root = task.get_root();
    for (int d = 0; root.valid() && d < root.num_devices(); ++d) {
        const Device device = root.get_devices(d);
        for (int e = 0; e < device.num_elements(); ++e) {
            const Device_element element = device.get_element(e);
            if (element.id().get() != elementId)
                continue;
            // Process data belongs to the device as a whole, and an element points at its own
            // entries by object id. Without this set, another element's entry for the same DDI
            // could supply the wrong scale and unit.
            QSet<quint16> referenced;
            for (int r = 0; r < element.num_child_objects(); ++r)
                referenced.insert(element.get_child_objects(r).object_id().get());
            for (int p = 0; p < device.num_process_data(); ++p) {
                const Device_process_data data = device.get_process_data(p);
                // The last condition below both tests for a presentation and stores its object id
                // here, so an entry without one is passed over.
                quint16 presentation = 0;
                if (data.ddi().get() != ddi || !referenced.contains(data.object_id().get())
                    || !data.value_presentation_object_id().get(presentation))
                    continue;
                for (int v = 0; v < device.num_value_presentations(); ++v) {
                    const Device_value_presentation shown = device.get_value_presentations(v);
                    if (shown.object_id().get() != presentation)
                        continue;
                    record.presented = true;
                    record.offset = shown.offset().get();
                    // A missing scale counts as 1, which leaves the value unscaled.
                    record.scale = shown.scale().valid() ? shown.scale().get() : 1.0;
                    record.decimals = shown.number_of_decimals().get();
                    record.unit = shown.unit_designator().get();
                    return true;
                }
            }
            // The element has been found, so searching further elements or devices would not help.
            // The record keeps its defaults, with presented false.
            return false;
        }
    }
    return false;
}

} // namespace

TTaskTotals::TTaskTotals(QWidget *parent)
    : QTreeView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setRootIsDecorated(false);
    // The viewport paints no ground of its own, so the parent's shows through; the pop-up sets a
    // dark one to suit the light text.
    viewport()->setAutoFillBackground(false);
    header()->hide();
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A column is as wide as its widest text, however narrow: the style's least width of
    // a column would take the room of the names.
    header()->setMinimumSectionSize(1);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(STANDARD_FONT_SIZE);
    font.setWeight(75);
    setFont(font);
}

// Works from the task to plain lists first and touches the view only in SetTotals, so the early
// return leaves the former model in place.
void TTaskTotals::SetTask(const TC::Task_data::Elements::Client::Task &task, double consoleWorkedArea)
{
    if (task.num_times() == 0)
        return;
    QList<SDevice> devices;
    const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(task, {});
    for (auto device = totals.cbegin(); device != totals.cend(); ++device) {
        SDevice shown {device.key().Name, {}};
        const auto &elements = device.value();
        // The container can hold several totals under one key. Going through the unique keys gives
        // one element row per key, and values(key) then gathers its totals.
        for (const TTaskDataHelper::SDeviceElementKey &key : elements.uniqueKeys()) {
            // The id kept for sorting is the absolute value, widened to 64 bits first so that the
            // lowest 32-bit number does not overflow. Presentation below still gets the signed
            // key, since it compares with the ids in the task data.
            SElement element {quint64(qAbs(qint64(key.Id))), key.Name, {}};
            for (const TTaskDataHelper::SDeviceTotal &total : elements.values(key)) {
                SRecord record {total.Ddi, total.Title, total.Value};
                // Unit type 0 is the case in which the device's presentation is looked up. The
                // return value can be ignored because the record carries the outcome in its
                // presented flag.
                if (TC::Task_data::Elements::Enhanced::DDI_unit(total.Ddi).unit_type() == 0)
                    Presentation(task, key.Id, total.Ddi, record);
                element.records.append(record);
            }
            shown.elements.append(element);
        }
        devices.append(shown);
    }
    // A negative figure, such as the default of -1, means that the console has no area to offer; 0
    // is a valid figure.
    if (consoleWorkedArea >= 0.0)
        ShowConsoleAreaWhereNoneReported(devices, consoleWorkedArea);
    SetTotals(devices);
}

// One positive area total on any device is enough to leave the lists as they are, so the console's
// figure never stands beside a reported one.
void TTaskTotals::ShowConsoleAreaWhereNoneReported(QList<SDevice> &devices, double consoleWorkedArea)
{
    for (const SDevice &device : qAsConst(devices)) {
        for (const SElement &element : device.elements) {
            for (const SRecord &record : element.records) {
                if (record.ddi == TotalAreaDdi && record.value > 0)
                    return;
            }
        }
    }
    // The record holds whole square metres in 32 bits. The area is rounded and then held to that
    // range before the cast, as converting a larger double would be undefined: 12345.6 becomes
    // 12346.
    const SRecord worked {TotalAreaDdi, tr("Area Worked"),
                          qint32(qBound(0.0, std::round(consoleWorkedArea), double(INT32_MAX)))};
    for (SDevice &device : devices) {
        if (device.elements.isEmpty())
            continue;
        // The lists are not sorted yet at this point, so the element with the lowest id has to be
        // searched for. It is the one that SetTotals will place first.
        auto first = std::min_element(device.elements.begin(), device.elements.end(),
                                      [](const SElement &one, const SElement &other) { return one.id < other.id; });
        // A total of 0 gives way to the console's figure rather than stand beside it.
        auto &records = first->records;
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const SRecord &record) { return record.ddi == TotalAreaDdi; }),
                      records.end());
        records.append(worked);
    }
}

// Takes the lists by value because it sorts them in place. Each call builds a whole new model
// rather than changing the rows of the old one.
void TTaskTotals::SetTotals(QList<SDevice> devices)
{
    const QBrush labelBrush(regularLabelTextColor, Qt::SolidPattern);
    const QBrush valueBrush(regularTextColor, Qt::SolidPattern);
    // Measured in the font the rows are drawn in, as the style gives it once polished.
    ensurePolished();
    const QFontMetrics metrics(font());
    int widestValue = 0;
    int widestUnit = 0;
    int widestName = 0;

    auto *model = new QStandardItemModel(0, 3, this);
    // The stable sorts here and below keep entries that compare equal in the order in which they
    // came.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const SDevice &first, const SDevice &second) { return LocaleLess(first.text, second.text); });
    for (SDevice &device : devices) {
        auto *deviceItem = new QStandardItem(device.text);
        deviceItem->setForeground(labelBrush);
        std::stable_sort(device.elements.begin(), device.elements.end(),
                         [](const SElement &first, const SElement &second) { return first.id < second.id; });
        for (SElement &element : device.elements) {
            auto *elementItem = new QStandardItem(element.text);
            elementItem->setForeground(labelBrush);
            std::stable_sort(element.records.begin(), element.records.end(),
                             [](const SRecord &first, const SRecord &second) {
                                 return LocaleLess(first.name, second.name);
                             });
            for (const SRecord &record : element.records) {
                const TC::Task_data::Elements::Enhanced::DDI_unit unit(record.ddi);
                const int unitType = unit.unit_type();
                // Six significant digits, without trailing zeros; a converted value of 1234567
                // would read 1.23457e+06.
                QString valueText = QString::number(unit.convert_val_from_iso(record.value), 'g', 6);
                // The range check comes before the table is indexed; a unit type outside it leaves
                // the unit empty.
                QString unitText = unitType >= 0 && unitType < TUnitAbbreviations::UnitCount
                                       ? TUnitAbbreviations::UnitAbbreviations[unitType]
                                       : QString();
                if (unitType == HoursUnitType) {
                    // Only the value text is replaced here; the unit text from the table stays.
                    valueText = Duration(unit.convert_val_from_iso(record.value));
                } else if (unitType == 0 && record.presented) {
                    // The value becomes a double before the offset is added, so the sum cannot
                    // overflow 32 bits. With value 1234, offset 0, scale 0.01 and 2 decimals the
                    // text is 12.34. The decimals come from the device and are held to 0 to 7.
                    valueText = QString::number((double(record.value) + record.offset) * record.scale, 'f',
                                                qBound(0, record.decimals, 7));
                    unitText = record.unit;
                }
                widestValue = qMax(widestValue, metrics.horizontalAdvance(valueText) + ColumnPadding);
                widestUnit = qMax(widestUnit, metrics.horizontalAdvance(unitText) + ColumnPadding);
                // A name stands two levels in, below its device and its element.
                widestName = qMax(widestName, metrics.horizontalAdvance(record.name) + 2 * indentation() + ColumnPadding);
                auto *name = new QStandardItem(record.name);
                name->setForeground(labelBrush);
                auto *value = new QStandardItem(valueText);
                value->setForeground(valueBrush);
                value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                auto *unitItem = new QStandardItem(unitText);
                unitItem->setForeground(valueBrush);
                // The parent item takes ownership of the three items, as the model does of the
                // device items below, so nothing here needs deleting.
                elementItem->appendRow({name, value, unitItem});
            }
            deviceItem->appendRow(elementItem);
        }
        model->appendRow(deviceItem);
    }

    // The local variable hides the inherited model(), hence the qualified call. Qt does not delete
    // a replaced model, so the old one is fetched before setModel and released afterwards, but
    // only if this view is its parent. Without that, every new task would leave a model behind
    // until the view goes.
    QAbstractItemModel *old = QTreeView::model();
    setModel(model);
    if (old && old->parent() == this)
        old->deleteLater();
    expandAll();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Device and element rows fill only the first column. Spanning lets their text run across
        // the value and unit columns instead of being cut at the name column. It is set per row,
        // so it must be repeated for each new model.
        setFirstColumnSpanned(row, QModelIndex(), true);
        const QModelIndex device = model->index(row, 0);
        for (int element = 0; element < model->rowCount(device); ++element)
            setFirstColumnSpanned(element, device, true);
    }
    // Single sections can be addressed only now, since the header has none until a model is set.
    // The names take what the two fixed columns leave over.
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->setSectionResizeMode(2, QHeaderView::Fixed);
    header()->resizeSection(1, widestValue);
    header()->resizeSection(2, widestUnit);
    m_WidthNeeded = widestName + widestValue + widestUnit;
    FitColumns();
}

// Reads the texts back from the model instead of the records, so it can run again at any time, for
// instance after the font has changed. Without a model it leaves the width and columns alone.
void TTaskTotals::FitColumns()
{
    // Measured in the font the rows are drawn in, as it stands now that the view shows.
    const QAbstractItemModel *totals = model();
    if (!totals)
        return;
    const QFontMetrics metrics(font());
    int widestName = 0;
    int widestValue = 0;
    int widestUnit = 0;
    for (int device = 0; device < totals->rowCount(); ++device) {
        const QModelIndex deviceIndex = totals->index(device, 0);
        for (int element = 0; element < totals->rowCount(deviceIndex); ++element) {
            const QModelIndex elementIndex = totals->index(element, 0, deviceIndex);
            for (int record = 0; record < totals->rowCount(elementIndex); ++record) {
                const auto advance = [&](int column) {
                    return metrics.horizontalAdvance(totals->index(record, column, elementIndex).data().toString())
                           + ColumnPadding;
                };
                // A name stands two levels in, below its device and its element.
                widestName = qMax(widestName, advance(0) + 2 * indentation());

                widestValue = qMax(widestValue, advance(1));
                widestUnit = qMax(widestUnit, advance(2));
            }
        }
    }
    // Without any record the three widths are still 0; resizing then would shrink the columns to
    // nothing.
    if (widestValue > 0) {
        header()->resizeSection(1, widestValue);
        header()->resizeSection(2, widestUnit);
    }
    // Room for the scroll bar too, shown or not, so that the rows never move under it.
    m_WidthNeeded = widestName + widestValue + widestUnit + 2 * frameWidth()
                    + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

// Each line holds seven fields parted by tabs: name, value with unit, row rectangle, a fixed 1,
// the two drawing areas with their alignment flags, and the pixel size of the font. A reader
// depends on this order.
QStringList TTaskTotals::ShownRows() const
{
    QStringList shown;
    const QAbstractItemModel *totals = model();
    if (!totals)
        return shown;
    const QRect view = viewport()->rect();
    // QFontInfo tells the size of the font in real use, which can differ from the one asked for.
    const int pixels = QFontInfo(font()).pixelSize();
    const auto room = [this](const QRect &area, int flags) {
        // visualRect answers in viewport coordinates; mapping the corner gives a place within the
        // view itself.
        const QPoint corner = viewport()->mapTo(this, area.topLeft());
        return QStringLiteral("%1,%2,%3,%4,%5").arg(corner.x()).arg(corner.y()).arg(area.width()).arg(area.height()).arg(flags);
    };
    for (int device = 0; device < totals->rowCount(); ++device) {
        const QModelIndex deviceIndex = totals->index(device, 0);
        for (int element = 0; element < totals->rowCount(deviceIndex); ++element) {
            const QModelIndex elementIndex = totals->index(element, 0, deviceIndex);
            for (int record = 0; record < totals->rowCount(elementIndex); ++record) {
                const QModelIndex name = totals->index(record, 0, elementIndex);
                const QModelIndex value = totals->index(record, 1, elementIndex);
                const QModelIndex unit = totals->index(record, 2, elementIndex);
                const QRect nameArea = visualRect(name);
                const QRect valueArea = visualRect(value) | visualRect(unit);
                const QRect row = nameArea | valueArea;
                // Rows scrolled wholly out of the viewport are left out, while a row that is
                // partly visible is listed with its full rectangle.
                if (!view.intersects(row))
                    continue;
                const QPoint corner = viewport()->mapTo(this, row.topLeft());
                // One arg call fills both places, so a percent sign in a text is not taken for a
                // marker. Trimming drops the space that an empty unit would leave.
                const QString words = QStringLiteral("%1 %2").arg(value.data().toString(), unit.data().toString()).trimmed();
                const QString place = QStringLiteral("%1,%2,%3,%4").arg(corner.x()).arg(corner.y()).arg(row.width()).arg(row.height());
                shown << QStringList {name.data().toString(), words, place, QStringLiteral("1"),
                                      room(nameArea, int(Qt::AlignLeft | Qt::AlignVCenter)),
                                      room(valueArea, int(Qt::AlignRight | Qt::AlignVCenter)), QString::number(pixels)}
                             .join(QLatin1Char('\t'));
            }
        }
    }
    return shown;
}

TTaskTotalsPopup::TTaskTotalsPopup(QWidget *parent)
    : TPopupWindow(parent)
{
}

// Creates the totals view, so it has to run before SetTask or FitTotals uses m_Totals. The palette
// is set on the pop-up, whose ground shows behind the rows.
void TTaskTotalsPopup::Setup()
{
    TPopupWindow::Setup();
    // The totals' light lettering is drawn on the dark ground of the console's windows.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, WindowGround);
    ground.setColor(QPalette::WindowText, regularTextColor);
    setPalette(ground);
    SetTitle(tr("Task Totals"));
    // A button that the base set-up already made is used again; SetIcon and the connection below
    // need button 0 to be there.
    if (!GetButton(0))
        AddButton(QString());
    // Named, so that it says what it does while its picture is missing.
    if (QPushButton *ok = GetButton(0))
        ok->setToolTip(tr("OK"));
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    if (QPushButton *ok = GetButton(0))
        connect(ok, &QPushButton::clicked, this, &TTaskTotalsPopup::HideWindow);
    m_Totals = new TTaskTotals(this);
    GetContentLayout()->addWidget(m_Totals);
    setFixedSize(PopupSide, PopupSide);
}

void TTaskTotalsPopup::SetTask(const TC::Task_data::Elements::Client::Task &task)
{
    // Must come first, because the view that is filled below is created by Setup.
    SetupIfRequired();
    const TISO_Manager *manager = ConsoleIsoManager();
    // Without a manager, -1 is passed, and the view then puts in no area of the console's own.
    m_Totals->SetTask(task, manager ? manager->GetConsoleWorkedArea(task) : -1.0);
    FitTotals();
}

void TTaskTotalsPopup::FitTotals()
{
    // Wide enough for every name, value and unit whole, within the panel, about the same
    // middle.
    m_Totals->FitColumns();
    int frame = 0;
    // The view's width excludes the margins around it, so those of the outer and the content
    // layout are added; either layout may be absent.
    for (const QLayout *around : {layout(), static_cast<QLayout *>(GetContentLayout())}) {
        if (around)
            frame += around->contentsMargins().left() + around->contentsMargins().right();
    }
    // The width runs from 350 up to the screen less 10 pixels on each side. The inner qMax keeps
    // the upper bound from falling below the lower one, which qBound requires. A need of 400 with
    // 20 of margins gives 420 where the screen allows it.
    const int wide = qBound(PopupSide, m_Totals->WidthNeeded() + frame, qMax(PopupSide, SCREEN_WIDTH - 2 * PopupMargin));
    if (wide == width())
        return;
    // Read before the resize, because the new size moves the centre. The height stays the same, so
    // only x has to be worked out again.
    const QPoint middle = geometry().center();
    setFixedSize(wide, PopupSide);
    if (isVisible())
        move(middle.x() - wide / 2, y());
}

void TTaskTotalsPopup::showEvent(QShowEvent *event)
{
    TPopupWindow::showEvent(event);
    // The view's font is the one it is drawn in only once it shows.
    FitTotals();
}
