#pragma once

#include "platform/Timeline.h"

#include <QObject>

// The bounce a symbol plays when asked: it dips, overshoots and settles back to its size. Reduced motion
// plays nothing.
class SymbolBounce : public QObject {
    Q_OBJECT
public:
    explicit SymbolBounce(QObject* parent = nullptr);

    // Starts the bounce again from the beginning.
    void play();
    // The symbol's scale now; 1 at rest.
    qreal scale() const;
    bool isPlaying() const { return m_animation.isRunning(); }

signals:
    void changed();

private:
    platform::Timeline m_animation;
};
