#pragma once

#include "look/AnimatedButton.h"
#include "look/ButtonLabel.h"

// The quiet secondary button: a medium-weight label in the primary text style, brightening under the
// pointer over a faint capsule.
struct QuietButtonStyle {
    struct State {
        qreal hover = 0;
        qreal press = 0;
        bool enabled = true;
    };
    struct Look {
        qreal scale;
        qreal textOpacity;
        qreal fillOpacity;
        qreal opacity;
    };
    static Look look(const State& state);

    static QSizeF capsuleSize(const ButtonLabel& label);
    // `primary` is the primary text colour of the surroundings.
    static void paint(QPainter& painter, const QRectF& capsule, const ButtonLabel& label,
                      const QColor& primary, const State& state);
};

// A push button in QuietButtonStyle, its text colour taken from its palette's primary style.
class QuietButton : public AnimatedButton {
    Q_OBJECT
public:
    explicit QuietButton(const QString& text, QWidget* parent = nullptr);

    void setLabelSymbol(const std::optional<QString>& symbol);
    QuietButtonStyle::State state() const { return {hoverProgress(), pressProgress(), isEnabled()}; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> m_labelSymbol;
};
