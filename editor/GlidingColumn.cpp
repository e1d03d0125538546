#include "editor/GlidingColumn.h"

#include "look/Mix.h"
#include "look/OpacityFade.h"
#include "look/Theme.h"

#include <QHash>
#include <QWidget>

GlidingColumn::GlidingColumn(QWidget* parent) : QVBoxLayout(parent), m_glide(Theme::smoothSpring, this, 1) {
    connect(&m_glide, &SpringAnimation::valueChanged, this, [this] { step(); });
}

void GlidingColumn::glide(const QList<QWidget*>& entering, const QList<QWidget*>& leaving) {
    m_armed = true;
    for (QWidget* w : entering)
        m_entering.append(w);
    for (QWidget* w : leaving) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_leaving.append(w);
    }
    restart();
}

void GlidingColumn::setGeometry(const QRect& rect) {
    if (!m_armed) return QVBoxLayout::setGeometry(rect);
    QHash<QWidget*, QRect> drawn;
    for (int i = 0; i < count(); ++i)
        if (QWidget* w = itemAt(i)->widget()) drawn.insert(w, w->geometry());
    QVBoxLayout::setGeometry(rect);
    m_motions.clear();
    for (int i = 0; i < count(); ++i) {
        QWidget* w = itemAt(i)->widget();
        if (!w) continue;
        const QRect target = w->geometry();
        // A row that just came in has no place of its own yet: it appears at its new one.
        const bool entering = m_entering.contains(w);
        const QRect from = entering ? target : drawn.value(w, target);
        if (from == target) continue;
        m_motions.append({w, from, target});
        w->setGeometry(from);
    }
    restart();
}

void GlidingColumn::restart() {
    m_glide.jumpTo(0);
    m_glide.animateTo(1);
}

void GlidingColumn::step() {
    const qreal t = m_glide.value();
    // A restart passes through 0 at rest; only the end of the motion is at rest at 1.
    const bool done = !m_glide.isRunning() && t >= 1;
    for (const Motion& motion : std::as_const(m_motions))
        if (motion.widget)
            motion.widget->setGeometry(done ? motion.to
                                            : mix(QRectF(motion.from), QRectF(motion.to), t).toRect());
    for (const QPointer<QWidget>& w : std::as_const(m_entering))
        if (w) showAtOpacity(*w, done ? 1 : t, done);
    for (const QPointer<QWidget>& w : std::as_const(m_leaving)) {
        if (!w) continue;
        if (!done) {
            showAtOpacity(*w, 1 - t);
            continue;
        }
        // Its own menu or drop may still be on the stack.
        w->hide();
        w->deleteLater();
    }
    if (!done) return;
    m_motions.clear();
    m_entering.clear();
    m_leaving.clear();
    m_armed = false;
}
