#ifndef TTEXTEDITWIDGET_H
#define TTEXTEDITWIDGET_H

#include <QChar>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TKeyboard;

// A one-line text editor over a field of the screen: OK hands the text on, Cancel
// leaves it. It may type with the on-screen keyboard, whose keys it lays out in the room
// it is given beside the field, so that a touch panel without keys types too; subclasses
// check every change through ValidateEdit.
class TTextEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TTextEditWidget(QWidget *parent);

    void SetValue(const QString &text);
    QString GetValue() const;
    void SetMaxLength(int length);
    int GetMaxLength() const;
    // Whether OK may hand on an empty text.
    void SetAllowEmpty(bool allow) { m_AllowEmpty = allow; }
    bool AllowsEmpty() const { return m_AllowEmpty; }
    // The on-screen keyboard the editor types with; the main screen's by default, none
    // without a main screen. Not owned.
    void SetKeyboard(TKeyboard *keyboard) { m_Keyboard = keyboard; }
    TKeyboard *GetKeyboard() const { return m_Keyboard; }
    QLineEdit *GetLineEdit() const { return m_Edit; }
    // What the field asks for ("Implement Name"), shown before it while the editor is open,
    // since the field covers the row or list that said so; none by default.
    void SetPrompt(const QString &prompt);
    // The editor at that place of its parent, the keys in the rest of the parent (as
    // ShowAt). An empty area places the editor itself: across its parent's top, the
    // keys below. Not shown by this.
    void SetGeometry(const QRect &area);
    // Shows the editor with its field, OK and Cancel at the field's place in the parent;
    // with an on-screen keyboard its keys take the room's part below the field, or above
    // it where more is left there. The editor shown by a plain geometry shows no keys
    // unless that geometry leaves room for them under the field.
    void ShowAt(const QRect &field, const QRect &room);

    // After every change the operator made to the text: the character entered, or the
    // null character when the change came without one (a deletion, a paste). Nothing
    // in the base.
    virtual void ValidateEdit(QChar key);

signals:
    void Cancel();
    void NewText(QString text);

public slots:
    // OK: the editor closes with its text, unless an empty one is not allowed.
    void Finish();
    void CancelEdit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void OnTextEdited(const QString &text);
    void BuildKeys();
    void LayOut();
    void PlaceWithKeys(const QRect &field, const QRect &room);
    void TypeKey(QChar key);
    void ShiftKeys(bool shifted);

    QLineEdit *m_Edit;
    QLabel *m_Prompt;
    QWidget *m_Bar;
    QWidget *m_Keys = nullptr;
    QList<QPushButton *> m_LetterKeys;
    bool m_Shifted = false;
    // The field's row inside the editor: its top and height; -1 lays it at the top.
    int m_FieldTop = -1;
    int m_FieldHeight = 0;
    QString m_LastText;
    TKeyboard *m_Keyboard = nullptr;
    bool m_AllowEmpty = false;

public:
    // Whether the editor hides the field that shows the value it started from; it
    // still edits the value.
    void SetHideValueField(bool hide) { m_HideValueField = hide; }
    bool IsValueFieldHidden() const { return m_HideValueField; }

private:
    bool m_HideValueField = false;

public:
    // Whether the editor keeps the keys the operator presses from being seen (no key
    // highlight, no echo beside the field), so that a remote viewer cannot read a secret
    // as it is typed.
    void SetHideButtonPress(bool hide);
    bool IsButtonPressHidden() const { return m_HideButtonPress; }

private:
    bool m_HideButtonPress = false;
};

#endif
