#pragma once

#include "look/SpringAnimation.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVBoxLayout>

// The column of the sidebar's list. After glide() its next layout passes, until the motion ends, move each
// widget from where it is drawn to its new place with the page spring instead of jumping there; rows that
// came in fade in at their place, and rows that left (already out of the column) fade out where they were
// and are deleted. Without glide() it lays out as a plain column, so a resize never animates.
class GlidingColumn : public QVBoxLayout {
public:
    explicit GlidingColumn(QWidget* parent);

    void glide(const QList<QWidget*>& entering, const QList<QWidget*>& leaving);

    bool isGliding() const { return m_armed; }

    void setGeometry(const QRect& rect) override;

private:
    struct Motion {
        QPointer<QWidget> widget;
        QRect from;
        QRect to;
    };

    void restart();
    void step();

    QList<Motion> m_motions;
    QList<QPointer<QWidget>> m_entering;
    QList<QPointer<QWidget>> m_leaving;
    SpringAnimation m_glide;
    bool m_armed = false;
};
