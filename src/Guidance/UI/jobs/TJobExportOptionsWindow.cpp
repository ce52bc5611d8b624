/*
 * Offers four check buttons for a job report export and emits their states as one record on OK.
 * The constructor makes the buttons and fills them from OptionTexts, with one number serving as
 * button id, table row and option index. The defaults are set there and not in Setup or at each
 * showing, so a later showing starts from the last choice.
 */
#include "TJobExportOptionsWindow.h"

#include "JobExportWidgets.h"
#include "TPushButton.h"

namespace {

// The shown and the untranslated text are kept apart because they can differ, as "Task Data" and
// "Task Data Files" do. The comment goes to tr() as the disambiguation of the tool tip.
struct SOptionText
{
    const char *text;
    const char *untranslated;
    const char *toolTip;
    const char *toolTipComment;
    bool checked;
};

// The context named in the macros must be the class's own, since tr() looks the texts up under it.
const SOptionText OptionTexts[TJobExportOptionsWindow::OptionCount] = {
    {QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Auto Adjust Ranges"), "Auto Adjust Ranges",
     QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Auto adjusts the layer ranges in the job report"), "ToolTip", true},
    {QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Create Shape Files"), "Create Shape Files",
     QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Create Shape Files"), "Tooltip", false},
    {QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Task Data"), "Task Data Files",
     QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Task Data Files"), "Tooltip", true},
    {QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Per Point Data"), "Per Point Data Files",
     QT_TRANSLATE_NOOP("TJobExportOptionsWindow", "Per Point Data Files"), "Tooltip", true},
};

} // namespace

TJobExportOptionsWindow::TJobExportOptionsWindow(QWidget *parent)
    : TTaskWindow(parent)
{
    for (int id = 0; id < OptionCount; ++id)
        m_Options[id] = JobExportWidgets::NewCheckButton(this, id);
    for (int id = 0; id < OptionCount; ++id) {
        const SOptionText &option = OptionTexts[id];
        m_Options[id]->SetText(tr(option.text), QString::fromLatin1(option.untranslated), true, QString(), false);
        m_Options[id]->SetToolTip(tr(option.toolTip, option.toolTipComment));
        m_Options[id]->setChecked(option.checked);
    }
}

void TJobExportOptionsWindow::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("Job Report Options"));
    m_Caption.setText(tr("Select Option(s)"));
    JobExportWidgets::StyleCaption(m_Caption);
    AddWidgetToLayout(&m_Caption);
    for (TPushButton *button : m_Options)
        AddWidgetToLayout(button);
}

// Each call adds a connection, so a receiver registered twice is told twice. The connection ends
// when the window or the receiver is destroyed.
void TJobExportOptionsWindow::NotifyOptionsSelected(QObject *receiver,
                                                    const std::function<void(TJobExportOptions)> &selected,
                                                    Qt::ConnectionType type)
{
    connect(this, &TJobExportOptionsWindow::JobExportOptionsSelected, receiver, selected, type);
}

// An index outside the table does nothing, as GetOptionButton returns null for it.
void TJobExportOptionsWindow::SetOptionVisible(int index, bool visible)
{
    if (TPushButton *button = GetOptionButton(index))
        button->setVisible(visible);
}

TPushButton *TJobExportOptionsWindow::GetOptionButton(int index) const
{
    return index >= 0 && index < OptionCount ? m_Options[index] : nullptr;
}

void TJobExportOptionsWindow::OnOk()
{
    // The states are read after the base class has handled OK, so closing the window must not
    // change the buttons.
    TTaskWindow::OnOk();
    TJobExportOptions options;
    options.autoAdjustRanges = m_Options[AutoAdjustRangesOption]->isChecked();
    options.createShapeFiles = m_Options[CreateShapeFilesOption]->isChecked();
    options.taskDataFiles = m_Options[TaskDataFilesOption]->isChecked();
    options.perPointDataFiles = m_Options[PerPointDataFilesOption]->isChecked();
    emit JobExportOptionsSelected(options);
}
