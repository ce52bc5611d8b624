#include "TJobExportOptionsWindow.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "UIColors.h"

namespace {

struct SOptionText
{
    const char *text;
    const char *untranslated;
    const char *toolTip;
    const char *toolTipComment;
    bool checked;
};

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
    for (int id = 0; id < OptionCount; ++id) {
        auto *button = new TPushButton(this, QString(), SharedPixmapId(0), SharedPixmapId(1), id, QString());
        button->setCheckable(true);
        button->SetBackgroundChecked(SharedPixmapId(6));
        m_Options[id] = button;
    }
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
    m_Caption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(15);
    font.setWeight(75);
    m_Caption.setFont(font);
    QPalette palette = m_Caption.palette();
    palette.setColor(QPalette::WindowText, regularTextColor);
    m_Caption.setPalette(palette);
    m_Caption.SetLeftMargin(5);
    AddWidgetToLayout(&m_Caption);
    for (TPushButton *button : m_Options)
        AddWidgetToLayout(button);
}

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
    TTaskWindow::OnOk();
    TJobExportOptions options;
    options.autoAdjustRanges = m_Options[AutoAdjustRangesOption]->isChecked();
    options.createShapeFiles = m_Options[CreateShapeFilesOption]->isChecked();
    options.taskDataFiles = m_Options[TaskDataFilesOption]->isChecked();
    options.perPointDataFiles = m_Options[PerPointDataFilesOption]->isChecked();
    emit JobExportOptionsSelected(options);
}
