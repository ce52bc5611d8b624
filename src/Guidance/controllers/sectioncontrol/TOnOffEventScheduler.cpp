#include "TOnOffEventScheduler.h"

#include <algorithm>

namespace {

// Whole milliseconds, the integer part of seconds x 1000 + 0.5, so that e.g. 0.3 s is
// 300 ms. A float holds 24 significant bits and 1000 takes 10, so the product and the
// added half are exact in a double: the answer is that of extended precision, without
// the x87 unit's slow conversion to an integer, and this runs for every scheduler of
// every section each epoch.
std::int32_t Milliseconds(float seconds)
{
    return static_cast<std::int32_t>(static_cast<double>(seconds) * 1000.0 + 0.5);
}

} // namespace

void TOnOffEventScheduler::SStage::SetLength(std::int32_t newLength)
{
    fallback = false;
    if (newLength == length)
        return;
    length = newLength;
    history.clear();
    history.emplace_front(false, newLength);
    Settle();
}

void TOnOffEventScheduler::SStage::Settle()
{
    output = history.empty() ? fallback : history.back().first;
    // A stage set to a negative length starts from a run that the first feed clamps.
    single = history.size() == 1 && history.back().second >= 0;
}

void TOnOffEventScheduler::SStage::Feed(bool state, std::int32_t step)
{
    // Most stages of a boom hold one state for long stretches: the one run would grow by
    // the step and lose it again at its old end.
    if (single && step >= 0 && output == state)
        return;
    if (!history.empty() && history.front().first == state)
        history.front().second += step;
    else
        history.emplace_front(state, step);

    // An entry run down to exactly zero stays until the next feed removes time.
    std::int32_t remaining = step;
    while (remaining > 0) {
        auto &oldest = history.back();
        if (oldest.second >= remaining || history.size() == 1) {
            oldest.second = std::max(oldest.second - remaining, 0);
            break;
        }
        remaining -= oldest.second;
        history.pop_back();
    }
    Settle();
}

void TOnOffEventScheduler::SetTimes(float onDelay, float offDelay)
{
    const bool onIsLonger = onDelay > offDelay;
    if (onIsLonger) {
        m_delay.SetLength(Milliseconds(offDelay));
        m_filter.SetLength(Milliseconds(onDelay - offDelay));
    } else {
        m_delay.SetLength(Milliseconds(onDelay));
        m_filter.SetLength(Milliseconds(offDelay - onDelay));
    }
    m_onIsLonger = onIsLonger;
    Settle();
}

// A stage of one run fed its own state keeps it; the filter's verdict is then that run's
// state, which the delay, of one run of the same state, keeps too.
void TOnOffEventScheduler::Settle()
{
    m_output = m_delay.output;
    const bool steady = m_delay.single && (m_filter.length == 0 || (m_filter.single && m_filter.output == m_delay.output));
    m_settled = steady ? std::int8_t(m_delay.output) : std::int8_t(-1);
}

void TOnOffEventScheduler::Update(bool state, float dt)
{
    const std::int32_t step = Milliseconds(dt);
    if (m_settled == std::int8_t(state) && step >= 0)
        return;
    if (m_filter.length == 0) {
        m_delay.Feed(state, step);
    } else {
        m_filter.Feed(state, step);
        const auto isOn = [](const std::pair<bool, std::int32_t> &entry) { return entry.first; };
        const bool verdict = m_filter.single ? m_filter.output
            : m_onIsLonger                   ? std::all_of(m_filter.history.begin(), m_filter.history.end(), isOn)
                                             : std::any_of(m_filter.history.begin(), m_filter.history.end(), isOn);
        m_delay.Feed(verdict, step);
    }
    Settle();
}
