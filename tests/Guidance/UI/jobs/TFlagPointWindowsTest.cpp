#include "ControllerConsole.h"

#include "TEditFlagPointTask.h"
#include "TFlagPointEditor.h"
#include "TGPSInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TMessageDialog.h"
#include "TTextEditWidget.h"
#include "TUnits.h"
#include "TFlagPointManager.h"
#include "TFlagPointTask.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace flag_point_windows_test {

namespace {

constexpr int FirstPresetTypeParam = 13754;
constexpr int FirstPresetNameParam = 13763;

// The flag point windows over the real flag points of the manager, stored in the active
// field's flag points file of a fresh internal drive, with presets "Preset 0" to
// "Preset 8" of the types 8 down to 0.
class TFlagPointWindowsTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        const QString field = m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North"));
        ASSERT_TRUE(QDir().mkpath(field));
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
        TSystemSettingsProxy().SetActiveFieldPath(field + QStringLiteral("/North.ini"));
        m_File = field + QStringLiteral("/FlagPoints.txt");
        for (int i = 0; i < TFlagPointManager::PresetCount; ++i) {
            m_Config.SetParam(EParamID(FirstPresetTypeParam + i), 8 - i, false);
            m_Config.SetParam(EParamID(FirstPresetNameParam + i), QStringLiteral("Preset %1").arg(i), false);
        }
        // The flag points lie near the field's reference point.
        Points().LoadFromFile(QString(), TGeographicPoint(52.0, 5.0, 40.0));
    }

    void TearDown() override
    {
        m_Window.reset();
        Points().Clear();
        TSystemSettingsProxy().SetActiveFieldPath(QString());
        ControllerConsole::TearDown();
    }

    static TFlagPointsData &Points() { return TFlagPointManager::Instance()->m_FlagPoints; }

    static int Add(int type, const QString &name)
    {
        return Points().AddFlagPoint(TGeographicPoint(52.0002, 5.0003, 40.0), type, name);
    }

    static TFlagPoint Point(int id)
    {
        for (const TFlagPoint &point : Points().GetFlagPoints()) {
            if (point.m_Id == id)
                return point;
        }
        return TFlagPoint();
    }

    QByteArray FileContents() const
    {
        QFile file(m_File);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // The window of the mode, working on the flag point.
    TFlagPointTask &Open(int mode, int id)
    {
        m_Window = std::make_unique<TFlagPointTask>(nullptr);
        m_Window->MakeSystemConnections();
        m_Window->SetMode(mode);
        if (mode == TFlagPointTask::ChangeMode)
            m_Window->SetFlagPoint(Point(id));
        else
            m_Window->SetFlagPointId(id);
        m_Window->ShowForPlacement();
        return *m_Window;
    }

    QString m_File;
    std::unique_ptr<TFlagPointTask> m_Window;
};

// A steering link that keeps the offsets handed to it.
class TOffsetsLink : public TIdleSteeringLink
{
public:
    void SetControllerOffsets(float north, float east) override
    {
        m_North = north;
        m_East = east;
        ++m_Calls;
    }
    float m_North = 0;
    float m_East = 0;
    int m_Calls = 0;
};

// Where a widget sits in the grid that holds it.
QPoint Cell(QWidget *container, QWidget *widget)
{
    auto *grid = container->findChild<QGridLayout *>();
    int row = -1;
    int column = -1;
    int rows = 0;
    int columns = 0;
    if (grid && grid->indexOf(widget) >= 0)
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    return QPoint(column, row);
}

} // namespace

// The editor lays nine icons out five to a row, checks the first, announces a press with
// the icon's index but not a selection made by its owner, and takes names of up to 32
// characters, the empty one too.
TEST_F(TFlagPointWindowsTest, TheEditorsIconGridAndName)
{
    TFlagPointEditor editor(nullptr);
    editor.Setup();
    editor.SetIcons(TFlagPointManager::Instance()->GetFlagPointIcons());
    ASSERT_EQ(editor.GetIconGroup()->buttons().size(), 9);
    EXPECT_EQ(editor.GetIconGrid()->rowCount(), 2);
    int lastRow = 0;
    for (int i = 0; i < 9; ++i) {
        int row, column, rowSpan, columnSpan;
        QAbstractButton *button = editor.GetIconGroup()->button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QStringLiteral("FlagPoint%1").arg(i));
        editor.GetIconGrid()->getItemPosition(editor.GetIconGrid()->indexOf(button), &row, &column, &rowSpan,
                                              &columnSpan);
        EXPECT_EQ(QPoint(column, row), QPoint(i % 5, i / 5));
        lastRow = row;
    }
    EXPECT_EQ(lastRow, 1);
    EXPECT_EQ(editor.GetSelectedType(), 0);
    EXPECT_EQ(editor.GetIcons()[0].size(), QSize(32, 32));

    QSignalSpy checked(&editor, &TFlagPointEditor::ButtonChecked);
    QSignalSpy text(&editor, &TFlagPointEditor::TextChanged);
    editor.SelectIcon(4);
    editor.SelectIcon(12);
    EXPECT_EQ(editor.GetSelectedType(), 4);
    editor.GetIconGroup()->button(7)->click();
    EXPECT_EQ(editor.GetSelectedType(), 7);
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][0].toInt(), 7);

    const QString full(32, QLatin1Char('x'));
    editor.GetNameRow()->EnterText(full + QLatin1Char('y'));
    EXPECT_EQ(editor.GetName(), full);
    editor.GetNameRow()->EnterText(QString());
    ASSERT_EQ(text.count(), 2);
    EXPECT_EQ(text[0][0].toString(), full);
    EXPECT_EQ(text[1][0].toString(), QString());

    // The icons given again replace the buttons.
    editor.SetIcons(TFlagPointManager::Instance()->GetFlagPointIcons().mid(0, 3));
    EXPECT_EQ(editor.GetIconGroup()->buttons().size(), 3);
    EXPECT_EQ(editor.GetSelectedType(), 0);
}

// Cancel in add mode takes the dropped point away and leaves the flag points file as it
// was before the drop; while the window was open the map picked no flag point.
TEST_F(TFlagPointWindowsTest, CancellingAnAddedPointLeavesTheFileAsItWas)
{
    Add(1, QStringLiteral("Stone"));
    Add(2, QStringLiteral("Gate"));
    TVerdaController::StoreFlagPoints();
    const QByteArray before = FileContents();
    ASSERT_TRUE(before.contains("Gate"));

    const int dropped = Add(0, QString());
    m_Window = std::make_unique<TFlagPointTask>(nullptr);
    QSignalSpy blocked(m_Window.get(), &TFlagPointTask::BlockPickForLayer);
    QSignalSpy unblocked(m_Window.get(), &TFlagPointTask::UnblockPickForLayer);
    QSignalSpy rejected(m_Window.get(), &TFlagPointTask::Rejected);
    m_Window->SetMode(TFlagPointTask::AddMode);
    m_Window->SetFlagPointId(dropped);
    m_Window->ShowForPlacement();
    m_Window->ShowForPlacement();
    EXPECT_EQ(m_Window->GetTitle(), QLatin1String("Add Flag Point"));
    EXPECT_EQ(blocked.count(), 1) << "a second showing blocked the flag layer twice";
    m_Window->OnCancel();
    EXPECT_EQ(unblocked.count(), 1);
    ASSERT_EQ(blocked[0][0].value<TLayer::ELayerType>(), TLayer::FlagPointLayer);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(Points().GetFlagPoints().size(), 2);
    EXPECT_EQ(FileContents(), before);
    EXPECT_EQ(m_Window->GetFlagPointId(), -1);
}

// A preset press gives the point the preset's type and name, stores it and ends the
// window; in change mode no point is added.
TEST_F(TFlagPointWindowsTest, APresetPressWritesTypeAndNameAndStores)
{
    for (const int mode : {int(TFlagPointTask::AddMode), int(TFlagPointTask::ChangeMode)}) {
        SCOPED_TRACE(mode);
        Points().Clear();
        const int id = Add(mode == TFlagPointTask::AddMode ? 0 : 5, QStringLiteral("Old"));
        TFlagPointTask &window = Open(mode, id);
        QSignalSpy accepted(&window, &TFlagPointTask::Accepted);
        ASSERT_EQ(window.GetPresetGroup()->buttons().size(), 9);
        window.GetPresetGroup()->button(2)->click();
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(Points().GetFlagPoints().size(), 1);
        EXPECT_EQ(Point(id).m_Type, 6);
        EXPECT_EQ(Point(id).m_Name, QLatin1String("Preset 2"));
        EXPECT_TRUE(FileContents().contains("Preset 2"));
    }
}

// "Custom" opens the editor on the point's kind; every icon press and name edit reaches
// the point at once; the editor's Cancel writes the kind back and the window stays open,
// its OK ends the window.
TEST_F(TFlagPointWindowsTest, ACustomEditIsWrittenAtOnceAndItsCancelRestoresTheKind)
{
    const int id = Add(3, QStringLiteral("Ditch"));
    TFlagPointTask &window = Open(TFlagPointTask::ChangeMode, id);
    EXPECT_EQ(window.GetTitle(), QLatin1String("Change Flag Point"));
    EXPECT_EQ(window.GetEditor()->GetTitle(), QLatin1String("Change Flag Point"));
    window.GetCustomButton()->click();
    TFlagPointEditor *editor = window.GetEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GetSelectedType(), 3);
    EXPECT_EQ(editor->GetName(), QLatin1String("Ditch"));
    editor->GetIconGroup()->button(6)->click();
    editor->GetIconGroup()->button(1)->click();
    editor->GetNameRow()->EnterText(QStringLiteral("Wet patch"));
    EXPECT_EQ(Point(id).m_Type, 1);
    EXPECT_EQ(Point(id).m_Name, QLatin1String("Wet patch"));

    window.hide();
    EXPECT_TRUE(window.IsVisible()) << "the window does not count its open editor";
    window.show();
    editor->OnCancel();
    EXPECT_EQ(Point(id).m_Type, 3);
    EXPECT_EQ(Point(id).m_Name, QLatin1String("Ditch"));
    EXPECT_TRUE(window.isVisible());

    QSignalSpy accepted(&window, &TFlagPointTask::Accepted);
    window.GetCustomButton()->click();
    editor->GetIconGroup()->button(8)->click();
    editor->OnOk();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(Point(id).m_Type, 8);
}

// The presets fill two columns with "Custom" in the cell after the last; a changed preset
// relabels the open window's buttons without changing their number; a preset of a type
// without an icon shows none.
TEST_F(TFlagPointWindowsTest, PresetButtonsFillTwoColumnsAndFollowThePresets)
{
    m_Config.SetParam(EParamID(FirstPresetTypeParam + 1), 42, false);
    TFlagPointTask &window = Open(TFlagPointTask::AddMode, Add(0, QString()));
    QWidget *content = window.GetContentWidget();
    EXPECT_EQ(Cell(content, window.GetPresetGroup()->button(0)), QPoint(0, 0));
    EXPECT_EQ(Cell(content, window.GetPresetGroup()->button(3)), QPoint(1, 1));
    EXPECT_EQ(Cell(content, window.GetPresetGroup()->button(8)), QPoint(0, 4));
    EXPECT_EQ(Cell(content, window.GetCustomButton()), QPoint(1, 4));
    EXPECT_FALSE(window.GetOkButton()->isVisible());
    auto *second = static_cast<TPushButton *>(window.GetPresetGroup()->button(1));
    EXPECT_EQ(second->toolTip(), QLatin1String("Preset 2"));
    EXPECT_EQ(second->GetUntranslatedText(), QLatin1String("Flag Point Presets 1"));

    TFlagPointManager::Instance()->SetFlagPointPreset({4, QStringLiteral("Rocks")}, 1);
    EXPECT_EQ(window.GetPresetGroup()->buttons().size(), 9);
    EXPECT_EQ(window.GetPresets()[1].name, QLatin1String("Rocks"));
    EXPECT_EQ(second->text(), QLatin1String("Rocks"));
}

namespace {

// The edit task opened on the flag point at the index, as a map pick opens it.
class TEditFlagPointTaskTest : public TFlagPointWindowsTest
{
protected:
    void TearDown() override
    {
        m_Edit.reset();
        if (m_Controller)
            m_Controller->m_steeringAPI = nullptr;
        TGPSInfoProxy().Reset();
        TFlagPointWindowsTest::TearDown();
    }

    TEditFlagPointTask &Pick(int index)
    {
        if (!m_Edit)
            m_Edit = std::make_unique<TEditFlagPointTask>(nullptr);
        m_Edit->OnLayerItemPicked(index);
        return *m_Edit;
    }

    // The vehicle's position, the drift offsets already in it.
    static void SetPosition(float x, float y)
    {
        TGPSUTMPosition position;
        position.LocalX = x;
        position.LocalY = y;
        TGPSDataEx epoch;
        epoch.FixQuality = 1;
        // A standing vehicle, once a course has told the GPS input so, takes every
        // position as it comes.
        for (int fix = 0; fix < 2; ++fix) {
            TGPSInfoProxy().MarkVTGReceived();
            TGPSInfoProxy().SetUTMPosition(position);
            TGPSInfoProxy().SetGPSDataEx(epoch, true);
        }
        ASSERT_NEAR(TGPSInfoProxy().GetPosition().x, x, 1e-3);
        ASSERT_NEAR(TGPSInfoProxy().GetPosition().y, y, 1e-3);
    }

    std::unique_ptr<TEditFlagPointTask> m_Edit;
};

} // namespace

// A pick opens the window on the flag point at that index, titled with its name and
// icon; an index the list no longer holds opens nothing.
TEST_F(TEditFlagPointTaskTest, APickOpensTheFlagPointAtItsIndex)
{
    Add(0, QStringLiteral("Stone"));
    const int gate = Add(4, QStringLiteral("Gate"));
    Add(2, QStringLiteral("Well"));
    TEditFlagPointTask &window = Pick(1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.GetCurrentFlagPoint().m_Id, gate);
    EXPECT_EQ(window.GetTitle(), QLatin1String("Gate"));
    EXPECT_EQ(window.GetTitleIcon(), QLatin1String(":/FlagPoints/flagpoint5"));
    ASSERT_EQ(window.GetActionButtons().size(), 5);
    EXPECT_EQ(window.GetActionButtons()[4]->text(), QLatin1String("GPS Drift Correction"));

    window.OnCancel();
    Pick(3);
    EXPECT_FALSE(window.isVisible());
    Pick(-1);
    EXPECT_FALSE(window.isVisible());
}

// Rename takes at most 32 characters, and an empty name too: it is stored, the window
// closes and the pick ends.
TEST_F(TEditFlagPointTaskTest, RenameStoresTheNewNameEvenAnEmptyOne)
{
    const int id = Add(1, QStringLiteral("Stone"));
    TEditFlagPointTask &window = Pick(0);
    QSignalSpy handled(&window, &TEditFlagPointTask::PickHandled);
    window.GetActionButtons()[1]->click();
    TTextEditWidget *editor = window.GetRenameEditor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_GT(editor->width(), 0) << "the operator cannot see what is typed";
    EXPECT_EQ(editor->GetValue(), QLatin1String("Stone"));
    EXPECT_EQ(editor->GetLineEdit()->maxLength(), 32);
    editor->SetValue(QString());
    editor->Finish();
    EXPECT_EQ(Point(id).m_Name, QString());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(handled.count(), 1);
    TVerdaController::StoreFlagPoints();
    const QByteArray stored = FileContents();
    EXPECT_FALSE(stored.contains("Stone"));
}

// Delete and Clear All ask first; No changes nothing, Yes removes, stores and closes;
// Clear All with no flag points still stores and closes.
TEST_F(TEditFlagPointTaskTest, DeleteAndClearAllAskFirst)
{
    Add(1, QStringLiteral("Stone"));
    Add(2, QStringLiteral("Gate"));
    TEditFlagPointTask &window = Pick(0);
    QSignalSpy handled(&window, &TEditFlagPointTask::PickHandled);
    window.GetActionButtons()[2]->click();
    EXPECT_TRUE(window.GetDeleteConfirmation()->isVisible());
    EXPECT_EQ(window.GetDeleteConfirmation()->GetMessage(),
              QLatin1String("Are you sure you want to delete this flag point?"));
    window.GetDeleteConfirmation()->GetAnswerButton(TMessageDialog::NoButton)->click();
    EXPECT_EQ(Points().GetFlagPoints().size(), 2);
    window.GetActionButtons()[2]->click();
    window.GetDeleteConfirmation()->OnYes();
    EXPECT_EQ(Points().GetFlagPoints().size(), 1);
    EXPECT_FALSE(FileContents().contains("Stone"));
    EXPECT_EQ(handled.count(), 1);

    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        Pick(0).show();
        window.GetActionButtons()[3]->click();
        EXPECT_EQ(window.GetClearAllConfirmation()->GetMessage(),
                  QLatin1String("Are you sure you want to clear all flag points?"));
        window.GetClearAllConfirmation()->OnYes();
        EXPECT_TRUE(Points().GetFlagPoints().isEmpty());
        EXPECT_FALSE(FileContents().contains("Gate"));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(handled.count(), 3);
}

// Change opens the add window in change mode on the flag point; its Cancel after a few
// icon presses puts the kind back and stores it, leaving the edit window open; its OK
// stores and closes both.
TEST_F(TEditFlagPointTaskTest, ChangeRestoresTheKindOnCancelAndClosesBothOnOk)
{
    const int id = Add(3, QStringLiteral("Ditch"));
    TEditFlagPointTask &window = Pick(0);
    window.GetActionButtons()[0]->click();
    TFlagPointTask *change = window.GetChangeWindow();
    ASSERT_TRUE(change->isVisible());
    EXPECT_EQ(change->GetMode(), int(TFlagPointTask::ChangeMode));
    change->GetCustomButton()->click();
    change->GetEditor()->GetIconGroup()->button(7)->click();
    change->GetEditor()->GetIconGroup()->button(5)->click();
    change->GetEditor()->GetNameRow()->EnterText(QStringLiteral("Puddle"));
    change->GetEditor()->OnCancel();
    change->OnCancel();
    EXPECT_EQ(Point(id).m_Type, 3);
    EXPECT_EQ(Point(id).m_Name, QLatin1String("Ditch"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Points().GetFlagPoints().size(), 1);

    QSignalSpy handled(&window, &TEditFlagPointTask::PickHandled);
    window.GetActionButtons()[0]->click();
    change->GetPresetGroup()->button(0)->click();
    EXPECT_EQ(Point(id).m_Type, 8);
    EXPECT_TRUE(FileContents().contains("Preset 0"));
    EXPECT_FALSE(change->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(handled.count(), 1);
}

// The drift correction puts the position on the flag point: a flag 100 m north of the
// vehicle needs +100 m north, which is still accepted; 100.01 m is refused with the
// limits in the message, and nothing changes.
TEST_F(TEditFlagPointTaskTest, DriftUpToOneHundredMetresIsOfferedAndBeyondItRefused)
{
    Add(0, QStringLiteral("Flag"));
    const TWorldPoint flag = Points().GetFlagPoints()[0].m_LocalPosition;
    const struct
    {
        float north;
        float east;
        bool offered;
    } cases[] = {
        {100.0f, 0.0f, true},
        {0.0f, -100.0f, true},
        {100.01f, 0.0f, false},
        {0.0f, 100.01f, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.north << " " << c.east);
        // The vehicle south and west of the flag by the case's distances.
        SetPosition(flag.x - c.east, flag.y + c.north);
        TEditFlagPointTask &window = Pick(0);
        double north = 0;
        double east = 0;
        window.ComputeGPSDriftOffsets(north, east);
        EXPECT_NEAR(north, c.north, 1e-3);
        EXPECT_NEAR(east, c.east, 1e-3);
        window.GetActionButtons()[4]->click();
        EXPECT_EQ(window.GetDriftConfirmation()->isVisible(), c.offered);
        EXPECT_EQ(window.GetDriftFailedMessage()->isVisible(), !c.offered);
        if (!c.offered) {
            EXPECT_EQ(window.GetDriftFailedMessage()->GetMessage(),
                      QStringLiteral("Selected flag point is too far, maximum allowed drift is -%1 to %1")
                          .arg(TUnits::GetValueString(100, EUnitsType(1), 0, TUnits::NoThreshold, 1.0f)));
            window.GetDriftFailedMessage()->hide();
        }
        window.GetDriftConfirmation()->hide();
    }
    EXPECT_FALSE(m_Config.HasParam(EParamID(12731)) && m_Config.GetParam(EParamID(12731)).toDouble() != 0.0);
}

// Confirmed, the offsets are computed from the position at that moment on top of those
// in use, stored and handed to the steering link, so that the corrected position is the
// flag point; without a steering link nothing is written. The window stays open.
TEST_F(TEditFlagPointTaskTest, ConfirmedDriftIsStoredAndHandedToTheSteeringLink)
{
    Add(0, QStringLiteral("Flag"));
    const TWorldPoint flag = Points().GetFlagPoints()[0].m_LocalPosition;
    m_Config.SetParam(EParamID(12731), 2.0, false);
    m_Config.SetParam(EParamID(12732), 1.0, false);
    // Received 1 m south and 3 m east of the flag before the present offsets.
    const float receivedX = flag.x + 3.0f;
    const float receivedY = flag.y + 1.0f;
    Build({});
    SetPosition(receivedX + 1.0f, receivedY - 2.0f);
    TEditFlagPointTask &window = Pick(0);
    window.GetActionButtons()[4]->click();
    ASSERT_TRUE(window.GetDriftConfirmation()->isVisible());
    window.GetDriftConfirmation()->OnYes();
    EXPECT_DOUBLE_EQ(m_Config.GetParam(EParamID(12731)).toDouble(), 2.0) << "written without a steering link";

    TOffsetsLink link;
    m_Controller->m_steeringAPI = &link;
    window.GetActionButtons()[4]->click();
    window.GetDriftConfirmation()->OnYes();
    const double north = m_Config.GetParam(EParamID(12731)).toDouble();
    const double east = m_Config.GetParam(EParamID(12732)).toDouble();
    EXPECT_NEAR(north, 2.0 + (-2.0 + 1.0), 1e-4);
    EXPECT_NEAR(east, 1.0 + (-3.0 - 1.0), 1e-4);
    // The GPS input's rule: x + east, y - north, applied to the received position.
    EXPECT_NEAR(receivedX + east, flag.x, 1e-3);
    EXPECT_NEAR(receivedY - north, flag.y, 1e-3);
    EXPECT_EQ(link.m_Calls, 1);
    EXPECT_FLOAT_EQ(link.m_North, float(north));
    EXPECT_FLOAT_EQ(link.m_East, float(east));
    EXPECT_TRUE(window.isVisible());
}

// The map's scene coordinator delivers a pick from its own thread, by the slot's name and
// queued; the window opens in the GUI thread.
TEST_F(TEditFlagPointTaskTest, APickFromTheRenderingThreadArrivesByName)
{
    Add(0, QStringLiteral("Stone"));
    m_Edit = std::make_unique<TEditFlagPointTask>(nullptr);
    TEditFlagPointTask *window = m_Edit.get();
    bool invoked = false;
    QThread *thread = QThread::create([window, &invoked] {
        invoked = QMetaObject::invokeMethod(window, "OnLayerItemPicked", Qt::QueuedConnection, Q_ARG(int, 0));
    });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_TRUE(invoked);
    EXPECT_TRUE(TestSupport::WaitUntil([window] { return window->isVisible(); }, 10000));
    EXPECT_EQ(window->GetTitle(), QLatin1String("Stone"));
}

} // namespace flag_point_windows_test
