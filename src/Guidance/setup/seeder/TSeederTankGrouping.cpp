/*
 * Lets the operator page through tank groupings, build a new one by dragging, delete one or turn a
 * custom one into a factory one, and settles on closing whether the one shown is to be used.
 * m_Index and m_ShowingCustom say which stored grouping is shown; title, buttons and the closing
 * check are worked out from them and from m_Creating. Handlers therefore change that state first
 * and call UpdateTitle and UpdateButtons last. A drag arrives as three scene signals, start, move
 * and finish, tied together by m_MovingTankId and m_MovingGroup. Of the three, the finish alone
 * changes m_Grouping.
 */
#include "TSeederTankGrouping.h"

#include "GPSSetupRows.h"
#include "ScreenGlobals.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TGraphicsTankItem.h"
#include "TNewFile.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettingsProxy.h"
#include "TTankGroupingGraphicsScene.h"
#include "TTankMapping.h"
#include "TVerdaController.h"

#include <QGraphicsView>
#include <QLabel>
#include <QTimeLine>

#include <cmath>
#include <functional>

namespace {

constexpr int NewFileScreen = 29;
constexpr int NewJobLockParam = 6584;
constexpr int BinsParam = 12147;
constexpr int DeleteFactoryControl = 98;
constexpr int FactoryGroupingControl = 99;
// The texts and the names of the factory groupings lie ten parameters apart: an index of 10 would
// put a text at 9524, on the first name.
constexpr int FactoryTextParam = 9514;
constexpr int FactoryNameParam = 9524;
constexpr int RaisedZ = 1000;

// Calls back into the window when the main screen deletes it.
class TMainScreenGuard : public QObject
{
public:
    TMainScreenGuard(QObject *parent, std::function<void()> onDeleted)
        : QObject(parent)
        , m_OnDeleted(std::move(onDeleted))
    {
    }
    // Runs whoever deletes the guard, so a deletion that must not call back needs Disarm first.
    ~TMainScreenGuard() override
    {
        if (m_OnDeleted)
            m_OnDeleted();
    }
    void Disarm() { m_OnDeleted = nullptr; }

private:
    std::function<void()> m_OnDeleted;
};

} // namespace

TSeederTankGrouping::TSeederTankGrouping(QWidget *parent, TAppUserLevels *userLevels)
    : TSetupWindow(parent)
    , TTankGroupingManager(this)
    , m_MainScreenGuard(new TMainScreenGuard(MainScreen, [this] { DetachFromMainScreen(); }))
    , m_DeleteWarning(MainScreen, QString(), QString(), TMessageDialog::OkCancelDialog, false, QPixmap())
    , m_NotAllowedMessage(MainScreen, tr("Operation Not Allowed"),
                          tr("You must finish creating the new grouping before leaving this screen."),
                          TMessageDialog::OkDialog, false, QPixmap())
    , m_SelectionChangeWarning(this, QString(), QString(), TMessageDialog::YesNoDialog, false, QPixmap())
    , m_UserLevels(userLevels)
{
}

// m_MainScreenGuard turns null when the main screen went first; the dialogs are then already
// detached and nothing is left to disarm.
TSeederTankGrouping::~TSeederTankGrouping()
{
    // The window goes first: the guard must not call back into it.
    if (m_MainScreenGuard) {
        static_cast<TMainScreenGuard *>(m_MainScreenGuard.data())->Disarm();
        delete m_MainScreenGuard.data();
    }
}

// m_SelectionChangeWarning is not in this list because its parent is the window itself: as a
// member it is destroyed before the window deletes its remaining children.
void TSeederTankGrouping::DetachFromMainScreen()
{
    m_DeleteWarning.setParent(nullptr);
    m_NotAllowedMessage.setParent(nullptr);
}

// Without user levels no control is held back: a null m_UserLevels answers yes for each of them.
bool TSeederTankGrouping::IsControlAccessible(int control) const
{
    return !m_UserLevels || m_UserLevels->IsControlAccessible(EControl(control));
}

void TSeederTankGrouping::Setup()
{
    TSetupWindow::Setup();
    SetFrameSize(SETUP_WINDOW_WIDTH, SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT);
    m_View->setParent(this);
    m_View->setFixedSize(SETUP_WINDOW_WIDTH - 90, SETUP_WINDOW_HEIGHT - TITLEBAR_HEIGHT);
    m_View->move(20, TITLEBAR_HEIGHT);
    InitializeView();

    QPalette white = palette();
    white.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(255, 255, 255, 255)));
    const auto label = [this, &white](int pixels, Qt::Alignment alignment, int y) {
        auto *made = new QLabel(this);
        made->setAlignment(alignment);
        made->setWordWrap(true);
        made->setFixedSize(SETUP_WINDOW_WIDTH - 90, 40);
        made->move(10, y);
        QFont font {QString::fromLatin1(CONDENSED_FONT)};
        font.setPixelSize(pixels);
        font.setWeight(75);
        made->setFont(font);
        made->setPalette(white);
        return made;
    };
    m_HintLabel = label(14, Qt::AlignCenter, SETUP_WINDOW_HEIGHT - 50);
    m_HintLabel->hide();
    m_TitleLabel = label(20, Qt::AlignLeft, TITLEBAR_HEIGHT + 20);
    m_TitleLabel->show();

    // Each entry names the member that keeps its button, so the loop can fill m_NewButton and the
    // others through a pointer. The tips are only marked for translation here; tr looks them up in
    // the loop.
    const struct
    {
        int index;
        const char *icon;
        TPushButton **button;
        const char *tip;
        void (TSeederTankGrouping::*slot)();
    } controls[] = {
        {0, "icon-plus-larger", &m_NewButton, QT_TRANSLATE_NOOP("TSeederTankGrouping", "Create New Grouping"),
         &TSeederTankGrouping::OnNew},
        {1, "icon-next-larger", &m_NextButton,
         QT_TRANSLATE_NOOP("TSeederTankGrouping", "Select Next Grouping"), &TSeederTankGrouping::OnNext},
        {2, "icon-back-larger", &m_PreviousButton,
         QT_TRANSLATE_NOOP("TSeederTankGrouping", "Select Previous Grouping"),
         &TSeederTankGrouping::OnPrevious},
        {3, "Delete", &m_DeleteButton, QT_TRANSLATE_NOOP("TSeederTankGrouping", "Delete Grouping"),
         &TSeederTankGrouping::OnDelete},
    };
    for (const auto &control : controls) {
        *control.button = AddControlButton(control.index, QLatin1String(control.icon), QString());
        (*control.button)->SetToolTip(tr(control.tip, "ToolTip"));
        connect(*control.button, &QPushButton::clicked, this, control.slot);
    }

    m_FactoryButton = new TPushButton(this, QString(), SharedPixmapId(158), SharedPixmapId(159), -1, QString());
    m_FactoryButton->SetIcon(QStringLiteral("FactoryTankGrouping"), QSize(-1, -1), true);
    m_FactoryButton->SetToolTip(tr("Make this Grouping a Factory Grouping", "ToolTip"));
    m_FactoryButton->setFixedSize(TAB_BUTTON_WIDTH + CONTROL_BUTTON_OVERLAP, TAB_BUTTON_WIDTH);
    // Leaves the width of one control button free at the right edge, so the loop above must
    // already have made m_DeleteButton.
    m_FactoryButton->move(SETUP_WINDOW_WIDTH - m_FactoryButton->width() - m_DeleteButton->width(),
                          SETUP_WINDOW_HEIGHT + FRAME_OVERLAP - m_FactoryButton->height() + 1);
    connect(m_FactoryButton, &QPushButton::clicked, this, &TSeederTankGrouping::OnSetToFactory);

    GetOkButton()->SetToolTip(tr("Finish New Grouping", "ToolTip"));
    connect(GetOkButton(), &QPushButton::clicked, this, &TSeederTankGrouping::OnOkButtonClicked);
    GetCancelButton()->SetToolTip(tr("Cancel New Grouping", "ToolTip"));
    connect(GetCancelButton(), &QPushButton::clicked, this, &TSeederTankGrouping::OnCancelButtonClicked);

    connect(m_Scene, &TTankGroupingGraphicsScene::TankMoveStarted, this, &TSeederTankGrouping::OnTankMoveStarted);
    connect(m_Scene, &TTankGroupingGraphicsScene::TankMoveFinished, this, &TSeederTankGrouping::OnTankMoveFinished);
    connect(m_Scene, &TTankGroupingGraphicsScene::TankMoved, this, &TSeederTankGrouping::OnTankMoved);
    connect(m_TimeLine, &QTimeLine::finished, this, &TSeederTankGrouping::OnTimeLineFinished);
    // The unique connection keeps a repeated connect from starting the creation twice for one
    // name.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::TankGroupingNameEntered, this,
                &TSeederTankGrouping::OnTankGroupingNameEntered, Qt::UniqueConnection);

    m_DeleteWarning.Setup();
    connect(&m_DeleteWarning, &TWindow::Ok, this, &TSeederTankGrouping::OnDeleteCustomProfileWarningMsgOK);
    m_NotAllowedMessage.Setup();
    m_SelectionChangeWarning.Setup();
    connect(&m_SelectionChangeWarning, &TMessageDialog::Yes, this, &TSeederTankGrouping::OnProfileChangeWarningMsgYes);
    connect(&m_SelectionChangeWarning, &TMessageDialog::No, this, &TSeederTankGrouping::OnProfileChangeWarningMsgNo);
}

// Strips a tank item down to what grouping needs. Its position signal is what lets
// OnTankPositionChanged pull the other members of a group along. An index outside m_TankItems is
// ignored.
void TSeederTankGrouping::InitTankItem(int tankIndex)
{
    if (!IsTank(tankIndex))
        return;
    TGraphicsTankItem *item = m_TankItems[tankIndex];
    connect(item, &TGraphicsTankItem::TankPositionChanged, this, &TSeederTankGrouping::OnTankPositionChanged);
    item->HideProduct();
    item->HideArea();
    item->HideApplicationRate();
    item->HideTimeToEmpty();
}

// SetupIfRequired comes first because the steps after it use the view, labels and buttons.
// PrepareScene must precede SetEditMode, which sets a flag on the tank items, and the title and
// buttons, which read the selection it loads. Showing the window also ends a creation left
// unfinished.
void TSeederTankGrouping::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    PrepareScene();
    SetEditMode(false);
    UpdateTitle();
    UpdateButtons();
    m_View->show();
    // The grouping loaded from the configured number, not the number itself: a number
    // never saved (0) or beyond its list shows another grouping, and leaving that
    // untouched must not ask whether it is to be used.
    m_SavedIndex = m_Index;
    m_SavedIsCustom = m_ShowingCustom;
    TSetupWindow::showEvent(event);
}

void TSeederTankGrouping::hideEvent(QHideEvent *event)
{
    TSetupWindow::hideEvent(event);
}

void TSeederTankGrouping::PrepareScene()
{
    TTankMapping::GetInstance()->UpdateMapping();
    InitTankGraphics(false);
    const int tanks = TTankMapping::GetInstance()->GetMappedTankCount();
    // The scene is at least four tanks wide, so that one or two tanks are not blown up to fill the
    // view. Two tanks give 4 * TankWidth + 5 * TankGap: a gap before each place and one after the
    // last.
    const int shown = std::max(tanks, 4);
    m_Scene->setSceneRect(0, 0, TankWidth * shown + TankGap * (shown + 1), m_TankImages[NormalImage].height());
    m_View->fitInView(m_Scene->sceneRect(), Qt::KeepAspectRatio);
    ReadTankGroupingFromConfig();
    ApplySelectedGrouping(false);
}

// Does nothing before Setup has made the buttons. While a grouping is being created the paging,
// delete and factory buttons are hidden, so they cannot change the selection that Cancel returns
// to.
void TSeederTankGrouping::UpdateButtons()
{
    if (!m_NewButton)
        return;
    if (m_Creating) {
        for (TPushButton *button : {m_NewButton, m_DeleteButton, m_FactoryButton, m_PreviousButton, m_NextButton})
            button->hide();
        GetOkButton()->show();
        GetCancelButton()->show();
        return;
    }
    const bool locked = SeederChannelRows::BoolParam(NewJobLockParam);
    const bool factoryControl = IsControlAccessible(FactoryGroupingControl);
    m_NewButton->setVisible(!locked);
    m_DeleteButton->setVisible(!locked);
    m_FactoryButton->setVisible(!locked && factoryControl);
    m_PreviousButton->show();
    m_NextButton->show();
    GetOkButton()->hide();
    GetCancelButton()->hide();
    // Factory groupings come before custom ones, so the two ends of the paging can lie in
    // different lists. With two factory groupings and one custom, factory index 1 still has a next
    // because m_CustomCount is above 0. Custom index 0 has no next, as 0 < 0 fails, but it has a
    // previous because m_FactoryCount is not 0.
    m_PreviousButton->setEnabled(!(m_Index == 0 && (!m_ShowingCustom || m_FactoryCount == 0)));
    m_NextButton->setEnabled(m_ShowingCustom ? m_Index < m_CustomCount - 1
                                             : m_CustomCount > 0 || m_Index < m_FactoryCount - 1);
    // Two groupings must exist, so the button cannot remove the last one. A factory grouping also
    // needs the user level for it, a custom one does not.
    m_DeleteButton->setEnabled((m_ShowingCustom || IsControlAccessible(DeleteFactoryControl))
                               && m_FactoryCount + m_CustomCount >= 2);
    // At MaxGroupings - 1 entries there is room for exactly one more; a full list disables the
    // button that would add to it. The same holds for the new button and the custom list.
    m_FactoryButton->setEnabled(m_ShowingCustom && factoryControl && m_FactoryCount <= MaxGroupings - 1);
    m_NewButton->setEnabled(m_CustomCount <= MaxGroupings - 1);
}

// The counts, not the lengths of the name lists, decide whether m_Index is valid; beyond them the
// name stays empty. A grouping being created takes its name from m_NewGroupingName, since m_Index
// still points at the one shown before.
void TSeederTankGrouping::UpdateTitle()
{
    setWindowTitle((SeederChannelRows::BoolParam(BinsParam) ? tr("Bin Grouping") : tr("Tank Grouping")) + QStringLiteral(" - ")
             + TSystemSettingsProxy().GetActiveImplement());
    if (!m_TitleLabel)
        return;
    const bool custom = m_Creating || m_ShowingCustom;
    QString name;
    if (m_Creating)
        name = m_NewGroupingName;
    else if (m_ShowingCustom && m_Index < m_CustomCount)
        name = m_CustomNames.value(m_Index);
    else if (!m_ShowingCustom && m_Index < m_FactoryCount)
        name = m_FactoryNames.value(m_Index);
    m_TitleLabel->setText((custom ? tr("Custom Grouping") : tr("Factory Grouping")) + QStringLiteral(":  ") + name);
    update();
}

// Sets m_Creating, which UpdateTitle and UpdateButtons go by, so it must run before them. The
// tanks can be moved only while it is on. The loop stops at the smaller of the mapped count and
// the number of items, so neither has to match the other.
void TSeederTankGrouping::SetEditMode(bool on)
{
    m_Creating = on;
    m_Scene->SetEditModeEnabled(on);
    if (m_HintLabel) {
        if (on) {
            m_HintLabel->setText(SeederChannelRows::BoolParam(BinsParam) ? QStringLiteral("Drag a bin to another bin to create a group")
                                                      : QStringLiteral("Drag a tank to another tank to create a group"));
            m_HintLabel->show();
        } else {
            m_HintLabel->hide();
        }
    }
    const int tanks = TTankMapping::GetInstance()->GetMappedTankCount();
    for (int tank = 0; tank < tanks && tank < m_TankItems.size(); ++tank)
        m_TankItems[tank]->setFlag(QGraphicsItem::ItemIsMovable, on);
}

void TSeederTankGrouping::OnPrevious()
{
    ShowPreviousTankGrouping();
    UpdateButtons();
    UpdateTitle();
}

void TSeederTankGrouping::OnNext()
{
    ShowNextTankGrouping();
    UpdateButtons();
    UpdateTitle();
}

// Only opens the name window; edit mode starts when OnTankGroupingNameEntered gets the name, and
// until then the shown grouping stays as it is. With two custom groupings the proposed name ends
// in 3.
void TSeederTankGrouping::OnNew()
{
    auto *names = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(NewFileScreen));
    if (!names)
        return;
    names->SetDefaultName(tr("Custom Grouping") + QLatin1Char(' ') + QString::number(m_CustomCount + 1));
    names->SetFileType(TNewFile::TankGroupingKind, 0);
    names->ShowWindow(false);
}

// Starts from a blank arrangement: the tanks are taken out of their groups before the first drag.
// m_Index and m_ShowingCustom stay untouched for Cancel to return to.
void TSeederTankGrouping::OnTankGroupingNameEntered(QString name)
{
    m_NewGroupingName = name;
    SetEditMode(true);
    m_Grouping.UngroupAllTanks();
    PositionTanks(true);
    UpdateTitle();
    UpdateButtons();
}

// Edit mode must be off before the buttons and title are updated, or they would still show the
// state of creating.
void TSeederTankGrouping::OnOkButtonClicked()
{
    CreateTankGrouping(m_NewGroupingName);
    SetEditMode(false);
    UpdateButtons();
    UpdateTitle();
}

// The drags changed m_Grouping but neither m_Index nor m_ShowingCustom, so applying the selection
// again drops the half-made arrangement.
void TSeederTankGrouping::OnCancelButtonClicked()
{
    SetEditMode(false);
    ApplySelectedGrouping(true);
    UpdateTitle();
    UpdateButtons();
}

// Adds to the z value instead of setting it, so that the members of a group raised together keep
// their stacking order among themselves.
void TSeederTankGrouping::Raise(int tankId)
{
    if (IsTank(tankId))
        m_TankItems[tankId]->setZValue(m_TankItems[tankId]->zValue() + RaisedZ);
}

// Decides whether the drag takes one tank or its whole group and leaves the answer in
// m_MovingGroup for the move and finish handlers. The metered tank takes the group along, an
// ungrouped tank goes alone, and for a non-metered tank its place in the group decides.
void TSeederTankGrouping::OnTankMoveStarted(int movingTankId)
{
    if (!IsTank(movingTankId))
        return;
    m_MovingTankId = movingTankId;
    const TTankMapping *mapping = TTankMapping::GetInstance();
    const int group = m_Grouping.GetTankGroupId(movingTankId);
    const auto raiseGroup = [this, group, movingTankId] {
        Raise(m_Grouping.GetMeteredTankId(group));
        for (int k = 0; k < m_Grouping.GetNumberOfNonMeteredTanksInGroup(group); ++k)
            Raise(m_Grouping.GetNonMeteredTankId(group, k));
        m_MovingGroup = true;
        SetGroupDragLimits(movingTankId);
    };
    switch (m_Grouping.GetTankGroupingStatus(movingTankId)) {
    case TTankGrouping::Metered:
        raiseGroup();
        break;
    case TTankGrouping::NonMetered: {
        const int members = m_Grouping.GetNumberOfNonMeteredTanksInGroup(group);
        const int metered = mapping->GetTankLocation(m_Grouping.GetMeteredTankId(group));
        const int own = mapping->GetTankLocation(movingTankId);
        // A non-metered tank goes alone only from the end farthest from the metered tank, so that
        // taking it out leaves no hole. With the metered tank at location 0 and the others at 1
        // and 2, dragging the one at 2 meets metered < own and is the last member, so it goes
        // alone. Dragging the one at 1 moves all three.
        const bool outerEnd = (metered > own && m_Grouping.GetNonMeteredTankId(group, 0) == movingTankId)
                              || (metered < own && m_Grouping.GetNonMeteredTankId(group, members - 1) == movingTankId);
        if (outerEnd) {
            Raise(movingTankId);
            m_MovingGroup = false;
        } else {
            raiseGroup();
        }
        break;
    }
    default:
        Raise(movingTankId);
        m_MovingGroup = false;
        break;
    }
}

// Stores on the dragged item how far its group reaches beyond it on either side. A tank without a
// group gets 0 for both.
void TSeederTankGrouping::SetGroupDragLimits(int tankId)
{
    if (!IsTank(tankId))
        return;
    TGraphicsTankItem *item = m_TankItems[tankId];
    const int group = m_Grouping.GetTankGroupId(tankId);
    if (group < 0) {
        item->m_DragLeft = item->m_DragRight = 0;
        return;
    }
    const int metered = m_Grouping.GetMeteredTankId(group);
    const int first = m_Grouping.GetNonMeteredTankId(group, 0);
    const int last = m_Grouping.GetNonMeteredTankId(group, m_Grouping.GetNumberOfNonMeteredTanksInGroup(group) - 1);
    const int leftmost = std::min(metered, first);
    const int rightmost = std::max(metered, last);
    if (!IsTank(leftmost) || !IsTank(rightmost))
        return;
    const auto x = [this](int tank) { return m_TankItems[tank]->pos().x(); };
    const auto width = [this](int tank) { return m_TankItems[tank]->boundingRect().width(); };
    // With tanks 100 wide at x 0, 110 and 220 and the middle one dragged, left is 110 - 0 = 110
    // and right is 320 - 210 = 110. A tank at the edge of the group gets 0 on that side.
    int left = int(std::trunc(x(tankId) - x(leftmost)));
    int right = int(std::trunc((x(rightmost) + width(rightmost)) - (x(tankId) + width(tankId))));
    item->m_DragLeft = std::max(left, 0);
    item->m_DragRight = std::max(right, 0);
}

// Keeps a group together during a drag by moving the other members by the same delta. The
// non-metered list lacks the metered tank, so that one is added when a non-metered tank is
// dragged. A tank dragged alone has nobody to pull along and returns early.
void TSeederTankGrouping::OnTankPositionChanged(int tankId, QPointF delta)
{
    if (tankId != m_MovingTankId || !m_MovingGroup)
        return;
    const int group = m_Grouping.GetTankGroupId(tankId);
    if (group < 0)
        return;
    // Moving the others announces their moves too; those are not the dragged tank's.
    QVector<int> others;
    if (m_Grouping.GetTankGroupingStatus(tankId) == TTankGrouping::NonMetered)
        others << m_Grouping.GetMeteredTankId(group);
    for (int k = 0; k < m_Grouping.GetNumberOfNonMeteredTanksInGroup(group); ++k) {
        const int member = m_Grouping.GetNonMeteredTankId(group, k);
        if (member != tankId)
            others << member;
    }
    for (const int tank : others) {
        if (IsTank(tank))
            m_TankItems[tank]->moveBy(delta.x(), delta.y());
    }
}

// Previews the drop by changing the picture of the dragged tank; the groups stay as they are until
// the drop. imagePtr is compared by address, so only a pointer into m_TankImages is recognised.
void TSeederTankGrouping::OnTankMoved(int overlappedTankId, QPixmap *imagePtr)
{
    if (m_MovingGroup || !IsTank(m_MovingTankId))
        return;
    TGraphicsTankItem *dragged = m_TankItems[m_MovingTankId];
    if (overlappedTankId < 0 || !IsTank(overlappedTankId)) {
        // Away from other tanks the dragged one gets its own look back. For the last tank by
        // count, id 5 of six, that is the flex picture if the setting is on.
        const bool flex = m_MovingTankId == SeederChannelRows::IntParam(SeederTankCountParam) - 1 && SeederChannelRows::BoolParam(FlexTankParam);
        dragged->SetPixmap(&m_TankImages[flex ? FlexImage : NormalImage]);
        return;
    }
    const TGraphicsTankItem *under = m_TankItems[overlappedTankId];
    // Over a tank with the normal picture the side decides: with that tank at x 200, one dragged
    // to 150 gets picture 0 and one at 230 gets 3. Over picture 0 or 1 it gets 1, over 2 or 3 it
    // gets 2. For another picture image stays -1 and the dragged tank keeps the one it has.
    int image = -1;
    if (imagePtr == &m_TankImages[NormalImage])
        image = dragged->pos().x() <= under->pos().x() ? 0 : 3;
    else if (imagePtr == &m_TankImages[0] || imagePtr == &m_TankImages[1])
        image = 1;
    else if (imagePtr == &m_TankImages[3] || imagePtr == &m_TankImages[2])
        image = 2;
    if (image >= 0)
        dragged->SetPixmap(&m_TankImages[std::size_t(image)]);
    dragged->HideCapacity();
}

// A single tank dropped on another joins it, a non-metered tank dropped on free space leaves its
// group, and an ungrouped one dropped there changes nothing. PositionTanks follows in each case,
// so the tanks are laid out by the groups and not by where the drag left them.
void TSeederTankGrouping::OnTankMoveFinished(int tankUnderneathId)
{
    if (!IsTank(m_MovingTankId))
        return;
    TGraphicsTankItem *dragged = m_TankItems[m_MovingTankId];
    if (m_MovingGroup) {
        // A group is not dropped into another group.
        m_MovingGroup = false;
        // The limits were worked out for this group drag; left in place they would still apply
        // when the tank is next dragged alone.
        dragged->m_DragLeft = dragged->m_DragRight = 0;
    } else if (IsTank(tankUnderneathId)) {
        // A grouped tank has to leave its old group before it joins the one it was dropped on.
        if (m_Grouping.GetTankGroupingStatus(m_MovingTankId) != TTankGrouping::NotGrouped)
            m_Grouping.UngroupTank(m_MovingTankId);
        m_Grouping.GroupTankWithTank(m_MovingTankId, tankUnderneathId);
    } else if (m_Grouping.GetTankGroupingStatus(m_MovingTankId) == TTankGrouping::NonMetered) {
        m_Grouping.UngroupTank(m_MovingTankId);
    }
    PositionTanks(true);
}

void TSeederTankGrouping::OnTimeLineFinished()
{
    const int tanks = TTankMapping::GetInstance()->GetMappedTankCount();
    for (int tank = 0; tank < tanks && tank < m_TankItems.size(); ++tank)
        m_TankItems[tank]->update();
}

// Only asks; the deletion waits for OK. One dialog serves both kinds of grouping, so its texts are
// set afresh each time.
void TSeederTankGrouping::OnDelete()
{
    const QString ending = QStringLiteral("\n") + tr("Press \"Okay\" to continue, or \"Cancel\" to abort.");
    if (m_ShowingCustom) {
        m_DeleteWarning.SetTitle(tr("Delete Custom Grouping"));
        m_DeleteWarning.SetMessage(tr("Are you sure you want to delete this custom grouping?") + ending);
    } else {
        m_DeleteWarning.SetTitle(tr("Delete Factory Grouping"));
        m_DeleteWarning.SetMessage(tr("Are you sure you want to delete this factory grouping?") + ending);
    }
    m_DeleteWarning.ShowWindow(false);
}

// Runs for factory groupings as well as custom ones, since OnDelete uses the same dialog for both.
void TSeederTankGrouping::OnDeleteCustomProfileWarningMsgOK()
{
    DeleteTankGrouping();
    UpdateTitle();
    UpdateButtons();
}

// Moves the shown custom grouping to the end of the factory list. With two factory groupings its
// text goes to parameter 9516 and its name to 9526, m_FactoryCount becomes 3 and factory index 2
// is shown.
void TSeederTankGrouping::OnSetToFactory()
{
    if (!m_ShowingCustom || m_FactoryCount > MaxGroupings - 1 || m_Index < 0 || m_Index >= m_CustomCount)
        return;
    const QString text = m_CustomGroupings.value(m_Index);
    const QString name = m_CustomNames.value(m_Index);
    // Entries beyond the count are cut off first, so that the appended ones land at index
    // m_FactoryCount, the index their parameters get too.
    m_FactoryGroupings = m_FactoryGroupings.mid(0, m_FactoryCount);
    m_FactoryNames = m_FactoryNames.mid(0, m_FactoryCount);
    m_FactoryGroupings << text;
    m_FactoryNames << name;
    GPSSetupRows::SetParam(FactoryTextParam + m_FactoryCount, text);
    GPSSetupRows::SetParam(FactoryNameParam + m_FactoryCount, name);
    m_FactoryCount += 1;
    // The custom original must go while m_ShowingCustom and m_Index still point at it, and after
    // its text and name were copied out. Switching the selection first would aim the deletion at
    // the factory list.
    DeleteTankGrouping();
    m_ShowingCustom = false;
    m_Index = m_FactoryCount - 1;
    ApplySelectedGrouping(true);
    UpdateTitle();
    UpdateButtons();
}

// The question is not waited for, so asking it also returns false. Yes makes the saved selection
// equal the shown one and No the reverse; the next attempt to close then finds them equal and gets
// true.
bool TSeederTankGrouping::SafeToCloseWindow()
{
    if (m_Creating) {
        m_NotAllowedMessage.ShowWindow(false);
        return false;
    }
    // Both parts count: factory index 0 and custom index 0 are different groupings.
    if (m_ShowingCustom == m_SavedIsCustom && m_Index == m_SavedIndex)
        return true;
    // No second question is put on top of an open name window or delete warning.
    TWindow *names = TScreenNavigator::GetScreen(NewFileScreen);
    if ((names && names->isVisible()) || m_DeleteWarning.isVisible())
        return false;
    m_SelectionChangeWarning.SetTitle(tr("Tank Grouping Changed"));
    m_SelectionChangeWarning.SetMessage(tr("Changing the tank groupings will reset the tank volumes.\n Are you sure "
                                           "you want to select this tank grouping?"));
    m_SelectionChangeWarning.ShowWindow(false);
    return false;
}

// Taking over the selection as the saved one keeps the next close from asking again.
// UpdateTankConfig must come before the loop, or the rate logics would hear of the change before
// it is made.
void TSeederTankGrouping::OnProfileChangeWarningMsgYes()
{
    m_SavedIndex = m_Index;
    m_SavedIsCustom = m_ShowingCustom;
    UpdateTankConfig();
    TFeatureManager *features = GPSSetupRows::Features();
    const TTankMapping *mapping = TTankMapping::GetInstance();
    for (int tank = 0; features && tank < mapping->GetMappedTankCount(); ++tank) {
        // Tank ids count from 1 here and rate logics from 0, so tank id 3 asks for logic 2. A tank
        // without a rate logic is passed over, and without a feature manager the loop does not
        // run.
        TBaseECURateLogic *logic = features->GetRateLogic(mapping->GetTankIDFromTankIndex(tank) - 1);
        if (!logic)
            continue;
        logic->OnSettingsChanged();
        if (m_MarkedTanks.contains(tank))
            logic->SetTankGroupingMark(false);
    }
}

// Goes back to the saved selection without touching the tank configuration. The window stays open
// with that grouping shown.
void TSeederTankGrouping::OnProfileChangeWarningMsgNo()
{
    m_Index = m_SavedIndex;
    m_ShowingCustom = m_SavedIsCustom;
    ApplySelectedGrouping(false);
    UpdateTitle();
    UpdateButtons();
}
