#ifndef TVTTEXTEDITWIDGET_H
#define TVTTEXTEDITWIDGET_H

#include "Iso_vt_interface.h"

#include <QWidget>

class QLineEdit;

// The on-screen editor of a working set's string: it keeps the string it was given and
// shows its text for editing.
class TVTTextEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TVTTextEditWidget(QWidget *parent);

    // Whether the operator may finish with an empty text.
    void SetAllowEmpty(bool allow) { m_AllowEmpty = allow; }
    bool AllowsEmpty() const { return m_AllowEmpty; }
    // The string to edit; its text is shown.
    void SetVTString(const Iso::VT_String &string);
    // The string as the operator has edited it.
    Iso::VT_String GetVTString() const;
    QString GetText() const;
    void SetText(const QString &text);

    // The operator finishes, or leaves without a text.
    void Finish();
    void CancelEdit();

signals:
    void NewText(QString text);
    void Cancel();

private:
    QLineEdit *m_Edit;
    Iso::VT_String m_String;
    bool m_AllowEmpty = false;
};

#endif
