#ifndef LOG_BUDGET_H
#define LOG_BUDGET_H

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

// What the stack writes about a peer that misbehaves, bounded: a sender that reconnects or
// refuses again and again, or many at once, write no more than a few lines a minute for
// each key (a process, a cause) and in all. The lines left out are counted and their
// number told with the next line that is written.
class Log_budget
{
public:
    static constexpr qint64 WindowMs = 60000;

    explicit Log_budget(int linesPerKey = 5, int linesInAll = 20)
        : m_linesPerKey(linesPerKey)
        , m_linesInAll(linesInAll)
    {
    }

    // Whether a line about that key may be written now; a refused one is counted.
    bool Allow(qint64 key)
    {
        const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        if (now - m_allStart >= WindowMs) {
            m_allStart = now;
            m_all = 0;
        }
        if (m_keys.size() > 4096) {
            for (auto it = m_keys.begin(); it != m_keys.end();)
                it = now - it->second.start >= WindowMs ? m_keys.erase(it) : std::next(it);
        }
        Window &own = m_keys[key];
        if (own.lines == 0 || now - own.start >= WindowMs) {
            own.start = now;
            own.lines = 0;
        }
        if (own.lines >= m_linesPerKey || m_all >= m_linesInAll) {
            ++m_leftOut;
            return false;
        }
        ++own.lines;
        ++m_all;
        return true;
    }
    // Writes the line (which ends without a newline) to stderr, with the lines left out
    // before it.
    void Write(const char *line)
    {
        if (m_leftOut)
            std::fprintf(stderr, "%s (%llu like lines left out before)\n", line,
                         static_cast<unsigned long long>(m_leftOut));
        else
            std::fprintf(stderr, "%s\n", line);
        m_leftOut = 0;
    }
    quint64 LeftOut() const { return m_leftOut; }
    // The lines left out since the last one written, for a line written elsewhere; counted
    // afresh from now.
    quint64 TakeLeftOut()
    {
        const quint64 leftOut = m_leftOut;
        m_leftOut = 0;
        return leftOut;
    }

private:
    struct Window
    {
        qint64 start = 0;
        int lines = 0;
    };
    const int m_linesPerKey;
    const int m_linesInAll;
    std::map<qint64, Window> m_keys;
    qint64 m_allStart = std::numeric_limits<qint64>::min() / 2;
    int m_all = 0;
    quint64 m_leftOut = 0;
};

#endif
