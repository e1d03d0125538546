#pragma once

#include "look/PressScaleStyle.h"
#include "look/SpringAnimation.h"
#include "look/SymbolBounce.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace Metrics::glanceCard {
inline constexpr qreal radius = 18;
inline constexpr qreal margin = 16;
inline constexpr qreal spacing = 6;
inline constexpr qreal symbolSize = 15;
inline constexpr qreal valueSize = 30;
inline constexpr qreal labelSize = 13;
inline constexpr qreal detailSize = 11;
inline constexpr int detailLines = 2;
inline constexpr qreal hoverTintOpacity = 0.18;
inline constexpr qreal hoverLift = 2;
inline constexpr qreal pressedScale = 0.97;
inline constexpr qreal valueRoll = 0.6; // of the value's height, how far an old value leaves upwards
inline constexpr qreal minWidth = 120;
inline constexpr int labelLines = 3; // a narrow card wraps its label rather than cutting it
inline constexpr qreal preferredWidth = 220;
} // namespace Metrics::glanceCard

// One card of the home screen's summary row: a symbol, a big value, a label and a short detail on glass.
// A click runs the action, with no haptic of its own. Under the pointer the card lifts, its glass takes a
// deep violet tint and its symbol bounces, once on every change of the pointer's hover.
class GlanceCard : public PressScaleButton {
    Q_OBJECT
public:
    GlanceCard(QString value, QString label, QString detail, QString symbol, std::function<void()> action,
               QWidget* parent = nullptr);

    // A new value rolls in from below, the old one leaving upwards.
    void setValue(const QString& value, bool animated = true);
    void setLabel(const QString& label);
    const QString& value() const { return m_value; }
    const QString& label() const { return m_label; }
    const QString& detail() const { return m_detail; }
    const QString& symbol() const { return m_symbol; }

    qreal tintOpacity() const;
    qreal lift() const;
    const SymbolBounce& bounce() const { return m_bounce; }

    // `text` broken into at most `lines` lines of `width`; the last one elided when text is left over.
    static QStringList wrapped(const QString& text, const QFont& font, qreal width, int lines);
    // The detail as drawn, in the card's width now.
    QStringList detailLines() const;
    // The label as drawn, in the card's width now: as many lines as it needs.
    QStringList labelLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A label wrapped in a narrow card makes the card taller.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;
    bool hitButton(const QPoint& pos) const override;
    qreal focusRingRadius() const override;

private:
    QStringList labelLines(qreal width) const;
    QRectF cardRect() const;

    QString m_value;
    QString m_previousValue;
    QString m_label;
    QString m_detail;
    QString m_symbol;
    std::function<void()> m_action;
    SymbolBounce m_bounce;
    SpringAnimation m_valueChange;
};
