#ifndef LINESWIZARDCONSOLE_H
#define LINESWIZARDCONSOLE_H

#include "../../controllers/field/ControlledTrafficConsole.h"

#include "TControlledTrafficGenerationWizard.h"
#include "TFileListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QTest>
#include <QWidget>

// A wizard that makes project lines, on the main background of a console in the
// project-lines guidance mode of its active field, beside the controlled-traffic
// manager, which runs in its own thread once a test starts it.
class LinesWizardConsole : public ControlledTrafficConsole
{
protected:
    static constexpr int ProjectLinesMode = 5;

    void SetUp() override
    {
        ControlledTrafficConsole::SetUp();
        SetMode(ProjectLinesMode);
        m_Background.resize(800, 600);
        m_Background.show();
    }

    void TearDown() override
    {
        delete m_Wizard;
        m_Light.m_controlledTrafficManager = nullptr;
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        ControlledTrafficConsole::TearDown();
    }

    QString LinesFolder() const { return FieldFolder() + "/" + TSystemSettings::ProjectLinesFolder; }

    // The wizard shown as the new project lines wizard shows it; with connected, beside
    // the controlled-traffic manager.
    template <typename TWizard>
    TWizard &OpenWizard(bool connected)
    {
        if (!m_Wizard) {
            if (connected)
                m_Light.m_controlledTrafficManager = &m_Manager;
            m_Wizard = new TWizard(&m_Background);
            m_Wizard->MakeSystemConnections();
        }
        m_Wizard->ShowWindow(false);
        return static_cast<TWizard &>(*m_Wizard);
    }

    // The list's row of that text, -1 when it has none.
    int Row(const QString &text) const
    {
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            if (List()->GetItemText(row) == text)
                return row;
        }
        return -1;
    }
    // The operator touches the entry.
    void Pick(const QString &entry) { List()->ReleaseOnRow(Row(entry)); }
    QPushButton *Next() const { return m_Wizard->GetControlButton(TWizardWindow::NextButton); }
    QPushButton *Back() const { return m_Wizard->GetControlButton(TWizardWindow::BackButton); }
    TFileListControl *List() const { return m_Wizard->GetFileList(); }
    TPropertyWidget *Row() const { return m_Wizard->GetPropertyWidget(); }
    // The refusal shown, as title: text; empty when none is.
    QString Message() const
    {
        TMessageDialog &dialog = m_Wizard->GetMessageDialog();
        return dialog.isVisible() ? dialog.GetTitle() + ": " + dialog.GetMessage() : QString();
    }
    void Type(const QString &name)
    {
        m_Wizard->GetMessageDialog().hide();
        Row()->EnterText(name);
    }
    void Enter(double value)
    {
        m_Wizard->GetMessageDialog().hide();
        Row()->EnterNumber(value);
    }
    void WaitForStep(int step)
    {
        ASSERT_TRUE(QTest::qWaitFor([this, step] { return m_Wizard->GetCurrentStep() == step; }, 30000));
    }

    QWidget m_Background;
    TControlledTrafficGenerationWizard *m_Wizard = nullptr;
};

#endif
