#include "TTextEditWidget.h"

#include "ScreenGlobals.h"
#include "TKeyboard.h"
#include "TScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The keys' rows: digits and letters as on a keyboard, the last row for the keys that
// do not type a character of their own row.
const char *const KeyRows[] = {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm._@"};
constexpr int KeyColumns = 10;
constexpr int KeyRowCount = int(sizeof KeyRows / sizeof *KeyRows) + 1;
// A key a finger hits: no key row lower than this.
constexpr int SmallestKeyHeight = 34;

} // namespace

TTextEditWidget::TTextEditWidget(QWidget *parent)
    : QWidget(parent)
    , m_Edit(new QLineEdit(this))
    , m_Prompt(new QLabel(this))
    , m_Bar(new QWidget(this))
{
    // OK and Cancel beside the field, for a finger as for the Enter key.
    m_Edit->setParent(m_Bar);
    m_Prompt->setParent(m_Bar);
    m_Prompt->setObjectName(QStringLiteral("TextEditPrompt"));
    m_Prompt->hide();
    auto *layout = new QHBoxLayout(m_Bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Prompt);
    layout->addWidget(m_Edit, 1);
    auto *ok = new QPushButton(tr("OK"), m_Bar);
    ok->setObjectName(QStringLiteral("TextEditOK"));
    auto *cancel = new QPushButton(tr("Cancel"), m_Bar);
    cancel->setObjectName(QStringLiteral("TextEditCancel"));
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &TTextEditWidget::Finish);
    connect(cancel, &QPushButton::clicked, this, &TTextEditWidget::CancelEdit);
    setAutoFillBackground(true);
    connect(m_Edit, &QLineEdit::returnPressed, this, &TTextEditWidget::Finish);
    connect(m_Edit, &QLineEdit::textEdited, this, &TTextEditWidget::OnTextEdited);
    // A touch panel has no keys of its own: the editor types on the main screen's
    // on-screen keyboard, in the operator's layout.
    if (MainScreen)
        m_Keyboard = MainScreen->GetKeyboard();
    hide();
}

void TTextEditWidget::SetValue(const QString &text)
{
    m_Edit->setText(text);
    m_LastText = m_Edit->text();
}

QString TTextEditWidget::GetValue() const
{
    return m_Edit->text();
}

void TTextEditWidget::SetMaxLength(int length)
{
    m_Edit->setMaxLength(length);
}

int TTextEditWidget::GetMaxLength() const
{
    return m_Edit->maxLength();
}

void TTextEditWidget::ValidateEdit(QChar)
{
}

void TTextEditWidget::Finish()
{
    if (m_Edit->text().isEmpty() && !m_AllowEmpty)
        return;
    hide();
    emit NewText(m_Edit->text());
}

void TTextEditWidget::CancelEdit()
{
    hide();
    emit Cancel();
}

// One character more, just before the cursor, was typed; anything else came without a key.
void TTextEditWidget::OnTextEdited(const QString &text)
{
    QChar key;
    const int cursor = m_Edit->cursorPosition();
    if (text.size() == m_LastText.size() + 1 && cursor > 0
        && text.left(cursor - 1) + text.mid(cursor) == m_LastText)
        key = text.at(cursor - 1);
    ValidateEdit(key);
    m_LastText = m_Edit->text();
}

void TTextEditWidget::SetHideButtonPress(bool hide)
{
    m_HideButtonPress = hide;
    m_Edit->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
}

void TTextEditWidget::SetPrompt(const QString &prompt)
{
    m_Prompt->setText(prompt);
    m_Prompt->setVisible(!prompt.isEmpty());
}

void TTextEditWidget::SetGeometry(const QRect &area)
{
    const QRect room = parentWidget() ? parentWidget()->rect() : area;
    QRect field = area;
    if (area.isEmpty()) {
        // A field of a finger's height across the top of the room.
        field = QRect(room.topLeft(), QSize(room.width(), std::max(m_Bar->sizeHint().height(), SmallestKeyHeight + 6)));
    }
    if (!m_Keyboard) {
        m_FieldTop = -1;
        setGeometry(area.isEmpty() ? field : area);
    } else {
        PlaceWithKeys(field, room);
    }
    LayOut();
}

void TTextEditWidget::PlaceWithKeys(const QRect &field, const QRect &room)
{
    const int below = room.bottom() - field.bottom();
    const int above = field.top() - room.top();
    QRect area = field;
    if (below >= above)
        area.setBottom(room.bottom());
    else
        area.setTop(room.top());
    m_FieldTop = field.top() - area.top();
    m_FieldHeight = field.height();
    setGeometry(area);
}

void TTextEditWidget::ShowAt(const QRect &field, const QRect &room)
{
    if (!m_Keyboard) {
        m_FieldTop = -1;
        setGeometry(field);
    } else {
        PlaceWithKeys(field, room);
    }
    LayOut();
    show();
    raise();
}

void TTextEditWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// The field takes the keys of a hardware keyboard while the editor is open: left with
// the row beneath, they would change the row, and OK would then write the editor's text
// over them.
void TTextEditWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_Edit->setFocus(Qt::OtherFocusReason);
}

// The field's row where it was placed (at the top without a place), the keys in the rest
// when they fit.
void TTextEditWidget::LayOut()
{
    const int fieldHeight = m_FieldTop < 0 ? std::min(height(), m_Bar->sizeHint().height()) : m_FieldHeight;
    const int fieldTop = m_FieldTop < 0 ? 0 : m_FieldTop;
    const int rest = height() - fieldHeight;
    const bool keys = m_Keyboard && rest >= KeyRowCount * SmallestKeyHeight;
    m_Bar->setGeometry(0, fieldTop, width(), keys || m_FieldTop >= 0 ? fieldHeight : height());
    if (keys && !m_Keys)
        BuildKeys();
    if (!m_Keys)
        return;
    m_Keys->setVisible(keys);
    if (keys)
        m_Keys->setGeometry(0, fieldTop == 0 ? fieldHeight : 0, width(), rest);
}

void TTextEditWidget::BuildKeys()
{
    m_Keys = new QWidget(this);
    m_Keys->setObjectName(QStringLiteral("OnScreenKeyboard"));
    auto *grid = new QGridLayout(m_Keys);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    const auto key = [this](const QString &text, const QString &name) {
        auto *button = new QPushButton(text, m_Keys);
        button->setObjectName(name);
        // The field keeps the focus, and its cursor, while the keys are touched.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(SmallestKeyHeight - 3);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        return button;
    };
    int row = 0;
    for (const char *keys : KeyRows) {
        const QString characters = QString::fromLatin1(keys);
        for (int column = 0; column < characters.size(); ++column) {
            const QChar character = characters.at(column);
            QPushButton *button = key(QString(character), QStringLiteral("Key ") + character);
            grid->addWidget(button, row, column);
            if (character.isLetter())
                m_LetterKeys << button;
            connect(button, &QPushButton::clicked, this, [this, button] { TypeKey(button->text().at(0)); });
        }
        ++row;
    }
    QPushButton *shift = key(tr("Shift"), QStringLiteral("Key Shift"));
    shift->setCheckable(true);
    connect(shift, &QPushButton::toggled, this, &TTextEditWidget::ShiftKeys);
    grid->addWidget(shift, row, 0, 1, 2);
    QPushButton *space = key(tr("Space"), QStringLiteral("Key Space"));
    connect(space, &QPushButton::clicked, this, [this] { TypeKey(QLatin1Char(' ')); });
    grid->addWidget(space, row, 2, 1, KeyColumns - 4);
    QPushButton *back = key(tr("Delete"), QStringLiteral("Key Delete"));
    connect(back, &QPushButton::clicked, this, [this] {
        m_Edit->backspace();
        OnTextEdited(m_Edit->text());
    });
    grid->addWidget(back, row, KeyColumns - 2, 1, 2);
}

void TTextEditWidget::ShiftKeys(bool shifted)
{
    m_Shifted = shifted;
    for (QPushButton *button : m_LetterKeys)
        button->setText(shifted ? button->text().toUpper() : button->text().toLower());
}

// A key typed as a hardware key would type it: at the cursor, within the field's length
// and validator, and only where the editor's own character set and check take it.
void TTextEditWidget::TypeKey(QChar character)
{
    if (m_Keyboard && m_Keyboard->HasExternalLayout()) {
        const auto charset = m_Keyboard->GetExternalCharset();
        if (charset && !charset->contains(character))
            return;
        Keyboard_layouts_api::KeyCheck *check = m_Keyboard->GetExternalKeyCheck();
        if (check && (!check->is_key_allowed(character) || !check->can_append(QString(character))))
            return;
    }
    const QString before = m_Edit->text();
    m_Edit->insert(QString(character));
    if (m_Edit->text() != before)
        OnTextEdited(m_Edit->text());
}
