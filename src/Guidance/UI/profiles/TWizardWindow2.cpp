#include "TWizardWindow2.h"

#include "ScreenGlobals.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TWizardPage.h"

#include <QPixmap>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>

const QColor TWizardWindow2::StandInFace(225, 228, 232);
const QColor TWizardWindow2::StandInText(40, 40, 40);

TWizardWindow2::TWizardWindow2(QWidget *parent)
    : TWizardWindow(parent)
{
}

void TWizardWindow2::Setup()
{
    TWizardWindow::Setup();
    QWidget *content = GetContentWidget();
    // The stack's width comes from the content area's, which the window's layout gives it
    // only once it has run: on a window never shown the stack, and the pages in it, would
    // get a hidden widget's default width. A wizard whose owner chose no width is a task
    // window of the usual width.
    if (minimumWidth() != maximumWidth())
        setFixedWidth(TASK_WINDOW_WIDTH);
    if (layout())
        layout()->activate();
    m_PageStack = new QStackedWidget(content);
    m_PageStack->setFixedWidth(qMax(0, content->width() - 2 * content->x()));
    AddWidgetToLayout(m_PageStack);
    for (TWizardPage *page : qAsConst(m_Pages))
        m_PageStack->addWidget(page);
    // Where the Back and Next pictures are not among the resources, their faces show the
    // names on a light face, as the menus' elements do.
    GetPreviousButton()->SetPictureStandIn(tr("Back"), StandInFace, StandInText);
    GetNextButton()->SetPictureStandIn(tr("Next"), StandInFace, StandInText);
    connect(GetPreviousButton(), &QPushButton::clicked, this, &TWizardWindow2::OnPrevious);
    connect(GetNextButton(), &QPushButton::clicked, this, &TWizardWindow2::OnNext);
}

void TWizardWindow2::RegisterField(const QString &name)
{
    if (!m_Fields.contains(name))
        m_Fields.insert(name, QVariant());
}

void TWizardWindow2::SetField(const QString &name, const QVariant &value)
{
    auto field = m_Fields.find(name);
    if (field != m_Fields.end())
        *field = value;
}

QVariant TWizardWindow2::GetField(const QString &name) const
{
    return m_Fields.value(name);
}

void TWizardWindow2::AddPage(int id, TWizardPage *page)
{
    if (!page || m_Pages.contains(id))
        return;
    page->m_Wizard = this;
    m_Pages.insert(id, page);
    // Pages added before the stack exists join it when Setup makes it.
    if (m_PageStack)
        m_PageStack->addWidget(page);
    for (const QString &name : qAsConst(page->m_PendingFields))
        RegisterField(name);
}

int TWizardWindow2::NextPageId(const TWizardPage *page) const
{
    for (auto entry = m_Pages.constBegin(); entry != m_Pages.constEnd(); ++entry) {
        if (entry.value() != page)
            continue;
        ++entry;
        return entry == m_Pages.constEnd() ? -1 : entry.key();
    }
    return -1;
}

TWizardPage *TWizardWindow2::GetCurrentPage() const
{
    return m_History.empty() ? nullptr : m_Pages.value(m_History.back(), nullptr);
}

void TWizardWindow2::ShowPage(int id, bool initialise)
{
    SetupIfRequired();
    TWizardPage *page = m_Pages.value(id, nullptr);
    if (!page)
        return;
    if (initialise)
        page->InitialisePage();
    m_History.push_back(id);

    const bool first = id == m_Pages.firstKey();
    const bool last = id == m_Pages.lastKey();
    const bool commit = page->IsCommitPage();
    GetPreviousButton()->setEnabled(!first && !commit);
    SetButtonVisibility(GetPreviousButton(), !commit);
    SetButtonVisibility(GetCancelButton(), !commit);
    GetNextButton()->setEnabled(!last);
    SetButtonVisibility(GetNextButton(), !last);
    SetButtonVisibility(GetOkButton(), last);
    PositionControlButtons();

    SetStepTitle(page->GetStepTitle());
    SetInstructionText(page->GetInstructionText());
    m_PageStack->setCurrentWidget(page);
    LayOutPage();
}

void TWizardWindow2::LayOutPage()
{
    // The window grows with its page, but never below three quarters of the tallest
    // task window. The page sits in the content's column right below the instruction.
    const int end = GetInstructionTextEndPosition().y();
    const int height =
        qMax(int(0.75 * MAX_TASK_WINDOW_HEIGHT), TASK_WINDOW_HEIGHT + m_PageStack->sizeHint().height() + end);
    m_PageStack->setFixedHeight(qMax(0, height - TASK_WINDOW_HEIGHT - end));
    setFixedHeight(height);
    update();
}

void TWizardWindow2::Restart()
{
    m_History.clear();
    ShowPage(0, true);
}

void TWizardWindow2::OnOk()
{
    OnNext();
}

void TWizardWindow2::OnNext()
{
    SetupIfRequired();
    if (m_History.empty())
        return;
    const int id = m_History.back();
    TWizardPage *page = m_Pages.value(id, nullptr);
    if (!page)
        return;
    page->Validate();
    if (!page->IsValid()) {
        if (!m_RefusalDialog) {
            m_RefusalDialog =
                new TMessageDialog(this, tr("Cannot Proceed"), QString(), TMessageDialog::OkDialog, false, QPixmap());
            m_RefusalDialog->Setup();
        }
        m_RefusalDialog->SetMessage(page->GetValidationMessage());
        m_RefusalDialog->ShowWindow(false);
        return;
    }
    if (id == m_Pages.lastKey()) {
        Finish();
        TWizardWindow::OnOk();
        return;
    }
    ShowPage(page->GetNextPageId(), true);
}

void TWizardWindow2::OnPrevious()
{
    if (m_History.size() < 2)
        return;
    m_History.pop_back();
    const int id = m_History.back();
    m_History.pop_back();
    ShowPage(id, false);
}

void TWizardWindow2::OnCancel()
{
    if (!m_CancelConfirmation) {
        m_CancelConfirmation = new TMessageDialog(this, tr("Cancel"), tr("Are you sure you want to cancel?"),
                                                  TMessageDialog::OkCancelDialog, false, QPixmap());
        connect(m_CancelConfirmation, &TWindow::Ok, this, &TWizardWindow2::OnCancelConfirmed);
    }
    m_CancelConfirmation->ShowWindow(false);
}

void TWizardWindow2::OnCancelConfirmed()
{
    TWizardWindow::OnCancel();
}

void TWizardWindow2::Finish()
{
}
