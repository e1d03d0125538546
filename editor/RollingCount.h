#pragma once

#include "look/SpringAnimation.h"

#include <QString>
#include <QWidget>

// The editor's app count: the characters that changed roll, the new ones in from below while the old
// ones leave upwards, the way a count going up moves whichever way it changed; the rest of the text
// (" apps", a leading digit that stayed) holds still.
class RollingCount : public QWidget {
    Q_OBJECT
public:
    explicit RollingCount(QString text, QWidget* parent = nullptr);

    // A change of text cut into what stays before the change, the old and new characters in between,
    // and what stays after them.
    struct Change {
        QString before;
        QString leaving;
        QString entering;
        QString after;
        friend bool operator==(const Change&, const Change&) = default;
    };
    static Change change(const QString& from, const QString& to);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // 0 when a change begins, 1 once the new text stands alone.
    qreal progress() const { return m_roll.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QString m_previous;
    SpringAnimation m_roll;
};
