#ifndef ELEMENT_WIDGET_H
#define ELEMENT_WIDGET_H

#include "Element.h"
#include "TWindow.h"
#include "Task.h"

#include <QPointer>
#include <QVector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class TTextEditWidget;

namespace TC::Task_data::UI {

class Config;
class Listed_rows;

// Shows one element of the task data. Editable, it is the element's editor: a row for
// each attribute the configuration offers of those the element needs (its name, its area,
// the customer, farm, field and worker it belongs to, a task's status), OK writes them
// into the element and Cancel leaves it as it was. Given the task data itself, it lists
// the tasks and fields the configuration offers; a touch on one edits it in the same
// window, whose OK or Cancel then goes back to the list.
class Element_widget : public TWindow
{
    Q_OBJECT

public:
    Element_widget(QWidget *parent, const Elements::Client::Element &element);

    void Setup() override;
    void ShowWindow(bool restore) override;

    void Set_element(const Elements::Client::Element &element);
    const Elements::Client::Element &Get_element() const { return m_Element; }

    // What the editor offers; not owned.
    void set_config(Config *config) { m_Config = config; }
    Config *get_config() const { return m_Config; }
    // Edits the element as a member of the task data's list (a Task_data list id); with
    // add the element joins the task data when it is not part of it yet.
    void set_element(const Elements::Client::Element &element, bool editable,
                     const Elements::Client::Task_data &taskData, int listId, bool add);
    bool is_editable() const { return m_Editable; }
    // The editor's copy action on a task of the task data it edits: the copy joins that
    // task data under a new identifier, and the configuration prepares it before it is
    // offered. Invalid when the editor is read-only or the task belongs to no task data.
    Elements::Client::Task copy_task(const Elements::Client::Task &task);
    Elements::Client::Task_data get_taskdata() const { return m_TaskData; }
    int get_list_id() const { return m_ListId; }
    // The attributes the editor shows, by the configuration's names ("designator").
    QStringList shown_attributes() const;
    // A window of its content's size, at least that wide, in the middle of what it lies
    // over: the task-data windows are shown so.
    static void place_centred(QWidget *window, int width);
    // The height of the rows and buttons of the task-data windows: a finger hits them.
    static constexpr int touch_height = 48;

public slots:
    void OnOk() override;
    void OnCancel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // One attribute of the element as the editor offers it.
    struct SRow
    {
        QString name;
        // The words the form shows before the row.
        QString label;
        QString key;
        // The code of the element a link names; empty for a value of the element's own.
        QString linkCode;
        // A name typed that names no element of the code adds one.
        bool adds = false;
        // A value of the element's own chosen from the values the standard gives it.
        bool fixedValues = false;
        QLineEdit *text = nullptr;
        QComboBox *choice = nullptr;
    };

    void BuildRows();
    void ClearRows();
    // The task data's elements that the editor edits, as the configuration offers them.
    void ListElements();
    void OpenListed(const QModelIndex &index);
    // From a listed element's editor back to the list.
    void BackToList();
    // The element of the link's code that the row names: the one chosen, or a new one of
    // the name typed; invalid for none.
    Elements::Client::Element LinkTarget(const SRow &row);
    // The field of the row that takes a text: its own, or that of its list of names; null
    // for a row that only chooses.
    static QLineEdit *TextField(const SRow &row);
    // A touch panel has no keys: a touched field types in the console's text editor, over
    // the field, on the on-screen keyboard.
    void EditText(const SRow &row);

    Elements::Client::Element m_Element;
    QLabel *m_Designator;
    QFormLayout *m_Form = nullptr;
    QPushButton *m_OkButton = nullptr;
    QPushButton *m_CancelButton = nullptr;
    QVector<SRow> m_Rows;
    QListView *m_List = nullptr;
    Listed_rows *m_Listed = nullptr;
    TTextEditWidget *m_TextEditor = nullptr;
    // The field the text editor types for; it goes with its row.
    QPointer<QLineEdit> m_EditedField;
    // The task data whose list a listed element was opened from; invalid otherwise.
    Elements::Client::Task_data m_ListedFrom;
    Config *m_Config = nullptr;
    Elements::Client::Task_data m_TaskData;
    int m_ListId = -1;
    bool m_Editable = false;
};

} // namespace TC::Task_data::UI

#endif
