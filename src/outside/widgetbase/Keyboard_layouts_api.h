#ifndef KEYBOARD_LAYOUTS_API_H
#define KEYBOARD_LAYOUTS_API_H

#include <QChar>
#include <QString>

// What an editor hands the on-screen keyboard besides its own layouts: the characters
// its keys may enter, and a check the keyboard asks before a key changes the text.
namespace Keyboard_layouts_api {

class Charset
{
public:
    explicit Charset(const QString &characters) : m_characters(characters) {}

    bool contains(QChar key) const { return m_characters.contains(key); }
    QString characters() const { return m_characters; }

private:
    QString m_characters;
};

class KeyCheck
{
public:
    virtual ~KeyCheck() = default;

    // Whether the text may be appended, can be written in the target's encoding, fits
    // its storage; whether the storage is full already; whether the key may be used.
    virtual bool can_append(const QString &text) = 0;
    virtual bool can_encode(const QString &text) = 0;
    virtual bool can_fit_storage(const QString &text) = 0;
    virtual bool is_storage_full() = 0;
    virtual bool is_key_allowed(QChar key) = 0;
};

} // namespace Keyboard_layouts_api

#endif
