/*
 * Shows the stored global home screens as a grid of thumbnail buttons and lets the operator load,
 * save, overwrite or delete one. Setup creates a fixed pool of buttons, and RefreshButtons fills,
 * hides and places them anew from the manager's data. A click is handled according to m_Mode, and
 * m_SelectedIndex holds the chosen screen while the confirmation dialog or the description editor
 * is open. The window changes no stored screen itself: it sends signals to the manager, whose
 * answering signals bring about the next refresh.
 */
#include "TTaskWindowGlobalHomeScreen.h"

#include "ScreenGlobals.h"
#include "TGlobalHomeScreenManager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScrollArea.h"
#include "TTaskWindowGlobalHomeScreenMenu.h"
#include "TTextEditWidget.h"

#include <QCoreApplication>
#include <QPalette>

namespace {

// A screen button and its menu button share the id 100 + index, so IndexOfId serves the clicks of
// both.
constexpr int FirstButtonId = 100;
constexpr int CellHeight = 200;
constexpr int MinimumCellWidth = 200;
// Width taken off the cells when the rows do not fit the area's height, so that the scroll bar
// does not cover the last column.
constexpr int ScrollBarAllowance = 33;
constexpr int MenuButtonMargin = 5;
constexpr int ThumbnailTop = 10;
constexpr int ScrollAreaTop = 3;
// Caption text placement under the thumbnail, by the UI library's number.
constexpr int TextBelowIcon = 1;

QString TaskWindowGlobalHomeScreenTranslate(const char *text)
{
    // Looks the text up under the class's own context, so that these free helper calls find the
    // same translations as the class would.
    return QCoreApplication::translate("TTaskWindowGlobalHomeScreen", text);
}

void SetCaption(TPushButton *button, const QString &text, const QString &untranslated)
{
    button->SetText(text, untranslated, true, QString(), false);
}

} // namespace

// The editor is a child of the main screen when there is one, so it is not confined to this
// window's area. Its two signals end each editing, one with the text and one without.
TTaskWindowGlobalHomeScreen::TTaskWindowGlobalHomeScreen(QWidget *parent)
    : TTaskWindow(parent)
    , m_DescriptionEditor(new TTextEditWidget(MainScreen))
{
    m_DescriptionEditor->SetHideValueField(true);
    m_DescriptionEditor->hide();
    connect(m_DescriptionEditor, &TTextEditWidget::NewText, this, &TTaskWindowGlobalHomeScreen::OnDescriptionEntered);
    connect(m_DescriptionEditor, &TTextEditWidget::Cancel, this,
            &TTaskWindowGlobalHomeScreen::OnDescriptionCancelled);
    // Without a main screen the editor goes with the window.
    if (!MainScreen)
        m_DescriptionEditor->setParent(this, m_DescriptionEditor->windowFlags());
    setFixedSize(MAX_TASK_WINDOW_WIDTH_AND_OVERLAP_MINIVIEWS, SCREEN_HEIGHT - 120);
}

void TTaskWindowGlobalHomeScreen::Setup()
{
    TTaskWindow::Setup();
    // One dialog serves both overwriting and deleting. Its answers carry no context, so the
    // handlers go by m_Mode and m_SelectedIndex.
    m_ConfirmationDialog =
        new TMessageDialog(MainScreen ? static_cast<QWidget *>(MainScreen) : this, QString(), QString(),
                           TMessageDialog::YesNoDialog, false, QPixmap());
    m_ConfirmationDialog->Setup();
    connect(m_ConfirmationDialog, &TMessageDialog::Yes, this, &TTaskWindowGlobalHomeScreen::OnYesClicked);
    connect(m_ConfirmationDialog, &TMessageDialog::No, this, &TTaskWindowGlobalHomeScreen::OnNoClicked);

    TGlobalHomeScreenManager *manager = GetGlobalHomeScreenManager();
    if (manager) {
        // Save and load run once the window has closed, so that the thumbnail and the
        // restored layout show the screen without it.
        connect(this, &TTaskWindowGlobalHomeScreen::SaveGlobalHomeScreenSignal, manager,
                &TGlobalHomeScreenManager::OnSaveGlobalHomeScreen, Qt::QueuedConnection);
        connect(this, &TTaskWindowGlobalHomeScreen::LoadGlobalHomeScreenSignal, manager,
                &TGlobalHomeScreenManager::OnLoadGlobalHomeScreen, Qt::QueuedConnection);
        connect(this, &TTaskWindowGlobalHomeScreen::DeleteGlobalHomeScreenSignal, manager,
                &TGlobalHomeScreenManager::OnDeleteGlobalHomeScreen, Qt::QueuedConnection);
        // A direct connection, so the manager has handled the states before HideWindow goes on to
        // close the window.
        connect(this, &TTaskWindowGlobalHomeScreen::SaveActiveGlobalHomeScreenStates, manager,
                &TGlobalHomeScreenManager::OnSaveActiveGlobalHomeScreenStates, Qt::DirectConnection);
        // Queued, so the buttons are rebuilt from the event loop and not in the middle of the
        // manager's own work.
        connect(manager, &TGlobalHomeScreenManager::GlobalHomeScreenDeletedSignal, this,
                &TTaskWindowGlobalHomeScreen::GlobalHomeScreenDeleted, Qt::QueuedConnection);
        connect(manager, &TGlobalHomeScreenManager::GlobalHomeScreenToggledSignal, this,
                &TTaskWindowGlobalHomeScreen::GlobalHomeScreenToggled, Qt::QueuedConnection);
    }

    // Created without a parent; setWidget below gives it to the scroll area, which then owns it.
    // Its window colour is fully transparent.
    m_Container = new QWidget;
    QPalette palette = m_Container->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern));
    m_Container->setPalette(palette);
    m_Container->setAutoFillBackground(true);
    m_ScrollArea = new TScrollArea(GetContentWidget(), true, false);
    m_ScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ScrollArea->setAutoFillBackground(false);
    m_ScrollArea->setWidget(m_Container);
    m_ScrollArea->setFocusPolicy(Qt::NoFocus);
    m_ScrollArea->show();

    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);

    // The pool is made once with the largest number of screens. Later refreshes only reuse these
    // buttons, so indexes below m_ButtonCount stay valid in both lists.
    m_ButtonCount = TGlobalHomeScreenManager::GetMaxScreens();
    for (int i = 0; i < m_ButtonCount; ++i) {
        auto *screen =
            new TPushButton(m_Container, QString(), SharedPixmapId(0), SharedPixmapId(1), FirstButtonId + i, QString());
        screen->SetTextPlacement(TextBelowIcon);
        connect(screen, &TPushButton::Clicked, this, &TTaskWindowGlobalHomeScreen::OnScreenButtonClicked);
        m_ScreenButtons.append(screen);

        auto *menu = new TPushButton(m_Container, QStringLiteral("GlobalHomeSetup"), SharedPixmapId(0),
                                     SharedPixmapId(1), FirstButtonId + i, QString());
        // Mouse events that the menu button does not take end here instead of passing on to the
        // container.
        menu->setAttribute(Qt::WA_NoMousePropagation);
        menu->setFixedSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT);
        menu->SetIcon(QStringLiteral("GlobalHomeSetupActive"), QSize(STANDARD_BUTTON_WIDTH, STANDARD_BUTTON_HEIGHT),
                      true);
        connect(menu, &TPushButton::Clicked, this, &TTaskWindowGlobalHomeScreen::OnMenuButtonClicked);
        m_MenuButtons.append(menu);
    }

    m_Menu = new TTaskWindowGlobalHomeScreenMenu(this);
    m_Menu->hide();
    if (manager) {
        // The menu's activate button goes straight to the manager. The manager's toggled signal
        // then reaches both the menu and this window, so the two show the new state.
        connect(m_Menu, &TTaskWindowGlobalHomeScreenMenu::ActivateButtonClicked, manager,
                &TGlobalHomeScreenManager::OnGlobalHomeScreenToggled, Qt::DirectConnection);
        connect(manager, &TGlobalHomeScreenManager::GlobalHomeScreenToggledSignal, m_Menu,
                &TTaskWindowGlobalHomeScreenMenu::GlobalHomeScreenToggled, Qt::QueuedConnection);
    }
    connect(m_Menu, &TTaskWindowGlobalHomeScreenMenu::DeleteButtonClicked, this,
            &TTaskWindowGlobalHomeScreen::OnDeleteHomeScreen, Qt::DirectConnection);
}

// Refreshing on each showing picks up changes made while the window was hidden, and it also runs
// Setup if that is still due.
void TTaskWindowGlobalHomeScreen::showEvent(QShowEvent *event)
{
    TTaskWindow::showEvent(event);
    RefreshButtons();
    UpdateTitle();
    PositionControlButtons();
    move((SCREEN_WIDTH - width()) / 2, (SCREEN_HEIGHT - height()) / 2);
}

void TTaskWindowGlobalHomeScreen::HideWindow()
{
    // Must be emitted before the base class hides the window. Only the manage mode reports the
    // states; closing in load mode leaves them alone.
    if (m_Mode == GHS_WINDOW_MANAGE)
        emit SaveActiveGlobalHomeScreenStates();
    TTaskWindow::HideWindow();
}

// The delete mode has no title of its own, so the one shown before stays in place.
void TTaskWindowGlobalHomeScreen::UpdateTitle()
{
    if (m_Mode == GHS_WINDOW_MANAGE)
        SetTitle(TaskWindowGlobalHomeScreenTranslate("Manage Global Home Screens"));
    else if (m_Mode == GHS_WINDOW_LOAD)
        SetTitle(TaskWindowGlobalHomeScreenTranslate("Load a Global Home Screen"));
}

// Works in three passes: hide and clear the pool, fill and show the buttons that the mode calls
// for, then place the visible ones in the grid. The last pass relies on isHidden, so visibility
// has to be settled before it.
void TTaskWindowGlobalHomeScreen::RefreshButtons()
{
    SetupIfRequired();
    TGlobalHomeScreenManager *manager = GetGlobalHomeScreenManager();
    const int count = manager ? manager->GetCount() : 0;

    QWidget *content = GetContentWidget();
    m_ScrollArea->resize(content->width(), content->height() - TASK_WINDOW_BUTTON_HEIGHT - 3);
    m_ScrollArea->move(0, ScrollAreaTop);

    for (int i = 0; i < m_ButtonCount; ++i) {
        m_ScreenButtons[i]->SetIconPixmaps(QPixmap(), QPixmap());
        m_ScreenButtons[i]->hide();
        m_MenuButtons[i]->hide();
    }
    // Holds one thumbnail per stored screen and none for the save tile, so it must not be indexed
    // at or beyond count.
    m_Thumbnails.resize(count);

    QVector<int> states(count);
    for (int i = 0; i < count && i < m_ButtonCount; ++i) {
        TPushButton *button = m_ScreenButtons[i];
        states[i] = manager->GetActiveState(i);
        manager->LoadThumbnail(i, &m_Thumbnails[i]);
        button->SetIconPixmaps(m_Thumbnails[i], m_Thumbnails[i]);
        const QString caption = QStringLiteral("%1. ").arg(i + 1) + manager->GetDescription(i);
        SetCaption(button, caption, caption);
        // An inactive screen stays visible in manage mode, where its menu button remains usable,
        // but its own button takes no click. In load mode it is not shown.
        button->setEnabled(states[i] == 1);
        button->setVisible(m_Mode == GHS_WINDOW_MANAGE || states[i] == 1);
    }

    int cells = 0;
    if (m_Mode == GHS_WINDOW_LOAD) {
        for (int i = 0; i < count && i < m_ButtonCount; ++i)
            cells += states[i] == 1 ? 1 : 0;
    } else {
        cells = count;
    }
    if (m_Mode == GHS_WINDOW_MANAGE && count < m_ButtonCount) {
        // The first unused button becomes the save tile. With 3 stored screens it is button 3 with
        // id 103; a click on it yields an index not below the count, which OnScreenButtonClicked
        // takes as a new screen.
        TPushButton *save = m_ScreenButtons[count];
        save->SetIconPixmaps(QPixmap(), QPixmap());
        SetCaption(save, TaskWindowGlobalHomeScreenTranslate("<Save Home Screen>"), QStringLiteral("<Empty Slot>"));
        save->setEnabled(true);
        save->show();
        ++cells;
    }

    const SGlobalHomeScreenGrid grid = ComputeGrid(cells, m_ScrollArea->width(), m_ScrollArea->height());
    m_Columns = grid.columns;
    m_Rows = grid.rows;
    m_CellWidth = grid.cellWidth;
    m_CellHeight = CellHeight;
    m_Container->resize(m_CellWidth * m_Columns, m_Rows * m_CellHeight);

    // Counts visible buttons only, so hidden ones leave no gap. With 3 columns, cell 4 lands in
    // the second column of the second row. The qMax guards the division should the grid have no
    // columns.
    int cell = 0;
    for (int i = 0; i < m_ButtonCount; ++i) {
        TPushButton *button = m_ScreenButtons[i];
        if (button->isHidden())
            continue;
        const int x = (cell % qMax(1, m_Columns)) * m_CellWidth;
        const int y = (cell / qMax(1, m_Columns)) * m_CellHeight;
        ++cell;
        button->move(x, y);
        button->resize(m_CellWidth, m_CellHeight);
        // The save tile is placed like the others but has neither a menu nor a thumbnail, so it
        // stops here, before both are used.
        if (i >= count)
            continue;
        if (m_Mode == GHS_WINDOW_MANAGE) {
            TPushButton *menu = m_MenuButtons[i];
            menu->show();
            menu->setEnabled(true);
            // Puts the menu button at the right edge of the cell, with its bottom level with the
            // thumbnail height. Both buttons are children of the container and overlap, so this
            // one has to be raised to be seen and clicked.
            menu->move(x + m_CellWidth - menu->width() - MenuButtonMargin,
                       y + GetGlobalHomeThumbnailHeight() - menu->height());
            menu->raise();
            menu->SetIcon(states[i] == 1 ? QStringLiteral("GlobalHomeSetupActive")
                                         : QStringLiteral("GlobalHomeSetupInactive"),
                          menu->size(), true);
        }
        button->SetIconPosition(QPoint((button->width() - m_Thumbnails[i].width()) / 2, ThumbnailTop));
    }
}

// For 5 cells in an area of 650 x 350 there are 650 / 200 = 3 columns and 2 rows. Only one whole
// row fits the height, so 33 pixels are set aside and each cell is (650 - 33) / 3 = 205 wide. With
// no cells the grid keeps its default values.
SGlobalHomeScreenGrid TTaskWindowGlobalHomeScreen::ComputeGrid(int cells, int areaWidth, int areaHeight)
{
    SGlobalHomeScreenGrid grid;
    if (cells <= 0)
        return grid;
    // A narrower area still takes one column.
    grid.columns = qMax(1, areaWidth / MinimumCellWidth);
    grid.rows = (cells + grid.columns - 1) / grid.columns;
    const int allowance = areaHeight / CellHeight < grid.rows ? ScrollBarAllowance : 0;
    grid.cellWidth = (areaWidth - allowance) / grid.columns;
    return grid;
}

// Turns a button id back into an index: 100 gives 0, and an id outside the pool gives -1.
int TTaskWindowGlobalHomeScreen::IndexOfId(int id) const
{
    const int index = id - FirstButtonId;
    return index >= 0 && index < TGlobalHomeScreenManager::GetMaxScreens() ? index : -1;
}

void TTaskWindowGlobalHomeScreen::HighlightSelection()
{
    // The first test checks the index against the allowed screens, the second against the buttons
    // that exist, which are none before Setup.
    if (IndexOfId(m_SelectedIndex + FirstButtonId) == -1 || m_SelectedIndex >= m_ScreenButtons.size())
        return;
    if (m_Mode == GHS_WINDOW_MANAGE)
        m_ScreenButtons[m_SelectedIndex]->SetSharedBackgrounds(SharedPixmapId(5), SharedPixmapId(6));
    else
        m_ScreenButtons[m_SelectedIndex]->SetSharedBackgrounds(SharedPixmapId(7), SharedPixmapId(8));
}

void TTaskWindowGlobalHomeScreen::ClearSelectionHighlight()
{
    if (IndexOfId(m_SelectedIndex + FirstButtonId) == -1 || m_SelectedIndex >= m_ScreenButtons.size())
        return;
    // These are the backgrounds that the buttons were created with.
    m_ScreenButtons[m_SelectedIndex]->SetSharedBackgrounds(SharedPixmapId(0), SharedPixmapId(1));
}

// Only opens the editor. The work goes on in OnDescriptionEntered or OnDescriptionCancelled, so
// m_SelectedIndex must be set before and left alone until then.
void TTaskWindowGlobalHomeScreen::ShowDescriptionEditor()
{
    TGlobalHomeScreenManager *manager = GetGlobalHomeScreenManager();
    m_DescriptionEditor->SetValue(manager ? manager->GetDescription(m_SelectedIndex) : QString());
    m_DescriptionEditor->show();
    m_DescriptionEditor->raise();
}

// Returns without an answer in hand; OnYesClicked or OnNoClicked continues. The mode must
// therefore still be the one that the question was asked in.
void TTaskWindowGlobalHomeScreen::Confirm(const QString &text, const QString &title)
{
    m_ConfirmationDialog->SetMessage(text);
    m_ConfirmationDialog->SetTitle(title);
    m_ConfirmationDialog->ShowWindow(true);
}

void TTaskWindowGlobalHomeScreen::OnScreenButtonClicked(int id)
{
    const int index = IndexOfId(id);
    if (index == -1)
        return;
    TGlobalHomeScreenManager *manager = GetGlobalHomeScreenManager();
    // Without a manager the count is 0, so every index counts as unused and the calls on manager
    // below are not reached.
    const int count = manager ? manager->GetCount() : 0;
    switch (m_Mode) {
    case GHS_WINDOW_LOAD:
        OnOk();
        emit LoadGlobalHomeScreenSignal(index);
        break;
    case GHS_WINDOW_MANAGE:
        m_SelectedIndex = index;
        HighlightSelection();
        // An unused slot has nothing to lose, so it goes straight to the description; a stored
        // screen is asked about first.
        if (index >= count)
            ShowDescriptionEditor();
        else
            Confirm(TaskWindowGlobalHomeScreenTranslate("Do you want to overwrite the Global Home Screen \"%1\"?")
                        .arg(manager->GetDescription(index)),
                    TaskWindowGlobalHomeScreenTranslate("Overwrite Home Screen"));
        break;
    // Entered through OnDeleteHomeScreen, which sets the mode and then calls this method with the
    // button's id.
    case GHS_WINDOW_DELETE:
        if (index >= count)
            return;
        m_SelectedIndex = index;
        HighlightSelection();
        Confirm(TaskWindowGlobalHomeScreenTranslate("Do you want to delete the Global Home Screen \"%1\"?").arg(manager->GetDescription(index)),
                TaskWindowGlobalHomeScreenTranslate("Delete Home Screen"));
        break;
    }
}

void TTaskWindowGlobalHomeScreen::OnYesClicked()
{
    if (m_Mode == GHS_WINDOW_DELETE) {
        // The queued signal carries its own copy of the index, so the lines after it can reset the
        // selection's look and the mode at once. The grid is rebuilt later, when the manager
        // reports the deletion.
        emit DeleteGlobalHomeScreenSignal(m_SelectedIndex);
        ClearSelectionHighlight();
        m_Mode = GHS_WINDOW_MANAGE;
    } else if (m_Mode == GHS_WINDOW_MANAGE) {
        // The operator may change the description before the screen is overwritten.
        ShowDescriptionEditor();
    }
}

void TTaskWindowGlobalHomeScreen::OnNoClicked()
{
    // Has to run while m_SelectedIndex still names the highlighted button. Returning to the manage
    // mode lets the next click offer saving again and not deletion.
    ClearSelectionHighlight();
    if (m_Mode == GHS_WINDOW_DELETE)
        m_Mode = GHS_WINDOW_MANAGE;
}

void TTaskWindowGlobalHomeScreen::OnDescriptionEntered(QString text)
{
    m_DescriptionEditor->hide();
    OnOk();
    // Index and text travel with the signal, which the manager handles only after control is back
    // in the event loop.
    emit SaveGlobalHomeScreenSignal(m_SelectedIndex, text);
    ClearSelectionHighlight();
}

void TTaskWindowGlobalHomeScreen::OnDescriptionCancelled()
{
    m_DescriptionEditor->hide();
    ClearSelectionHighlight();
}

// Gives the menu its screen and current state before showing it. The button's corner is mapped
// into this window's coordinates, since the button itself sits inside the scrolled container.
void TTaskWindowGlobalHomeScreen::OnMenuButtonClicked(int id)
{
    const int index = IndexOfId(id);
    TGlobalHomeScreenManager *manager = GetGlobalHomeScreenManager();
    if (index == -1 || !manager)
        return;
    m_Menu->SetScreen(index, manager->GetActiveState(index));
    const TPushButton *button = m_ScreenButtons[index];
    const QPoint corner = button->mapTo(this, QPoint(0, 0));
    m_Menu->ShowAt(button->text(), corner.x(), corner.y(), true);
}

void TTaskWindowGlobalHomeScreen::OnDeleteHomeScreen(int index)
{
    // The mode is set before the call, as it decides which question is asked. Adding the first id
    // makes the index look like a click: index 2 becomes id 102 and is turned back into 2.
    m_Mode = GHS_WINDOW_DELETE;
    OnScreenButtonClicked(index + FirstButtonId);
}

void TTaskWindowGlobalHomeScreen::GlobalHomeScreenDeleted(int)
{
    // A hidden window needs no update here, because showEvent refreshes the buttons anyway.
    if (!isVisible())
        return;
    m_Mode = GHS_WINDOW_MANAGE;
    // The menu may still stand open for the screen that has just gone, so it is closed before the
    // remaining screens move up.
    m_Menu->HideWindow();
    RefreshButtons();
}

void TTaskWindowGlobalHomeScreen::GlobalHomeScreenToggled(int, int)
{
    // Needed because the active state decides which buttons are enabled or shown and which menu
    // icon they carry.
    RefreshButtons();
}
