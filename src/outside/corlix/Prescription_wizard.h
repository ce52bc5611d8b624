#ifndef PRESCRIPTION_WIZARD_H
#define PRESCRIPTION_WIZARD_H

#include "Task.h"
#include "TWindow.h"

#include <QFileInfo>
#include <QList>
#include <QSet>

class QLabel;

namespace TC::Task_data::UI {

// Leads the operator through giving a task's prescription to the implement's channels.
class Prescription_wizard : public TWindow
{
    Q_OBJECT

public:
    // A drive prescriptions may be read from.
    struct Drive
    {
        QFileInfo info;
        QString name;
    };

    // standalone: the wizard runs on its own, not as a step of the task chooser.
    Prescription_wizard(QWidget *parent, bool standalone);

    // Shows the task the wizard is for and how its prescription reaches the console; no
    // prescription is set up in the wizard itself yet: Close leaves it as canceled().
    void Setup() override;
    void ShowWindow(bool restore) override;

    bool Is_standalone() const { return m_Standalone; }

    void set_drives(const QList<Drive> &drives) { m_Drives = drives; }
    QList<Drive> get_drives() const { return m_Drives; }
    // With restricted true only these devices (ISO NAMEs) are offered.
    void set_restricted_devices(const QSet<quint64> &devices, bool restricted)
    {
        m_Devices = devices;
        m_Restricted = restricted;
    }
    QSet<quint64> get_restricted_devices() const { return m_Devices; }
    bool is_restricted() const { return m_Restricted; }
    void set_allow_grid_setup(bool allow) { m_AllowGridSetup = allow; }
    bool is_grid_setup_allowed() const { return m_AllowGridSetup; }
    // Locked: the prescription of a running task is shown, not changed.
    void set_locked_mode(bool locked) { m_Locked = locked; }
    bool is_locked_mode() const { return m_Locked; }
    void set_task(const Elements::Client::Task &task, bool editable)
    {
        m_Task = task;
        m_TaskEditable = editable;
    }
    Elements::Client::Task get_task() const { return m_Task; }
    bool is_task_editable() const { return m_TaskEditable; }

public slots:
    void OnCancel() override;

signals:
    // The prescription was given to the channels, could not be, or the operator left.
    void apply_success();
    void apply_fail();
    void canceled();

private:
    QLabel *m_TaskName = nullptr;
    bool m_Standalone;
    QList<Drive> m_Drives;
    QSet<quint64> m_Devices;
    bool m_Restricted = false;
    bool m_AllowGridSetup = true;
    bool m_Locked = false;
    Elements::Client::Task m_Task;
    bool m_TaskEditable = false;
};

} // namespace TC::Task_data::UI

#endif
