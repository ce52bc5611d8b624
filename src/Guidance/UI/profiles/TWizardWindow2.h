#ifndef TWIZARDWINDOW2_H
#define TWIZARDWINDOW2_H

#include "TWizardWindow.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

class QStackedWidget;
class TMessageDialog;
class TWizardPage;

// A step-by-step window of numbered pages with named fields: the lowest page id is
// the first page and the highest the last; Previous walks back exactly along the pages
// shown; a page is checked before the wizard moves on; a commit page can be neither
// left backwards nor cancelled; Finish runs when the last page is accepted.
class TWizardWindow2 : public TWizardWindow
{
    Q_OBJECT

public:
    // The face and name of a button whose picture is not among the resources.
    static const QColor StandInFace;
    static const QColor StandInText;

    explicit TWizardWindow2(QWidget *parent);

    void Setup() override;

    // A name must be registered before it holds a value; registering it again keeps
    // the value.
    void RegisterField(const QString &name);
    void SetField(const QString &name, const QVariant &value);
    QVariant GetField(const QString &name) const;

    // A second page for an id is not added.
    void AddPage(int id, TWizardPage *page);
    void ShowPage(int id, bool initialise);
    void Restart();

    TWizardPage *GetPage(int id) const { return m_Pages.value(id, nullptr); }
    TWizardPage *GetCurrentPage() const;
    const std::vector<int> &GetHistory() const { return m_History; }
    QStackedWidget *GetPageStack() const { return m_PageStack; }
    TPushButton *GetPreviousButton() const { return GetControlButton(BackButton); }
    TPushButton *GetNextButton() const { return GetControlButton(NextButton); }
    // Null until first needed.
    TMessageDialog *GetCancelConfirmation() const { return m_CancelConfirmation; }
    TMessageDialog *GetRefusalDialog() const { return m_RefusalDialog; }

public slots:
    void OnOk() override;
    void OnCancel() override;
    void OnNext();
    void OnPrevious();
    void OnCancelConfirmed();

protected:
    // Runs once the last page has been accepted, before the wizard ends.
    virtual void Finish();

private:
    friend class TWizardPage;

    void LayOutPage();
    // The id after the page's in ascending order; -1 after the last.
    int NextPageId(const TWizardPage *page) const;

    QMap<QString, QVariant> m_Fields;
    QMap<int, TWizardPage *> m_Pages;
    QStackedWidget *m_PageStack = nullptr;
    std::vector<int> m_History;
    TMessageDialog *m_CancelConfirmation = nullptr;
    TMessageDialog *m_RefusalDialog = nullptr;
};

#endif
