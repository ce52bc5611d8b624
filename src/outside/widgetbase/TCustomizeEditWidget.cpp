#include "TCustomizeEditWidget.h"

#include "ScreenGlobals.h"
#include "TScreen.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int ListWidth = 280;
constexpr int CustomizeRowHeight = 44;
const QColor FaceColour(40, 46, 56);
const QColor TitleColour(230, 234, 240);

} // namespace

TCustomizeEditWidget::TCustomizeEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_Home(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FaceColour);
    colours.setColor(QPalette::WindowText, TitleColour);
    setPalette(colours);
    setAutoFillBackground(true);
    hide();
}

void TCustomizeEditWidget::AppendElement(const QString &label, bool state)
{
    m_Labels.append(label);
    m_States.append(state);
}

void TCustomizeEditWidget::ClearElements()
{
    m_Labels.clear();
    m_States.clear();
}

bool TCustomizeEditWidget::GetElementState(int index) const
{
    return m_States.value(index, false);
}

QString TCustomizeEditWidget::GetElementLabel(int index) const
{
    return m_Labels.value(index);
}

void TCustomizeEditWidget::SetElementState(int index, bool state)
{
    if (index < 0 || index >= m_States.size() || m_States.at(index) == state)
        return;
    m_States[index] = state;
    if (QPushButton *button = GetElementButton(index)) {
        const QSignalBlocker quiet(button);
        button->setChecked(state);
    }
    emit ElementStateChanged(index, state);
}

void TCustomizeEditWidget::SetElementLabel(int index, const QString &label)
{
    if (index >= 0 && index < m_Labels.size())
        m_Labels[index] = label;
}

QPushButton *TCustomizeEditWidget::GetElementButton(int index) const
{
    return IsOpen() ? m_Buttons.value(index) : nullptr;
}

void TCustomizeEditWidget::Open(const QString &title, int maximumSelection)
{
    m_MaximumSelection = maximumSelection;
    QWidget *screen = m_Home ? m_Home->window() : nullptr;
    if (screen && screen != m_Home && parentWidget() != screen)
        setParent(screen);
    Build(title);
    const int height = CustomizeRowHeight * (m_Labels.size() + (m_MoreText.isEmpty() ? 2 : 3));
    const QWidget *holder = parentWidget();
    // Over the main screen the list stands in the middle of the map, between the button
    // columns and above the dashboard, on whichever panel the console runs.
    QRect room = holder ? holder->rect() : QRect(0, 0, ListWidth, height);
    if (holder && holder == MainScreen)
        room = QRect(MainScreen->GetViewArea().topLeft(), QSize(WINDOW_MAX_WIDTH, MainScreen->GetViewArea().height()));
    setGeometry(room.left() + qMax(0, (room.width() - ListWidth) / 2), room.top() + qMax(0, (room.height() - height) / 2),
                ListWidth, height);
    raise();
    show();
}

void TCustomizeEditWidget::Close()
{
    if (!IsOpen())
        return;
    hide();
    if (m_Home && parentWidget() != m_Home)
        setParent(m_Home);
    emit EditingFinished();
}

void TCustomizeEditWidget::Build(const QString &title)
{
    delete layout();
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_Buttons.clear();
    auto *rows = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    rows->addWidget(heading);
    for (int index = 0; index < m_Labels.size(); ++index) {
        auto *button = new QPushButton(m_Labels.at(index), this);
        button->setCheckable(true);
        button->setChecked(m_States.at(index));
        connect(button, &QPushButton::toggled, this, [this, index](bool checked) { OnElementToggled(index, checked); });
        rows->addWidget(button);
        m_Buttons.append(button);
    }
    if (!m_MoreText.isEmpty()) {
        auto *more = new QPushButton(m_MoreText, this);
        connect(more, &QPushButton::clicked, this, [this] {
            Close();
            emit MoreRequested();
        });
        rows->addWidget(more);
    }
    m_Done = new QPushButton(tr("Done"), this);
    connect(m_Done, &QPushButton::clicked, this, &TCustomizeEditWidget::Close);
    rows->addWidget(m_Done);
}

void TCustomizeEditWidget::OnElementToggled(int index, bool checked)
{
    if (checked && m_MaximumSelection >= 0 && m_States.count(true) >= m_MaximumSelection) {
        // One more would exceed what the block may show.
        const QSignalBlocker quiet(m_Buttons.at(index));
        m_Buttons.at(index)->setChecked(false);
        return;
    }
    SetElementState(index, checked);
}
