/*
 * Runs the editor that opens for one item: a choice list that the widget draws and hit-tests
 * itself, or a keypad built from child widgets. A picked option goes from ChooseAt through Select
 * to Accept, a typed value from PressKey through TypedValue to Accept, and Accept rounds, limits
 * and stores the value before it emits NewValue. Values are held in the stored unit; the item's
 * Factor turns them into the shown one. Painting, touches and ShownRows all take their geometry
 * from OptionRect, which depends on the widget's height and the pan offset, so the geometry must
 * be set before the list is shown.
 */
#include "TEditWidget.h"

#include "PopupListMetrics.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TRenderUtils.h"
#include "TSharedPixmapManager.h"
#include "TUnits.h"
#include "UIColors.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// Whether the console shows its figures in metric units; metric until the operator chose.
constexpr EParamID MetricUnitsParam = EParamID(12742);
// The non-metric units of length, area and speed a row may name among its increments.
constexpr int NonMetricUnits[] = {5, 6, 7, 9, 11, 14, 16, 17, 19};

constexpr int MinimumChoiceWidth = 200;
constexpr int OptionIconSize = 24;
// The decimals a keypad shows a value with when its item names none.
constexpr int KeypadDefaultPrecision = 2;
// How far a finger may move on a list's options for a touch, not a pan.
constexpr int ListTouchSlop = 12;

} // namespace

// The edits go into m_Item, a copy of the caller's item. The explicit hide keeps Qt from showing
// the editor along with its parent.
TEditWidget::TEditWidget(QWidget *parent, const TEditItem &item) : QWidget(parent), m_Item(item)
{
    hide();
}

// Climbs from the widget to its ancestor directly below the window: for window > page > panel >
// button the host is the page. The widget must not be null.
QWidget *TEditWidget::HostFor(QWidget *widget)
{
    QWidget *top = widget->window();
    QWidget *host = widget;
    while (host->parentWidget() && host->parentWidget() != top)
        host = host->parentWidget();
    // A widget that the window holds itself opens its editor over the window.
    return host != widget && host->parentWidget() == top ? host : top;
}

// topLeft is a global point, while top and bottom are in the parent's coordinates. With top 0,
// bottom 600 and a height of 400, a y of 350 becomes 200; x is not limited.
void TEditWidget::ShowEditor(const QPoint &topLeft, const QSize &size, int top, int bottom)
{
    QPoint place = parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft;
    // An editor taller than the band starts at top and runs past bottom; without the max,
    // std::clamp would get a lower bound above its upper one, which is undefined.
    const int lowest = std::max(top, bottom - size.height());
    place.setY(std::clamp(place.y(), top, lowest));
    setGeometry(QRect(place, size));
    show();
    raise();
}

// Unlike ShowEditor, this takes the anchor in the parent's coordinates already and does not show
// the widget. When centred, the anchor is the editor's middle, still subject to the vertical
// limits.
void TEditWidget::PlaceEditor(const QPoint &anchor, const QSize &size, int top, int bottom, bool centred)
{
    QPoint place = centred ? anchor - QPoint(size.width() / 2, size.height() / 2) : anchor;
    const int lowest = std::max(top, bottom - size.height());
    place.setY(std::clamp(place.y(), top, lowest));
    setGeometry(QRect(place, size));
}

TEditItem TEditWidget::InShownUnit(const TEditItem &item)
{
    TEditItem shown = item;
    // A unit text of the item's own wins over its units type, so such an item keeps its text and
    // factor.
    if (item.UnitsType == EUnitsType(0) || !item.UnitText.isEmpty())
        return shown;
    EUnitsType type = item.UnitsType;
    const QVariant metric = ConfigManager ? ConfigManager->GetParam(MetricUnitsParam) : QVariant();
    // An unset parameter, or no ConfigManager, counts as metric. Otherwise the last increment with
    // a listed non-metric type decides, as the loop does not stop at the first.
    if (metric.isValid() && !metric.toBool()) {
        for (const TUnitIncrement &increment : item.UnitIncrements) {
            if (std::find(std::begin(NonMetricUnits), std::end(NonMetricUnits), int(increment.Type))
                != std::end(NonMetricUnits))
                type = increment.Type;
        }
    }
    // The conversion is found by writing 1.0 in the target unit and reading the number back: if it
    // reads 2.5 and the item's factor is 2, the shown factor becomes 5. Text that is no positive
    // number leaves the factor alone.
    QString one;
    TUnits::GetValueAndUnitString(1.0, one, shown.UnitText, type, 6, TUnits::NoThreshold, 1.0f);
    bool number = false;
    const double conversion = one.toDouble(&number);
    if (number && conversion > 0.0)
        shown.Factor = float(conversion * double(item.Factor));
    return shown;
}

void TEditWidget::Accept(double value)
{
    // NaN and infinity are dropped without a signal, since neither can be rounded or limited to a
    // range.
    if (!std::isfinite(value))
        return;
    if (m_Decimals >= 0 && !IsDateItem() && !IsTimeItem()) {
        // The decimals are those of the value as shown, in the item's shown unit.
        const double factor = m_Item.Factor > 0.0f ? double(m_Item.Factor) : 1.0;
        // With a factor of 2 and one decimal, a stored 1.23 shows as 2.46, rounds to 2.5 and is
        // stored as 1.25. Limiting comes afterwards, so rounding cannot carry the value past a
        // limit: with a maximum of 1.24 the result is 1.24.
        const double scale = std::pow(10.0, m_Decimals);
        value = std::round(value * factor * scale) / scale / factor;
    }
    // A choice list without a range of its own takes the index of any of its options.
    if (IsChoiceList() && m_Item.Maximum <= m_Item.Minimum)
        value = std::clamp(value, 0.0, std::max(0.0, double(m_Item.Options.size() - 1)));
    else
        value = std::clamp(value, m_Item.Minimum, std::max(m_Item.Minimum, m_Item.Maximum));
    m_Item.Value = value;
    emit NewValue(value);
}

// The last two parameters are not used. An editor that is no choice list gets exactly the given
// size, without being kept on the screen.
void TEditWidget::Place(const QPoint &topLeft, const QSize &size, const QSize &, bool)
{
    QPoint place = parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft;
    if (!IsChoiceList()) {
        setGeometry(QRect(place, size));
        return;
    }
    // A choice list opens at the point as tall as its options, kept on the screen: one
    // opened at a control by the screen's right edge opens to its left.
    const int height = std::min(ChoiceListHeight(), SCREEN_HEIGHT);
    const int width = std::min(std::max(size.width(), MinimumChoiceWidth), SCREEN_WIDTH);
    // The screen's far corner is mapped into the parent's coordinates because place is already in
    // them; subtracting the screen size from it gives the near corner.
    const QPoint screenEnd = parentWidget() ? parentWidget()->mapFromGlobal(QPoint(SCREEN_WIDTH, SCREEN_HEIGHT))
                                            : QPoint(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The near edge is applied last and so wins. On a screen 600 high with the parent at its
    // origin, a list 300 high asked for at 450 opens at 300.
    place.setY(std::max(screenEnd.y() - SCREEN_HEIGHT, std::min(place.y(), screenEnd.y() - height)));
    place.setX(std::max(screenEnd.x() - SCREEN_WIDTH, std::min(place.x(), screenEnd.x() - width)));
    setGeometry(QRect(place, QSize(width, height)));
}

// The full height, with the closing rows included. Place may cap it to the screen, and the options
// then pan.
int TEditWidget::ChoiceListHeight() const
{
    return PopupListTitleHeight + int(m_Item.Options.size() + ClosingParts()) * PopupListOptionHeight
        + PopupListMargin;
}

// Indexes run on past the options: in a multiple selection the first one after them is OK, and the
// last closing row is Cancel. The pan offset moves option rows but not closing ones.
QRect TEditWidget::OptionRect(int index) const
{
    const int options = int(m_Item.Options.size());
    // The options pan under the title; Cancel (and OK) stay below them.
    const int top = index < options ? PopupListTitleHeight + index * PopupListOptionHeight - m_ListOffset
                                    : OptionsBottom() + (index - options) * PopupListOptionHeight;
    return QRect(PopupListMargin, top, width() - 2 * PopupListMargin, PopupListOptionHeight - 2);
}

// A list that fits ends its options right after the last one; a shorter widget ends them where the
// closing rows need their space.
int TEditWidget::OptionsBottom() const
{
    return std::min(PopupListTitleHeight + int(m_Item.Options.size()) * PopupListOptionHeight,
                    height() - PopupListMargin - ClosingParts() * PopupListOptionHeight);
}

// A row cut by either edge of the view does not count. It is still painted, clipped, but cannot be
// chosen and is left out of ShownRows.
bool TEditWidget::OptionInView(int index) const
{
    const QRect line = OptionRect(index);
    return line.top() >= PopupListTitleHeight && line.bottom() < OptionsBottom();
}

// Zero means that all options fit, which the mouse handlers take as the sign not to pan. Were
// title and rows 40 high and the margin 10, ten options and Cancel in a height of 300 would have a
// view of 210 and a limit of 190.
int TEditWidget::ListOffsetLimit() const
{
    const int view = std::max(0, OptionsBottom() - PopupListTitleHeight);
    return std::max(0, int(m_Item.Options.size()) * PopupListOptionHeight - view);
}

QRect TEditWidget::CancelRect() const
{
    return OptionRect(int(m_Item.Options.size()) + ClosingParts() - 1);
}

// Without multiple selection this is a null rectangle, which contains no point, so a press can
// never count as OK.
QRect TEditWidget::AcceptRect() const
{
    return IsMultipleSelection() ? OptionRect(int(m_Item.Options.size())) : QRect();
}

// Draws nothing for a keypad, whose child widgets paint themselves.
void TEditWidget::paintEvent(QPaintEvent *)
{
    if (!IsChoiceList())
        return;
    QPainter painter(this);
    TRenderUtils::RenderPopupListFace(&painter, rect(), m_Title, PopupListTitleHeight);
    const int options = int(m_Item.Options.size());
    const bool multiple = IsMultipleSelection();
    for (int index = 0; index < options + ClosingParts(); ++index) {
        const QRect line = OptionRect(index);
        const bool option = index < options;
        // Options panned out of the view between the title and Cancel are not drawn.
        painter.setClipRect(option ? QRect(0, PopupListTitleHeight, width(), OptionsBottom() - PopupListTitleHeight)
                                   : rect());
        const bool available = !option || m_Item.OptionsAvailable.value(index);
        // A multiple selection reads its flags; a single choice compares with Value, so a value
        // outside the options marks none.
        const bool chosen = option && (multiple ? m_Item.OptionsSelected.value(index) : index == int(m_Item.Value));
        painter.setPen(popupListFrameColor);
        painter.setBrush(chosen ? popupListChosenColor : popupListPartColor);
        painter.drawRoundedRect(QRectF(line).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QRect textArea = line.adjusted(8, 0, -8, 0);
        if (option && !m_Item.OptionKeys.value(index).isEmpty()) {
            const QPixmap icon = TSharedPixmapManager::GetIcon(m_Item.OptionKeys.value(index), OptionIconSize, true);
            if (!icon.isNull()) {
                painter.drawPixmap(textArea.left(), line.center().y() - icon.height() / 2, icon);
                textArea.setLeft(textArea.left() + OptionIconSize + 6);
            }
        }
        painter.setPen(available ? regularTextColor : QColor(150, 150, 150));
        QString text = !option ? (index == options && multiple ? tr("OK") : tr("Cancel")) : m_Item.Options.value(index);
        if (multiple && option)
            text = (chosen ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ")) + text;
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, textArea.width()));
    }
}

void TEditWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepted for the keypad too, or Qt would pass the press on to the parent behind the editor.
    event->accept();
    if (!IsChoiceList())
        return;
    if (CancelRect().contains(event->pos()))
        return Cancel();
    // OK reports with SelectionAccepted and no NewValue; the chosen options are the flags in
    // m_Item.
    if (AcceptRect().contains(event->pos())) {
        hide();
        emit SelectionAccepted();
        return;
    }
    // Options taller than the list pan under the finger: the option is chosen as the
    // finger lifts without having panned them.
    if (ListOffsetLimit() > 0) {
        // A y of zero or more marks a press that is still held. The offset at the press is kept as
        // the base for the pan.
        m_PressedAt = event->pos();
        m_PressOffset = m_ListOffset;
        m_Panned = false;
        return;
    }
    ChooseAt(event->pos());
}

void TEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_PressedAt.y() < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const int moved = event->pos().y() - m_PressedAt.y();
    // Once set, the pan mark lasts until the next press, so moving back to the start does not
    // become a touch. A move of 12 is still a touch, 13 pans.
    m_Panned = m_Panned || std::abs(moved) > ListTouchSlop;
    if (!m_Panned)
        return;
    // Measured from the press, not from the last move: a finger 30 up from offset 0 gives offset
    // 30, kept within the limit.
    m_ListOffset = std::clamp(m_PressOffset - moved, 0, ListOffsetLimit());
    update();
}

void TEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint pressed = m_PressedAt;
    // Cleared before choosing, since the choice may hide the editor and run the receivers of its
    // signals.
    m_PressedAt = QPoint(-1, -1);
    if (pressed.y() >= 0 && !m_Panned && ListOffsetLimit() > 0)
        ChooseAt(pressed);
}

void TEditWidget::ChooseAt(const QPoint &point)
{
    for (int index = 0; index < int(m_Item.Options.size()); ++index) {
        // A touch on a withdrawn or cut option, or between rows, does nothing and leaves the list
        // open.
        if (!OptionRect(index).contains(point) || !OptionInView(index) || !m_Item.OptionsAvailable.value(index))
            continue;
        if (IsMultipleSelection())
            return ToggleOption(index);
        // Receivers get selectionChanged while the list is still up and NewValue after it has been
        // hidden. Accept also holds the index to the item's own range, if it has one.
        Select(index);
        hide();
        Accept(index);
        return;
    }
}

// Follows the rows paintEvent draws, but leaves out cut options and gives the texts in full, not
// elided. Closing rows have an empty second field and end in 1.
QStringList TEditWidget::ShownRows() const
{
    QStringList shown;
    if (!IsChoiceList())
        return shown;
    const int options = int(m_Item.Options.size());
    for (int index = 0; index < options + ClosingParts(); ++index) {
        const bool option = index < options;
        if (option && !OptionInView(index))
            continue;
        const bool chosen = option
            && (IsMultipleSelection() ? m_Item.OptionsSelected.value(index) : index == int(m_Item.Value));
        const QString text = option ? m_Item.Options.value(index)
                                    : index == options && IsMultipleSelection() ? tr("OK") : tr("Cancel");
        const QRect line = OptionRect(index);
        shown << QStringLiteral("%1\t%2\t%3,%4,%5,%6\t%7")
                     .arg(text, chosen ? QStringLiteral("chosen") : QString())
                     .arg(line.x())
                     .arg(line.y())
                     .arg(line.width())
                     .arg(line.height())
                     .arg(!option || m_Item.OptionsAvailable.value(index) ? 1 : 0);
    }
    return shown;
}

// Repaints without a signal; the list stays open until OK or Cancel.
void TEditWidget::ToggleOption(int index)
{
    if (index < 0 || index >= int(m_Item.Options.size()) || !m_Item.OptionsAvailable.value(index))
        return;
    m_Item.OptionsSelected.setAt(index, !m_Item.OptionsSelected.value(index));
    update();
}

// Does not check the index; the caller must pass one of an existing option.
void TEditWidget::Select(int index)
{
    m_Item.Value = index;
    emit selectionChanged(index);
}

void TEditWidget::Cancel()
{
    hide();
    emit NumberPadCancelled();
}

QString TEditWidget::ShownNumber(double stored) const
{
    if (IsDateItem())
        return QDate::fromJulianDay(qint64(stored)).toString(QStringLiteral("dd/MM/yyyy"));
    if (IsTimeItem()) {
        // Rounding to whole minutes before splitting keeps the minutes below 60: 8.5 gives 510 and
        // "08:30", and 7.9999 gives 480 and "08:00".
        const int minutes = int(std::lround(stored * 60.0));
        return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    // m_Decimals counts from 0 up, but the item's Precision only above 0, so a precision of 0
    // shows the default two decimals.
    const int decimals = m_Decimals >= 0 ? m_Decimals : m_Item.Precision > 0 ? m_Item.Precision : KeypadDefaultPrecision;
    return QString::number(stored * double(m_Item.Factor), 'f', decimals);
}

void TEditWidget::UseKeypad()
{
    // m_Typed doubles as the mark that the keypad exists, so a second call adds no second set of
    // keys.
    if (m_Typed || IsChoiceList())
        return;
    // A child widget has no background of its own in Qt, and paintEvent draws none for a keypad.
    setAutoFillBackground(true);
    auto *layout = new QGridLayout(this);
    m_Typed = new QLabel(this);
    m_Typed->setObjectName(QStringLiteral("NumberPadText"));
    m_Typed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Typed->setFrameShape(QFrame::Box);
    m_Unit = new QLabel(this);
    m_Unit->setObjectName(QStringLiteral("NumberPadUnit"));
    m_Limits = new QLabel(this);
    m_Limits->setObjectName(QStringLiteral("NumberPadLimits"));
    m_Limits->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Typed, 0, 0, 1, 3);
    layout->addWidget(m_Unit, 0, 3);
    layout->addWidget(m_Limits, 1, 0, 1, 4);
    const char *const keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "-"};
    for (int index = 0; index < 12; ++index) {
        const QString key = QString::fromLatin1(keys[index]);
        auto *button = new QPushButton(key, this);
        // Three keys to a row below the text and limits: index 9, the "0", lands in row 5, column
        // 0.
        layout->addWidget(button, 2 + index / 3, index % 3);
        connect(button, &QPushButton::clicked, this, [this, key] { PressKey(key); });
    }
    const struct
    {
        const char *key;
        int row;
        int rows;
    } commands[] = {{QT_TR_NOOP("Clear"), 2, 1}, {QT_TR_NOOP("OK"), 3, 2}, {QT_TR_NOOP("Cancel"), 5, 1}};
    for (const auto &command : commands) {
        // The button shows the translated text but sends the untranslated key, because PressKey
        // compares with the English words.
        const QString key = QString::fromLatin1(command.key);
        auto *button = new QPushButton(tr(command.key), this);
        layout->addWidget(button, command.row, 3, command.rows, 1);
        connect(button, &QPushButton::clicked, this, [this, key] { PressKey(key); });
    }
    ShowItemOnKeypad();
}

QString TEditWidget::GetTypedText() const
{
    return m_Typed ? m_Typed->text() : QString();
}

void TEditWidget::PressKey(const QString &key)
{
    if (!m_Typed)
        return;
    if (key == QLatin1String("OK")) {
        double typed = 0.0;
        // Text that cannot be read leaves the keypad open for correction.
        if (!TypedValue(typed))
            return;
        hide();
        Accept(typed);
        return;
    }
    if (key == QLatin1String("Cancel"))
        return Cancel();
    // The first key after the value was shown replaces it: with 12.5 shown, "3" gives "3", and "4"
    // then gives "34".
    const QString shown = m_FreshEntry ? QString() : m_Typed->text();
    m_FreshEntry = false;
    if (key == QLatin1String("Clear")) {
        m_Typed->clear();
    } else if (IsDateItem() || IsTimeItem()) {
        // Digits only, "DDMMYYYY" or "HHMM", shown as "DD/MM/YYYY" or "HH:MM".
        QString digits = shown;
        // The separators are stripped and set again from right to left, so that one insertion does
        // not shift the next: "12/03" and "2" give "12032", then "1203/2", then "12/03/2". Digits
        // beyond the full count are ignored.
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const int fields = IsDateItem() ? 8 : 4;
        if (key.at(0).isDigit() && digits.size() < fields)
            digits += key;
        const QChar separator = IsDateItem() ? QLatin1Char('/') : QLatin1Char(':');
        for (int at = IsDateItem() ? 4 : 2; at >= 2; at -= 2) {
            if (digits.size() > at)
                digits.insert(at, separator);
        }
        m_Typed->setText(digits);
    } else if (key == QLatin1String("-"))
        m_Typed->setText(shown.startsWith(key) ? shown.mid(1) : key + shown);
    else
        m_Typed->setText(shown + key);
}

// The reverse of ShownNumber. The value is written even when the text is invalid, so callers must
// check the result first; the keypad must exist.
bool TEditWidget::TypedValue(double &value) const
{
    const QString text = m_Typed->text();
    if (IsDateItem()) {
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        value = double(date.toJulianDay());
        return date.isValid();
    }
    if (IsTimeItem()) {
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
        value = time.hour() + time.minute() / 60.0;
        return time.isValid();
    }
    bool number = false;
    const double typed = text.toDouble(&number);
    // A factor of 0 counts as 1 to avoid dividing by zero. With a factor of 2, a typed 5 is stored
    // as 2.5.
    const double factor = m_Item.Factor != 0.0f ? double(m_Item.Factor) : 1.0;
    value = typed / factor;
    return number;
}

void TEditWidget::ShowItemOnKeypad()
{
    if (!m_Typed)
        return;
    // Marks the text as the item's value rather than typed input, so the next key starts a new
    // entry.
    m_FreshEntry = true;
    m_Typed->setText(std::isfinite(m_Item.Value) ? ShownNumber(m_Item.Value) : QString());
    m_Unit->setText(m_Item.UnitText);
    m_Unit->setVisible(!m_Item.UnitText.isEmpty());
    // Limits appear only for a real range; an equal or reversed pair hides the label.
    const bool limited = m_Item.Maximum > m_Item.Minimum;
    const QString unit = m_Item.UnitText.isEmpty() ? QString() : QLatin1Char(' ') + m_Item.UnitText;
    m_Limits->setText(limited ? tr("%1 to %2").arg(ShownNumber(m_Item.Minimum), ShownNumber(m_Item.Maximum)) + unit
                              : QString());
    m_Limits->setVisible(limited);
}

// Each showing starts anew from m_Item, dropping any text, press or pan left from the last one.
void TEditWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ShowItemOnKeypad();
    // A list taller than its room opens with the chosen option in view.
    m_PressedAt = QPoint(-1, -1);
    m_ListOffset = 0;
    if (IsChoiceList() && !IsMultipleSelection() && ListOffsetLimit() > 0) {
        const int view = OptionsBottom() - PopupListTitleHeight;
        const int chosen = int(m_Item.Value) * PopupListOptionHeight;
        // Puts the chosen row in the middle where the limits allow: with rows of 40, a view of 210
        // and option 5 chosen, the offset is 200 - 85 = 115. The first options stay at 0.
        m_ListOffset = std::clamp(chosen - (view - PopupListOptionHeight) / 2, 0, ListOffsetLimit());
    }
}
