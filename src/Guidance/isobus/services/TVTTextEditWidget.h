#ifndef TVTTEXTEDITWIDGET_H
#define TVTTEXTEDITWIDGET_H

#include "Iso_vt_interface.h"
#include "Keyboard_layouts_api.h"
#include "TTextEditWidget.h"

#include <memory>

// The keyboard's check of a working set's string: what the string can encode and store,
// and the characters its input field offers.
class TVTKeyCheck : public Keyboard_layouts_api::KeyCheck
{
public:
    explicit TVTKeyCheck(const Iso::VT_String *string) : m_string(string) {}

    bool can_append(const QString &text) override { return m_string->can_append(text); }
    bool can_encode(const QString &text) override { return m_string->can_encode(text); }
    bool can_fit_storage(const QString &text) override { return m_string->can_fit_storage(text); }
    bool is_storage_full() override { return m_string->is_storage_full(); }
    bool is_key_allowed(QChar key) override;

private:
    const Iso::VT_String *m_string;
};

// The on-screen editor of a working set's string: every change must be one the string
// can take, else it is undone; while shown, the keyboard offers the string's characters.
class TVTTextEditWidget : public TTextEditWidget
{
    Q_OBJECT

public:
    explicit TVTTextEditWidget(QWidget *parent);
    ~TVTTextEditWidget() override;

    // The string to edit; its text is shown.
    void setVTString(const Iso::VT_String &vtString);
    // The string as the operator has edited it: the last text it accepted.
    Iso::VT_String GetVTString() const { return m_vtString; }
    TVTKeyCheck *GetKeyCheck() const { return m_keyCheck.get(); }

    void ValidateEdit(QChar key) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnUserEditCancelled();
    void OnUserEditStringDone(QString text);

private:
    void InstallExternalLayout();
    void EndExternalLayout();
    // The last accepted text back in the field, the cursor where it was.
    void Undo(int cursor);

    Iso::VT_String m_vtString;
    bool m_externalLayout = false;
    std::unique_ptr<TVTKeyCheck> m_keyCheck;
};

#endif
