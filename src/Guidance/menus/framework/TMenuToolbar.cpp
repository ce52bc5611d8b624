#include "TMenuToolbar.h"

#include "ScreenGlobals.h"
#include "TMenuElementButton.h"
#include "UIImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int ConnectorWidth = 20;
constexpr int ScrollMarkHeight = 6;
// Sliding in and out runs at a fixed speed; the buttons move faster on larger buttons.
constexpr float SlideSpeed = 2000.0f;
// A flyout a little taller than its room closes its buttons up, to nine tenths of their
// height at most, so that it shows every element whole: on the smaller panel a menu one
// element longer than the room would hide that one a scroll away. A longer menu keeps the
// operator's button size and scrolls.
constexpr float LeastFittedShare = 0.9f;
// A flick: the finger's speed over its last tenth of a second, in pixels a millisecond,
// from which on the menu glides on after the finger lets go; a finger that rested that
// long before letting go throws nothing. The glide covers what the finger would have
// covered at that speed in GlideReach milliseconds, slowing down over GlideTime.
constexpr double FlickSpeed = 0.5;
constexpr ulong FlickWindow = 100;
constexpr double GlideReach = 300.0;
constexpr int GlideTime = 400;

// Next state by state (rows) and event (columns): show, hide, show shortcuts, collapse,
// show full, content changed, animation finished.
constexpr int NextState[11][7] = {
    {1, 0, 0, 0, 0, 0, 0},       {1, 2, 1, 1, 1, 1, 3},       {1, 2, 2, 2, 2, 2, 0},
    {3, 2, 4, 3, 6, 3, 3},       {4, 4, 4, 4, 4, 4, 5},       {5, 5, 5, 7, 6, 10, 5},
    {6, 6, 4, 7, 6, 6, 8},       {7, 7, 4, 7, 6, 7, 3},       {8, 8, 4, 7, 8, 9, 8},
    {9, 9, 9, 9, 9, 9, 8},       {10, 10, 10, 10, 10, 10, 5},
};

constexpr int EventShow = 0;
constexpr int EventContentChanged = 5;
constexpr int EventAnimationFinished = 6;
constexpr int EventNone = 7;
constexpr int N = EventNone;

// The event each animation step posts, by state (rows) and target state (columns).
constexpr int StepEvent[11][11] = {
    {N, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, N, N, N, N, N, N, N, N, N, N}, {N, 0, N, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, N, N, 2, 2, 4, 4, 4, 4, 2}, {N, N, N, N, N, N, N, N, N, N, N}, {3, 3, 3, 3, N, N, 4, 3, 4, 4, 5},
    {3, 3, 3, 3, 2, 2, N, 4, 4, 4, 2}, {N, N, N, N, N, N, 4, 4, 4, 4, N}, {3, 3, 3, 3, 2, 2, 3, 3, N, 5, 2},
    {N, N, N, N, N, N, N, N, N, N, N}, {N, N, N, N, N, N, N, N, N, N, N},
};

// Moves current towards target by at most step; answers the part of the step left over.
float StepTowards(float &current, float target, float step)
{
    const float distance = std::fabs(target - current);
    if (distance <= step)
        current = target;
    else
        current += target > current ? step : -step;
    return std::max(step - distance, 0.0f);
}

QLabel *MakeScrollMark(QWidget *parent, const QString &image)
{
    auto *mark = new QLabel(parent);
    mark->setPixmap(LoadUIImage(image));
    mark->setScaledContents(true);
    mark->setFixedSize(TASK_TOOLBAR_BUTTON_WIDTH, ScrollMarkHeight);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->hide();
    return mark;
}

} // namespace

TMenuToolbarConnector::TMenuToolbarConnector(QWidget *parent, float scale)
    : QWidget(parent)
{
    setFixedWidth(ConnectorWidth);
    SetScale(scale);
}

void TMenuToolbarConnector::SetScale(float scale)
{
    setFixedHeight(int(float(TASK_TOOLBAR_BUTTON_HEIGHT) * scale));
}

void TMenuToolbarConnector::paintEvent(QPaintEvent *)
{
    static const QPixmap image = LoadUIImage(QStringLiteral(":/Images/Resources/FlyoutConnector.png"));
    QPainter painter(this);
    painter.drawPixmap(QRect(0, (height() - image.height()) / 2, width(), image.height()), image);
}

TMenuToolbar::TMenuToolbar(QWidget *canvas, int menuID, const QString &name, const QVector<TElementState> &elements,
                           float buttonScale)
    : TScrollArea(canvas, false, false)
    , m_MenuID(menuID)
    , m_Content(new QWidget)
    , m_Connector(new TMenuToolbarConnector(canvas, 1.0f))
    , m_UpIndicator(MakeScrollMark(this, QStringLiteral(":/Images/Resources/WindowToolbarButtonScrollUp.png")))
    , m_DownIndicator(MakeScrollMark(this, QStringLiteral(":/Images/Resources/WindowToolbarButtonScrollDown.png")))
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    QPalette palette = m_Content->palette();
    palette.setBrush(QPalette::Window, Qt::transparent);
    m_Content->setPalette(palette);
    setWidget(m_Content);
    viewport()->setAutoFillBackground(false);
    m_Connector->hide();
    m_Connector->SetScale(buttonScale);
    hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TMenuToolbar::OnMenuScrolled);
    SetElements(elements);
    SetButtonScale(buttonScale);
}

TMenuToolbar::~TMenuToolbar()
{
    delete m_Connector.data();
}

float TMenuToolbar::ButtonPitch() const
{
    return m_FittedPitch > 0 ? float(m_FittedPitch) : float(TASK_TOOLBAR_BUTTON_HEIGHT) * m_ButtonScale;
}

bool TMenuToolbar::FitToRoom()
{
    int fitted = 0;
    const int room = m_Area.height();
    const int shown = int(std::count_if(m_Records.begin(), m_Records.end(),
                                        [](const SButtonRecord &record) { return record.element.IsVisible(); }));
    const float pitch = float(TASK_TOOLBAR_BUTTON_HEIGHT) * m_ButtonScale;
    if (m_ParentToolbar && shown > 0 && room > 0 && float(shown) * pitch > float(room)
        && float(room / shown) >= pitch * LeastFittedShare)
        fitted = room / shown;
    const bool changed = fitted != m_FittedPitch;
    m_FittedPitch = fitted;
    // Half a pixel over, so that the button's truncated height comes out as the pitch.
    const float scale = fitted > 0 ? (float(fitted) + 0.5f) / float(TASK_TOOLBAR_BUTTON_HEIGHT) : m_ButtonScale;
    for (const SButtonRecord &record : qAsConst(m_Records))
        record.button->SetButtonScale(scale);
    return changed;
}

QVector<TToolbarMenuElementButton *> TMenuToolbar::GetButtons() const
{
    QVector<TToolbarMenuElementButton *> buttons;
    for (const SButtonRecord &record : m_Records)
        buttons.append(record.button);
    return buttons;
}

void TMenuToolbar::SetElements(const QVector<TElementState> &elements)
{
    const int before = m_Records.size();
    for (int index = 0; index < elements.size(); ++index) {
        if (UpdateElement(index, elements[index]))
            continue;
        auto *button = new TToolbarMenuElementButton(m_Content, m_MenuID, elements[index], m_ButtonScale);
        connect(button, qOverload<int>(&TPushButton::Clicked), this, &TMenuToolbar::OnButtonClicked);
        button->installEventFilter(this);
        button->move(0, 0);
        button->lower();
        button->SetMMISortPrecedence(m_Records.size());
        button->SetUseDefaultMMIHighlight(true);
        button->SetMMICarryOverSelection(true);
        m_Records.append({button, elements[index], 0.0f, 0.0f});
    }
    while (m_Records.size() > elements.size()) {
        m_Records.last().button->hide();
        m_Records.last().button->deleteLater();
        m_Records.removeLast();
    }
    if (FitToRoom() || m_Records.size() != before)
        PostEvent(EventContentChanged);
    UpdateGeometry();
    emit PositionChanged();
}

bool TMenuToolbar::UpdateElement(int index, const TElementState &element)
{
    if (index < 0 || index >= m_Records.size())
        return false;
    SButtonRecord &record = m_Records[index];
    if (record.element == element)
        return true;
    record.element = element;
    record.button->SetElementState(m_MenuID, element, false);
    FitToRoom();
    PostEvent(EventContentChanged);
    return true;
}

void TMenuToolbar::SetArea(const QRect &area)
{
    if (area == m_Area)
        return;
    m_Area = area;
    m_TargetRect = m_CurrentRect = QRectF(area);
    if (FitToRoom())
        PostEvent(EventContentChanged);
    UpdateGeometry();
}

void TMenuToolbar::SetButtonScale(float scale)
{
    if (scale == m_ButtonScale)
        return;
    m_ButtonScale = scale;
    m_Connector->SetScale(scale);
    FitToRoom();
    PostEvent(EventContentChanged);
    UpdateGeometry();
}

void TMenuToolbar::SetParentToolbar(TMenuToolbar *parent, int elementID)
{
    if (parent == m_ParentToolbar && elementID == m_AnchorElementID)
        return;
    if (parent != m_ParentToolbar) {
        disconnect(m_ParentScrollConnection);
        disconnect(m_ParentMovedConnection);
        disconnect(m_ParentDestroyedConnection);
        if (parent) {
            m_ParentScrollConnection = connect(parent->verticalScrollBar(), &QScrollBar::valueChanged, this,
                                               &TMenuToolbar::RecenterOnParent);
            m_ParentMovedConnection =
                connect(parent, &TMenuToolbar::PositionChanged, this, &TMenuToolbar::RecenterOnParent);
            // A destroyed parent leaves the strip where it was, following nothing.
            m_ParentDestroyedConnection = connect(parent, &QObject::destroyed, this, [this] {
                m_ParentToolbar = nullptr;
                m_AnchorElementID = 0;
            });
            m_Connector->stackUnder(parent);
            stackUnder(parent);
        }
    }
    m_ParentToolbar = parent;
    m_AnchorElementID = elementID;
    if (FitToRoom())
        PostEvent(EventContentChanged);
    RecenterOnParent();
}

QPoint TMenuToolbar::GetElementPosition(int elementID) const
{
    for (const SButtonRecord &record : m_Records) {
        if (record.element.GetID() == elementID && parentWidget())
            return record.button->mapTo(parentWidget(), QPoint(0, 0));
    }
    return pos();
}

void TMenuToolbar::RecenterOnParent()
{
    if (m_ParentToolbar)
        m_Anchor = m_ParentToolbar->GetElementPosition(m_AnchorElementID);
    UpdateGeometry();
}

void TMenuToolbar::ShowAtRest()
{
    m_State = StateFull;
    m_AtRest = true;
    m_TargetOffset = m_CurrentOffset = 0.0f;
    int top = 0;
    for (SButtonRecord &record : m_Records) {
        if (record.element.IsVisible()) {
            record.targetY = record.currentY = float(top);
            top += int(ButtonPitch());
        } else {
            record.targetY = record.currentY = 0.0f;
        }
    }
    show();
    UpdateGeometry();
}

void TMenuToolbar::PostEvent(int event)
{
    if (event < 0 || event >= EventNone)
        return;
    EnterState(NextState[m_State][event]);
}

void TMenuToolbar::EnterState(int state)
{
    const int oldState = m_State;
    m_State = state;
    setVisible(state != StateHidden);

    const float pitch = ButtonPitch();
    float slide = m_AtRest ? 0.0f : -float(TASK_TOOLBAR_BUTTON_WIDTH + m_Connector->width());
    int top = m_Area.top();
    if (m_ParentToolbar && m_Area.top() > m_Anchor.y())
        top = std::max(m_Anchor.y(), 0);

    // Stacks the buttons that show from the top; the others wait at 0.
    const auto stack = [this, pitch](auto shows) {
        float sum = 0.0f;
        for (SButtonRecord &record : m_Records) {
            if (shows(record.element)) {
                record.button->show();
                record.targetY = sum;
                sum = std::trunc(sum + pitch);
            } else {
                record.button->lower();
                record.targetY = 0.0f;
            }
        }
        return sum;
    };
    const auto shortcut = [](const TElementState &element) { return element.IsVisible() && element.IsShortcut(); };

    switch (state) {
    case StateHidden:
        for (SButtonRecord &record : m_Records)
            record.button->hide();
        slide = 0.0f;
        break;
    case StateSlidingOut:
        for (SButtonRecord &record : m_Records) {
            record.targetY = 0.0f;
            record.button->setVisible(record.element.IsVisible());
        }
        break;
    case StateSlidingIn:
        for (SButtonRecord &record : m_Records)
            record.targetY = 0.0f;
        slide = 0.0f;
        break;
    case StateCollapsed:
        break;
    case StateExpandingToShortcuts:
    case StateShortcutsRelaidOut:
        stack(shortcut);
        break;
    case StateShortcuts:
        for (SButtonRecord &record : m_Records)
            record.button->setVisible(shortcut(record.element));
        break;
    case StateCollapsing:
        for (SButtonRecord &record : m_Records)
            record.targetY = 0.0f;
        break;
    case StateExpandingToFull:
    case StateFull:
    case StateFullRelaidOut: {
        for (SButtonRecord &record : m_Records)
            record.button->setVisible(record.element.IsVisible());
        const float sum = stack([](const TElementState &element) { return element.IsVisible(); });
        if (float(m_Area.bottom() + 1 - top) < sum)
            top = std::max(int(float(m_Area.bottom()) - sum), m_Area.top());
        break;
    }
    default:
        break;
    }

    if (m_JumpButtons || state == StateFullRelaidOut || state == StateShortcutsRelaidOut) {
        for (SButtonRecord &record : m_Records)
            record.currentY = record.targetY;
    }
    if (m_TargetState == StateShortcuts || oldState == StateShortcuts)
        top = m_Anchor.y();
    m_TargetOffset = slide;
    m_TargetRect = QRectF(m_Area.left(), top, m_Area.width(), m_Area.bottom() + 1 - top);
}

bool TMenuToolbar::Animate(int elapsedMs)
{
    const int stateBefore = m_State;
    const float offsetBefore = m_CurrentOffset;
    const QRectF rectBefore = m_CurrentRect;
    std::vector<float> positionsBefore;
    positionsBefore.reserve(std::size_t(m_Records.size()));
    for (const SButtonRecord &record : qAsConst(m_Records))
        positionsBefore.push_back(record.currentY);
    float elapsed = float(elapsedMs);
    // The states passed through since time last moved anything: meeting one again means
    // the state machine would go round without end, so the step stops there.
    unsigned int idleStates = 0;
    while (elapsed > 0.0f) {
        PostEvent(StepEvent[m_State][m_TargetState]);
        idleStates |= 1u << m_State;
        const float speed = (m_State == StateSlidingOut || m_State == StateSlidingIn)
            ? SlideSpeed
            : std::trunc(m_ButtonScale * SlideSpeed);
        const float step = elapsed * speed / 1000.0f;

        float done = StepTowards(m_CurrentOffset, m_TargetOffset, step);
        for (SButtonRecord &record : m_Records)
            done = std::min(done, StepTowards(record.currentY, record.targetY, step));
        if (m_CurrentRect != m_TargetRect) {
            float top = float(m_CurrentRect.top());
            float bottom = float(m_CurrentRect.bottom());
            done = std::min(done, StepTowards(top, float(m_TargetRect.top()), step));
            done = std::min(done, StepTowards(bottom, float(m_TargetRect.bottom()), step));
            m_CurrentRect = QRectF(m_TargetRect.left(), top, m_TargetRect.width(), bottom - top);
        }

        if (done > 0.0f) {
            const int before = m_State;
            PostEvent(EventAnimationFinished);
            if (m_State == before)
                break;
            if (done >= step) {
                if (idleStates & (1u << m_State))
                    break;
                idleStates |= 1u << m_State;
            } else {
                idleStates = 0;
            }
        }
        elapsed = done / speed * 1000.0f;
    }
    UpdateGeometry();
    bool moved = m_State != stateBefore || m_CurrentOffset != offsetBefore || m_CurrentRect != rectBefore;
    for (int i = 0; !moved && i < m_Records.size(); ++i)
        moved = m_Records[i].currentY != positionsBefore[std::size_t(i)];
    return moved;
}

void TMenuToolbar::UpdateGeometry()
{
    float contentHeight = 0.0f;
    for (const SButtonRecord &record : qAsConst(m_Records)) {
        const int y = int(record.currentY);
        if (record.button->y() != y)
            record.button->move(0, y);
        contentHeight = std::max(contentHeight, float(y + record.button->height()));
    }
    const QSize contentSize(TASK_TOOLBAR_BUTTON_WIDTH, int(contentHeight));

    const QRect r = m_CurrentRect.toRect();
    float visibleHeight = r.isEmpty() ? contentHeight : std::min(contentHeight, float(r.height()));
    // A flyout taller than its room shows whole elements only, the rest a finger's scroll
    // away: an element cut at the room's edge would take a touch on its visible part
    // while most of it lies under what is below. The root column fills its own column.
    const float pitch = ButtonPitch();
    if (m_ParentToolbar && visibleHeight < contentHeight && pitch >= 1.0f && visibleHeight >= pitch)
        visibleHeight = std::floor(visibleHeight / pitch) * pitch;
    int x = int(m_CurrentOffset) + m_Anchor.x();
    int y = m_Anchor.y();
    if (m_ParentToolbar)
        y += int((ButtonPitch() - visibleHeight) * 0.5f);
    if (!r.isEmpty()) {
        x = std::max(std::min(x, r.right()), r.left());
        y = std::max(std::min(y, r.bottom() - int(visibleHeight)), r.top());
    }
    const QSize size(TASK_TOOLBAR_BUTTON_WIDTH, int(visibleHeight));
    const bool resized = this->size() != size;
    const bool moved = pos() != QPoint(x, y);
    if (resized)
        resize(size);
    if (moved)
        move(x, y);
    if (resized || moved)
        emit PositionChanged();
    if (m_Content->size() != contentSize || resized) {
        // One pixel more and back: the scroll area takes in the content's new size
        // even when the size comes out as it was.
        m_Content->resize(contentSize.width(), contentSize.height() + 1);
        m_Content->resize(contentSize);
    }

    const int connectorTop = r.isEmpty()
        ? m_Anchor.y()
        : std::max(std::min(m_Anchor.y(), r.bottom() - m_Connector->height()), r.top());
    m_Connector->move(int(m_CurrentOffset + float(TASK_TOOLBAR_BUTTON_WIDTH)) + m_Anchor.x(), connectorTop);
    m_Connector->setVisible(m_State != StateHidden && std::fabs(m_CurrentOffset) > float(m_Connector->width()));
    UpdateScrollMarks();
}

void TMenuToolbar::UpdateScrollMarks()
{
    const QScrollBar *bar = verticalScrollBar();
    m_UpIndicator->setVisible(bar->value() > bar->minimum());
    m_DownIndicator->setVisible(bar->value() < bar->maximum());
    m_UpIndicator->raise();
    m_DownIndicator->raise();
}

void TMenuToolbar::OnButtonClicked(int buttonID)
{
    emit MenuTouched(m_MenuID);
    emit ElementPressed(m_MenuID, buttonID);
}

void TMenuToolbar::OnMenuScrolled()
{
    UpdateScrollMarks();
    emit MenuTouched(m_MenuID);
}

bool TMenuToolbar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        emit MenuTouched(m_MenuID);
        break;
    default:
        break;
    }
    return TScrollArea::event(event);
}

bool TMenuToolbar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return TScrollArea::eventFilter(watched, event);
    QScrollBar *bar = verticalScrollBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A touch stops a glide where it is.
        if (m_Glide)
            m_Glide->stop();
        const auto *press = static_cast<QMouseEvent *>(event);
        m_DragStartY = press->globalPos().y();
        m_DragStartValue = bar->value();
        m_Dragging = false;
        m_FingerPlaces.clear();
        NoteFingerPlace(m_DragStartY, press->timestamp());
        break;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!(move->buttons() & Qt::LeftButton) || bar->maximum() == bar->minimum())
            break;
        const int drawn = move->globalPos().y() - m_DragStartY;
        NoteFingerPlace(move->globalPos().y(), move->timestamp());
        if (!m_Dragging && std::abs(drawn) < QApplication::startDragDistance())
            break;
        // A drag, not a press: the element under the finger is not pressed.
        m_Dragging = true;
        button->setDown(false);
        bar->setValue(m_DragStartValue - drawn);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_Dragging) {
            m_Dragging = false;
            button->setDown(false);
            GlideAfterFlick(static_cast<QMouseEvent *>(event)->timestamp());
            return true;
        }
        break;
    default:
        break;
    }
    return TScrollArea::eventFilter(watched, event);
}

void TMenuToolbar::NoteFingerPlace(int y, ulong time)
{
    m_FingerPlaces.append({y, time});
    // Only the last tenth of a second tells the speed.
    while (m_FingerPlaces.size() > 2 && time >= m_FingerPlaces.first().time
           && time - m_FingerPlaces.first().time > FlickWindow)
        m_FingerPlaces.removeFirst();
}

void TMenuToolbar::GlideAfterFlick(ulong releaseTime)
{
    if (m_FingerPlaces.size() < 2)
        return;
    const SFingerPlace &last = m_FingerPlaces.last();
    if (releaseTime < last.time || releaseTime - last.time > FlickWindow)
        return;
    // The oldest place within the window before the last; events the system delivered
    // in the same millisecond count as one millisecond apart.
    const SFingerPlace *from = &m_FingerPlaces.first();
    for (const SFingerPlace &place : qAsConst(m_FingerPlaces)) {
        if (place.time <= last.time && last.time - place.time <= FlickWindow) {
            from = &place;
            break;
        }
    }
    const double speed = double(last.y - from->y) / double(std::max<ulong>(1, last.time - from->time));
    if (std::abs(speed) < FlickSpeed)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int target = std::clamp(bar->value() - int(std::lround(speed * GlideReach)), bar->minimum(), bar->maximum());
    if (target == bar->value())
        return;
    if (!m_Glide) {
        m_Glide = new QVariantAnimation(this);
        m_Glide->setEasingCurve(QEasingCurve::OutCubic);
        m_Glide->setDuration(GlideTime);
        connect(m_Glide, &QVariantAnimation::valueChanged, bar,
                [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    }
    m_Glide->stop();
    m_Glide->setStartValue(bar->value());
    m_Glide->setEndValue(target);
    m_Glide->start();
}

void TMenuToolbar::resizeEvent(QResizeEvent *event)
{
    TScrollArea::resizeEvent(event);
    m_UpIndicator->move(0, 0);
    m_DownIndicator->move(0, height() - ScrollMarkHeight);
    UpdateScrollMarks();
}

void TMenuToolbar::OnMMIBack()
{
    emit BackRequested(m_MenuID);
    TMMICapableWidget::OnMMIBack();
}

void TMenuToolbar::OnMMIHighlightChild(bool highlighted)
{
    emit MenuTouched(m_MenuID);
    TMMICapableWidget::OnMMIHighlightChild(highlighted);
}

int TMenuToolbar::GetMMIBehaviour() const
{
    return 0;
}
