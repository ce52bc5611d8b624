#include "TToolbox.h"

#include "ScreenGlobals.h"
#include "TButtonSurface.h"
#include "TMenuElementButton.h"
#include "TMenuToolbar.h"
#include "TScreen.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ToolboxSurfaceNumber = 500;
constexpr int ShortcutSurfaceNumber = 250;
constexpr int ToolboxConnectorWidth = 16;
constexpr int ToolboxMargin = 5;

} // namespace

TToolbox::TToolbox(QWidget *canvas, int menuID)
    : TWindow(canvas)
    , m_MenuID(menuID)
    , m_Surface(new TButtonSurface(this, ToolboxSurfaceNumber))
    , m_Connector(new TMenuToolbarConnector(canvas, 1.0f))
{
    m_Connector->setFixedWidth(ToolboxConnectorWidth);
    m_Connector->hide();
    connect(m_Surface, &TButtonSurface::SurfacePressed, this, &TToolbox::ToolboxPressed);
    connect(m_Surface, &TButtonSurface::SurfaceReleased, this, &TToolbox::ToolboxReleased);
}

TToolbox::~TToolbox()
{
    delete m_Connector.data();
}

void TToolbox::SetElements(const QVector<TElementState> &elements)
{
    for (int index = 0; index < elements.size(); ++index) {
        if (UpdateElement(index, elements[index]))
            continue;
        auto *button = new TToolboxMenuElementButton(m_Surface, m_MenuID, elements[index]);
        connect(button, qOverload<int>(&TPushButton::Clicked), this, &TToolbox::OnButtonClicked);
        m_Buttons.append(button);
    }
    while (m_Buttons.size() > elements.size()) {
        m_Buttons.last()->hide();
        m_Buttons.last()->deleteLater();
        m_Buttons.removeLast();
    }
    Layout();
}

bool TToolbox::UpdateElement(int index, const TElementState &element)
{
    if (index < 0 || index >= m_Buttons.size())
        return false;
    m_Buttons[index]->SetElementState(m_MenuID, element, true);
    Layout();
    return true;
}

void TToolbox::Layout()
{
    QVector<TToolboxMenuElementButton *> shown;
    std::copy_if(m_Buttons.begin(), m_Buttons.end(), std::back_inserter(shown),
                 [](const TToolboxMenuElementButton *button) { return !button->isHidden(); });
    const int n = shown.size();
    if (n == 0)
        return;
    const int w = shown.last()->width();
    const int h = shown.last()->height();
    const int reserve = MainScreen ? MainScreen->GetReservedBottomHeight(true) : 0;
    const int rows = reserve < 1 && n > 6 ? 4 : 3;
    const int perColumn = std::min(n, rows);
    for (int k = 0; k < n; ++k)
        shown[k]->move((k / perColumn) * w + ToolboxMargin, (k % perColumn) * h + ToolboxMargin);
    const int width = ((n - 1) / rows + 1) * w + INPUT_WINDOW_SHADOW_SIZE + 2 * ToolboxMargin;
    const int height = perColumn * h + INPUT_WINDOW_SHADOW_SIZE + 2 * ToolboxMargin;
    const int x = INPUT_WINDOW_SHADOW_SIZE + SCREEN_WIDTH - width - m_Connector->width() - WINDOW_TOOLBAR_WIDTH;
    int y = m_DisplayArea.top() + m_DisplayArea.height() / 2 - (height - INPUT_WINDOW_SHADOW_SIZE) / 2;
    y = std::max(std::min(y, INPUT_WINDOW_SHADOW_SIZE + SCREEN_HEIGHT - height - reserve), 15);
    setGeometry(x, y, width, height);
    m_Connector->move(x + width - INPUT_WINDOW_SHADOW_SIZE,
                      m_DisplayArea.top() + (m_DisplayArea.height() - m_Connector->height()) / 2);
}

void TToolbox::OnButtonClicked(int buttonID)
{
    emit ElementPressed(m_MenuID, buttonID);
}

void TToolbox::OnMMIBack()
{
    emit BackRequested(m_MenuID);
    TMMICapableWidget::OnMMIBack();
}

bool TToolbox::event(QEvent *event)
{
    if (event->type() == QEvent::ZOrderChange && m_Connector)
        m_Connector->raise();
    return TWindow::event(event);
}

void TToolbox::showEvent(QShowEvent *event)
{
    TWindow::showEvent(event);
    m_Connector->show();
}

void TToolbox::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    if (m_Connector)
        m_Connector->hide();
}

void TToolbox::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
    m_Surface->resize(size());
}

TVerticalButtonShortcutPool::TVerticalButtonShortcutPool(QWidget *parent)
    : TWindow(parent)
    , m_Surface(new TButtonSurface(this, ShortcutSurfaceNumber))
    , m_Grid(new QGridLayout(m_Surface))
{
    m_Grid->setContentsMargins(0, 0, 0, 0);
    m_Grid->setSpacing(0);
    m_Grid->setSizeConstraint(QLayout::SetFixedSize);
    m_Grid->setOriginCorner(Qt::BottomLeftCorner);
    auto *box = new QVBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(11, 6, 6, INPUT_WINDOW_SHADOW_SIZE + 6);
    box->addWidget(m_Surface);
}

QSize TVerticalButtonShortcutPool::GetPreferredSize() const
{
    const int n = m_Grid->count();
    if (n <= 0)
        return QSize(0, 0);
    const int columns = int(std::ceil(double(n) / double(m_Rows)));
    return QSize(columns * SHORTCUT_BUTTON_WIDTH + INPUT_WINDOW_SHADOW_SIZE + 17,
                 std::min(m_Rows, n) * SHORTCUT_BUTTON_HEIGHT + INPUT_WINDOW_SHADOW_SIZE + 12);
}

QVector<QPoint> TVerticalButtonShortcutPool::GetCells() const
{
    return m_Cells;
}

void TVerticalButtonShortcutPool::OnShortcutsChanged()
{
    const QVector<QPair<int, QVector<TElementState>>> shortcuts = GetCurrentShortcuts();
    const int old = m_Grid->count();
    int total = 0;
    for (const auto &menu : shortcuts)
        total += menu.second.size();
    m_Rows = total == 4 ? 2 : 3;
    while (QLayoutItem *item = m_Grid->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_Cells.clear();
    int k = 0;
    for (const auto &menu : shortcuts) {
        for (const TElementState &element : menu.second) {
            auto *button = new TShortcutMenuElementButton(m_Surface, menu.first, element);
            button->setFixedSize(SHORTCUT_BUTTON_WIDTH, SHORTCUT_BUTTON_HEIGHT);
            connect(button, qOverload<int, int>(&TMenuElementButton::Clicked), this,
                    &TVerticalButtonShortcutPool::ElementPressed);
            // With the bottom-left origin row 0 is the bottom row.
            m_Grid->addWidget(button, k % m_Rows, k / m_Rows);
            m_Cells.append(QPoint(k / m_Rows, k % m_Rows));
            ++k;
        }
    }
    if (total != old)
        emit ElementCountChanged();
}
