#ifndef EDITCONTAINER_H
#define EDITCONTAINER_H

#include <QList>

// The values of an edit property or row: the text of a text property at index 0, or
// the option texts of a choice. Reading past the end gives the container's default.
template <typename T>
class EditContainer
{
public:
    EditContainer() = default;
    explicit EditContainer(const T &defaultValue) : m_Default(defaultValue) {}

    int size() const { return m_Values.size(); }
    bool isEmpty() const { return m_Values.isEmpty(); }
    void append(const T &value) { m_Values.append(value); }
    void clear() { m_Values.clear(); }
    // The value at index, the default beyond the end (and before the start).
    T at(int index) const { return index >= 0 && index < m_Values.size() ? m_Values[index] : m_Default; }
    T value(int index) const { return at(index); }
    void replace(int index, const T &value) { m_Values.replace(index, value); }
    // Sets the value at index, growing the container with default values up to it; a
    // negative index is ignored.
    void setAt(int index, const T &value)
    {
        if (index < 0)
            return;
        while (m_Values.size() <= index)
            m_Values.append(m_Default);
        m_Values[index] = value;
    }
    const T &defaultValue() const { return m_Default; }
    const QList<T> &values() const { return m_Values; }

private:
    QList<T> m_Values;
    T m_Default {};
};

#endif
