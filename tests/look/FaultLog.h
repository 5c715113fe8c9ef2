// The faults a walk through the windows finds, each told once with the first view that shows it.
#pragma once

#include <QDebug>
#include <QMap>
#include <QStringList>

class FaultLog {
public:
    void add(const QStringList& faults, const QString& where)
    {
        for (const QString& fault : faults)
            views_[fault] << where;
    }

    // One line per fault, with its first view and how many others show it; each also written as a warning.
    QStringList report() const
    {
        QStringList lines;
        for (auto it = views_.cbegin(); it != views_.cend(); ++it)
            lines << it.key() + it.value().first()
                         + (it.value().size() > 1 ? QStringLiteral(" and %1 more").arg(it.value().size() - 1)
                                                  : QString());
        for (const QString& line : lines)
            qWarning().noquote() << line;
        return lines;
    }

private:
    QMap<QString, QStringList> views_;
};
