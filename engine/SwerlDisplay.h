#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What the switch controller drives while a switch runs: the floating switch display on screen, a
// recording fake in tests. The engine never depends on widgets.
class SwerlDisplay {
public:
    virtual ~SwerlDisplay() = default;

    // A switch to `title` started; `tint` holds the two colours of its gradient.
    virtual void show(const QString& title, const QString& symbol, const QList<QColor>& tint) = 0;
    // The switch ended; `note` is the problem text, empty when there is none.
    virtual void finish(bool ok, const QString& note) = 0;
};
