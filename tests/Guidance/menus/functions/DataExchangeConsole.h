#ifndef DATAEXCHANGECONSOLE_H
#define DATAEXCHANGECONSOLE_H

#include "ControllerConsole.h"
#include "FeatureQueries.h"
#include "TBaseECUDeviceLogic.h"
#include "TDataExchangeFunctions.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TJobExportOptionsWindow.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "FeatureNumbers.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace DataExchange {

constexpr int ExportFailedScreen = 53;
constexpr int ImportTaskDataScreen = 183;
constexpr int ExportTaskDataScreen = 184;
constexpr int ExportTaskReportScreen = 189;
constexpr int CropSensorFeature = 96;

// A window that only needs to be there.
class TPlainWindow : public TWindow
{
public:
    explicit TPlainWindow(QWidget *parent) : TWindow(parent) {}
};

inline QList<TMessageDialog *> ShownDialogs(const QString &title)
{
    QList<TMessageDialog *> shown;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<TMessageDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->GetTitle() == title)
            shown.append(dialog);
    }
    return shown;
}

} // namespace DataExchange

// The central controller as the console builds it, held before its threads start, with
// a simulated implement whose master switch the test sets, a main screen, the job
// controller, a USB folder the test adds or takes away and an active job folder.
class DataExchangeConsole : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        m_Screen.Setup();
        m_Screen.show();
        MainScreen = &m_Screen;
    }

    void TearDown() override
    {
        m_Functions.reset();
        LendIsoManager(m_OwnIso);
        if (m_Iso) {
            m_Iso->Stop();
            m_Iso->wait();
        }
        m_Jobs.reset();
        for (TMessageDialog *dialog : DataExchange::ShownDialogs(QStringLiteral("Operation Not Permitted")))
            delete dialog;
        TScreenNavigator::RemoveAllScreens();
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        SetAppFeatures(nullptr);
        MainScreen = nullptr;
        ControllerConsole::TearDown();
    }

    TDataExchangeFunctions &Console(const std::set<int> &enabled = {})
    {
        m_Functions.reset();
        LendIsoManager(m_OwnIso);
        // The feature set is made anew with the controller.
        SetAppFeatures(nullptr);
        std::set<int> available = enabled;
        available.insert(0);
        Build(available, enabled, 4);
        m_OwnIso = m_Controller->m_isoManager;
        // The controller's own link never started: none until the test lends its own.
        LendIsoManager(m_Iso.get());
        SetAppFeatures(m_Features.get());
        m_Jobs = std::make_unique<TJobController>(m_Features.get());
        SetMasterSwitch(false);
        m_Functions = std::make_unique<TDataExchangeFunctions>();
        return *m_Functions;
    }

    void SetMasterSwitch(bool on)
    {
        TBaseECUDeviceLogic *device = m_Controller->GetFeatureManager()->GetDeviceLogic();
        ASSERT_NE(device, nullptr);
        device->SetMasterSwitchOn(on);
    }

    void SetUSBDrive(bool present)
    {
        QDir usb(m_Temp.filePath(QStringLiteral("root/media/usb")));
        if (present)
            ASSERT_TRUE(usb.mkpath(QStringLiteral(".")));
        else
            usb.removeRecursively();
    }

    // An active job folder of that name, holding the given entries.
    QString MakeJob(const QString &name, const QStringList &entries)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("Jobs/") + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString &entry : entries) {
            if (entry.contains('.')) {
                QFile file(folder + '/' + entry);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            } else {
                EXPECT_TRUE(QDir(folder).mkdir(entry));
            }
        }
        TSystemSettingsProxy().SetActiveJobFolder(folder);
        return folder;
    }

    TJobExportOptionsWindow &Options()
    {
        return dynamic_cast<TJobExportOptionsWindow &>(m_Functions->GetExportOptionsWindow());
    }

    bool OptionShown(int id) { return !Options().GetOptionButton(id)->isHidden(); }

    bool OperationActive() const { return m_Controller->IsJobFieldOrTaskDataOperationActive(); }

    // A running link to the task controller, lent to the controller, with a task data
    // read from the internal drive.
    TISO_Manager &StartIsoManager()
    {
        m_Iso = std::make_unique<TISO_Manager>();
        m_Iso->start();
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Iso->GetIsoManager() != nullptr; }));
        const QString file = m_Drive.filePath(QStringLiteral("TASKDATA.XML"));
        EXPECT_TRUE(TestSupport::WriteFile(file, "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" "
                                                 "VersionMinor=\"0\"/>\n"));
        EXPECT_TRUE(m_Iso->CreateTaskData(file));
        LendIsoManager(m_Iso.get());
        return *m_Iso;
    }

    // The controller deletes the link it holds: its own goes back before it does.
    void LendIsoManager(TISO_Manager *iso)
    {
        if (m_Controller)
            m_Controller->m_isoManager = iso;
    }

    TScreen m_Screen;
    std::unique_ptr<TJobController> m_Jobs;
    std::unique_ptr<TISO_Manager> m_Iso;
    TISO_Manager *m_OwnIso = nullptr;
    std::unique_ptr<TDataExchangeFunctions> m_Functions;
};

#endif
