#pragma once

#include "look/AnimatedButton.h"
#include "look/ButtonLabel.h"
#include "look/OverhangItem.h"
#include "platform/Timeline.h"

#include <QColor>
#include <QLayoutItem>
#include <QList>
#include <optional>

// The prominent call-to-action: a capsule filled with `tint` from leading to trailing, white semibold
// title, optional bold symbol after it, a coloured shadow, and a light that sweeps across on hover.
struct SwerlButtonStyle {
    std::optional<QString> symbol;
    QList<QColor> tint; // at least one colour; the shadow takes the last

    // What the button's state is at one instant: spring progresses and the sheen's place.
    struct State {
        qreal hover = 0;
        qreal press = 0;
        qreal sheen = -1.0; // the light's offset in button widths; -1 is off the button
        bool enabled = true;
    };
    // What the state makes of the body; the shadow blends from its resting to its hovered drawing.
    struct Look {
        qreal scale;
        qreal opacity;
        qreal symbolShift;
    };
    static Look look(const State& state);

    // The capsule a label needs.
    QSizeF capsuleSize(const ButtonLabel& label) const;
    // Room beyond the capsule for its shadow at its largest, on every side.
    static qreal shadowRoom();
    // The light as drawn at `sheen`, in the capsule's coordinates (clipped to the capsule when painted).
    static QRectF sheenRect(const QRectF& capsule, qreal sheen);

    void paint(QPainter& painter, const QRectF& capsule, const ButtonLabel& label, const State& state) const;
};

class QBoxLayout;

// A push button in SwerlButtonStyle. Its widget reaches beyond the capsule by `shadowRoom()` on every side
// so the shadow is never cut; `capsuleRect()` is the visible button, and only it takes clicks and hover.
// Layouts hold it through `SwerlButtonItem` (`addSwerlButton`) and hand placement `setCapsuleGeometry`,
// so spacing and padding count from the capsule, not from the shadow's room.
class SwerlButton : public AnimatedButton {
    Q_OBJECT
public:
    SwerlButton(const QString& text, SwerlButtonStyle style, QWidget* parent = nullptr);

    // A symbol drawn before the title, as a label with an icon shows it.
    void setLabelSymbol(const std::optional<QString>& symbol);
    const SwerlButtonStyle& style() const { return m_style; }
    void setButtonStyle(SwerlButtonStyle style);
    SwerlButtonStyle::State state() const;
    QRectF capsuleRect() const { return contentsRect(); }
    QSize capsuleSizeHint() const;
    // Places the widget so that its capsule lies on `capsule`, in the parent's coordinates.
    void setCapsuleGeometry(const QRect& capsule);
    bool isSheenRunning() const { return m_sheen.isRunning(); }
    qreal sheen() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& pos) const override;
    bool hoverArea(const QPoint& pos) const override { return hitButton(pos); }
    QRectF focusRingRect() const override { return capsuleRect(); }
    void paintEvent(QPaintEvent*) override;
    void hoverChanged(bool hovered) override;
    void changeEvent(QEvent* event) override;

private:
    SwerlButtonStyle m_style;
    std::optional<QString> m_labelSymbol;
    platform::Timeline m_sheen;
};

// A layout's hold on a SwerlButton: the layout sizes, spaces and aligns the capsule as it would any
// widget, and the widget reaches past it by the shadow's room, which the parent must have free around
// the layout's rectangle.
class SwerlButtonItem : public OverhangItem {
public:
    explicit SwerlButtonItem(SwerlButton* button);

protected:
    void placeContents(const QRect& capsule) override;
};

// Adds `button` to the end of `layout`, held by its capsule.
void addSwerlButton(QBoxLayout& layout, SwerlButton* button, Qt::Alignment alignment = {});
