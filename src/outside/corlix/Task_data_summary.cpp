#include "Task_data_summary.h"

#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace TC::Task_data::Elements::Enhanced {

namespace {

// A field in double quotes when it holds the separator, a quote or a line end.
QString Field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The area total that the task's implements logged last, in square metres: the sum of
// the total areas of its last time element; 0 when none logged one.
qint64 LoggedAreaTotal(const Client::Task &task)
{
    constexpr quint16 TotalAreaDdi = 0x0074;
    if (task.num_times() == 0)
        return 0;
    const Client::Time time(task.get_time(task.num_times() - 1));
    qint64 total = 0;
    for (int index = 0; index < time.num_data_log_values(); ++index) {
        const Client::Data_log_value value = time.get_data_log_values(index);
        if (value.ddi().get() == TotalAreaDdi)
            total += value.value().get();
    }
    return total;
}

} // namespace

bool Task_data::write_csv_summary(const QString &folder, QChar separator, QChar decimal, const QString &name,
                                  const QHash<QString, double> &workedAreas) const
{
    if (!m_Root.valid() || name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    QSaveFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    const QStringList header {QStringLiteral("Task"),        QStringLiteral("Customer"),
                              QStringLiteral("Farm"),        QStringLiteral("Partfield"),
                              QStringLiteral("Area (ha)"),   QStringLiteral("Status"),
                              QStringLiteral("Time logs"),   QStringLiteral("Device allocations"),
                              QStringLiteral("Product allocations"), QStringLiteral("Treatment zones"),
                              QStringLiteral("Worked area (ha)")};
    out << header.join(separator) << "\r\n";
    const int tasks = m_Root.num_tasks();
    for (int index = 0; index < tasks; ++index) {
        // A stop ends the summary unwritten: what stands at the name is never half of one.
        if (Client::stop_requested())
            return false;
        const Client::Task task = m_Root.get_tasks(index);
        const Client::Partfield partfield = task.get_partfield();
        quint32 area = 0;
        const QString hectares = partfield.area().get(area)
            ? QString::number(area / 10000.0, 'f', 4).replace(QLatin1Char('.'), decimal)
            : QString();
        // What the implements counted, else what the console counted: a missing total is
        // no area of 0.
        const qint64 logged = LoggedAreaTotal(task);
        const double worked = logged > 0 ? double(logged) : workedAreas.value(task.get_id_as_string(), -1.0);
        const QString workedHectares = worked >= 0.0
            ? QString::number(worked / 10000.0, 'f', 4).replace(QLatin1Char('.'), decimal)
            : QString();
        const QStringList row {Field(task.GetDesignator(), separator),
                               Field(task.customer().target().GetDesignator(), separator),
                               Field(task.farm().target().GetDesignator(), separator),
                               Field(partfield.GetDesignator(), separator),
                               Field(hectares, separator),
                               QString::number(task.status().get()),
                               QString::number(task.num_time_logs()),
                               QString::number(task.num_device_allocation()),
                               QString::number(task.num_product_allocation()),
                               QString::number(task.num_treatment_zones()),
                               Field(workedHectares, separator)};
        out << row.join(separator) << "\r\n";
    }
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

} // namespace TC::Task_data::Elements::Enhanced
