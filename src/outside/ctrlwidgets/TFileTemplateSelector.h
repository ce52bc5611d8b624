#ifndef TFILETEMPLATESELECTOR_H
#define TFILETEMPLATESELECTOR_H

#include "TFileListControl.h"

#include <QFileInfo>

// Browses a tree of templates below a folder of the internal drive: folders are opened
// until one holds a template, which is then chosen. A template is a folder that holds
// the template file itself, or a file of the tree.
class TFileTemplateSelector : public TFileListControl
{
    Q_OBJECT

public:
    // root: the templates' folder on the internal drive; templateFile: the file whose
    // presence makes a folder a template.
    TFileTemplateSelector(QWidget *parent, const QString &root, const QString &templateFile);

    void Setup();
    // The tree from its top again.
    void LoadTemplates();
    bool AtTopLevel() const { return IsTopLevel(); }
    // Whether a click on the row does something: every listed row does.
    bool IsClickAllowed(int row) const;
    // Highlights the row (the list's own Click announces the press).
    void OnClickAction(int row);
    // Whether the row is a folder to open rather than a template to choose.
    bool IsFolderToOpen(int row) const;
    // Opens the highlighted folder when it is one to open.
    void OpenSelectedFolder();
    // Every level lists a "None" entry first, which chooses no template.
    void SetNoneEntry(bool none);
    static const QString NoneEntry;
    bool IsNoneSelected() const;

public slots:
    void OnUp();
    // The highlighted entry: a template is chosen (TemplateSelected), a folder opened.
    void OnOK();

signals:
    void TemplateSelected(QFileInfo entry);

protected:
    void ListRefreshed() override;

private:
    QString m_Root;
    QString m_TemplateFile;
    bool m_NoneEntry = false;
};

#endif
