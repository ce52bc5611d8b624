/*
 * Keeps a strip of push buttons, each tied to a page number, and reports clicks by page rather
 * than by place. m_Pages and m_Buttons run in parallel, entry n of both describing the same tab,
 * so they are filled and cleared together. Adding a tab or changing the limit reapplies which
 * buttons show. A click emits TabClicked and leaves m_ActiveTab alone; SetActiveTab changes it.
 */
#include "TTabBar.h"

#include "ScreenGlobals.h"
#include "TSharedPixmapManager.h"

#include <QBoxLayout>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QVariant>

namespace {

// Whether a tab's button shows a picture.
const char PicturedProperty[] = "agtermTabPictured";

} // namespace

TTabBar::TTabBar(QWidget *parent, bool vertical, bool icons) : QWidget(parent), m_Vertical(vertical), m_Icons(icons)
{
    auto *layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFixedHeight(TABBAR_HEIGHT);
}

void TTabBar::AddTab(int page, const QString &iconName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    bool pictured = false;
    if (m_Icons) {
        // A library that draws its icons at run time names them instead of shipping them.
        const QString shipped = QStringLiteral(":/Icons/Resources/%1.png").arg(iconName);
        const bool isShipped = QFile::exists(shipped);
        // The manager is asked only when no resource file has that name, so a shipped picture wins
        // over a drawn one.
        const QPixmap drawn = isShipped ? QPixmap() : TSharedPixmapManager::GetNamedPixmap(iconName);
        pictured = isShipped || !drawn.isNull();
        if (pictured)
            button->setIcon(drawn.isNull() ? QIcon(shipped) : QIcon(drawn));
    }
    button->setProperty(PicturedProperty, pictured);
    connect(button, &QPushButton::clicked, this, [this, page] { emit TabClicked(page); });
    layout()->addWidget(button);
    m_Pages.append(page);
    m_Buttons.append(button);
    ShowVisibleButtons();
}

void TTabBar::AddTab(int page, const QString &iconName, const QString &text, const QString &title)
{
    AddTab(page, iconName, text);
    QPushButton *button = m_Buttons.last();
    button->setToolTip(title);
    // A tab whose picture is not among the resources shows its title, never an empty face.
    if (text.isEmpty() && !button->property(PicturedProperty).toBool())
        button->setText(title);
}

void TTabBar::RemoveAllTabs()
{
    // Deleting a button also takes it out of the layout; the lists must follow, as their pointers
    // no longer lead anywhere. The visible limit stays for the tabs added next.
    qDeleteAll(m_Buttons);
    m_Buttons.clear();
    m_Pages.clear();
}

void TTabBar::SetMaxNumberOfVisibleButtons(int count)
{
    m_MaxVisible = count;
    ShowVisibleButtons();
}

void TTabBar::ShowVisibleButtons()
{
    // With a limit of 3, places 0 to 2 show and place 3 is hidden.
    for (int place = 0; place < m_Buttons.size(); ++place)
        m_Buttons[place]->setVisible(m_MaxVisible <= 0 || place < m_MaxVisible);
}

bool TTabBar::IsTabSelectable(int page) const
{
    const int place = m_Pages.indexOf(page);
    return place >= 0 && m_Buttons.at(place)->isEnabled();
}

void TTabBar::SetActiveTab(int page)
{
    m_ActiveTab = page;
    for (int place = 0; place < m_Buttons.size(); ++place) {
        m_Buttons.at(place)->setCheckable(true);
        m_Buttons.at(place)->setChecked(m_Pages.at(place) == page);
    }
}
