#include "onboarding/OnboardingIntro.h"

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "look/Blur.h"
#include "look/BrandLockup.h"
#include "look/Layer.h"
#include "look/SwerlButton.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "onboarding/IntroScene.h"
#include "onboarding/OnboardingModel.h"
#include "services/ScreenServices.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::intro;

namespace {

QFont headlineFont() {
    return Theme::systemFont(m::headlineSize, QFont::Medium);
}
QFont capabilityFont() {
    return Theme::systemFont(m::capabilityTextSize, QFont::Medium);
}

// Scales about `centre` and then moves by `offset`, as a view's scale and offset combine.
QTransform scaledAbout(const QPointF& centre, qreal scale, QPointF offset) {
    QTransform t;
    t.translate(centre.x() + offset.x(), centre.y() + offset.y());
    t.scale(scale, scale);
    t.translate(-centre.x(), -centre.y());
    return t;
}

} // namespace

const QList<std::pair<QString, QString>>& OnboardingIntro::capabilityLines() {
    static const QList<std::pair<QString, QString>> lines{
        {"square.stack.3d.up.fill", QStringLiteral("Guarda tu Dock en modos: Trabajo, Developer, Diseño…")},
        {"menubar.rectangle", QStringLiteral("Cámbialo con un clic desde la barra de menús.")},
        {"arrow.uturn.backward.circle.fill", QStringLiteral("Al salir, tu Dock vuelve a como lo tenías.")},
    };
    return lines;
}

OnboardingIntro::OnboardingIntro(OnboardingModel& model, bool reduceMotion, QWidget* parent)
    : OnboardingPage(model, parent), m_reduceMotion(reduceMotion), m_clock(m::frameInterval, this),
      m_images(model.services().workspace()),
      m_lockup(new BrandLockup(m::lockupHeight, true, m::wordColor, this)),
      m_start(new SwerlButton(
          QStringLiteral("Empezar"),
          SwerlButtonStyle{QStringLiteral("arrow.right"), {Theme::violet, Theme::deepViolet}}, this)),
      m_startOpacity(new QGraphicsOpacityEffect(m_start)) {
    m_lockup->setAccessibleName(QStringLiteral("Quorvane"));
    m_lockup->hide();
    m_start->setGraphicsEffect(m_startOpacity);
    connect(m_start, &QAbstractButton::clicked, this, [this] {
        if (IntroScene::buttonTakesClicks(time())) this->model().next();
    });
    connect(&m_clock, &StepClock::frame, this, &OnboardingIntro::frame);
    setDefaultButton(m_start);
    place();
}

double OnboardingIntro::time() const {
    return m_reduceMotion ? IntroScene::finalTime : m_clock.seconds();
}

QAbstractButton* OnboardingIntro::defaultButton() const {
    return IntroScene::buttonTakesClicks(time()) ? m_start : nullptr;
}

void OnboardingIntro::onAppear() {
    // The sets are read once per appearance; a later change of the Dock or the catalogue keeps them.
    const ScreenServices& services = model().services();
    const AppCatalog& catalog = services.catalog();
    m_setA =
        IntroScene::firstSet(DockEngine::dockItems(services.dock().readPersistentApps()), catalog.apps());
    m_setB = IntroScene::secondSet(catalog.byID(), catalog.apps(), int(m_setA.size()));
    m_clock.start(!m_reduceMotion);
    frame();
}

void OnboardingIntro::onDisappear() {
    m_clock.stop();
}

void OnboardingIntro::frame() {
    place();
    update();
    // Nothing moves any more once the button has faded in.
    if (time() > IntroScene::finalTime) m_clock.stop();
}

void OnboardingIntro::resizeEvent(QResizeEvent*) {
    place();
}

OnboardingIntro::Layout OnboardingIntro::layout() const {
    const qreal headline = QFontMetricsF(headlineFont()).height();
    const QSizeF button = m_start->capsuleSizeHint();
    const QSizeF lockup = m_lockup->sizeHint();
    const qreal fixed = m::headerHeight + m::titleTopPadding + m::lockupHeight + m::titleSpacing + headline +
                        m::capabilitiesTopPadding + m::capabilitiesHeight + button.height() +
                        m::buttonBottomPadding;
    const qreal space = qMax(0.0, (height() - fixed) / 2);
    const qreal w = width();
    Layout l;
    qreal y = space;
    l.header = {0, y, w, m::headerHeight};
    y += m::headerHeight + m::titleTopPadding;
    l.lockup = {(w - lockup.width()) / 2, y, lockup.width(), m::lockupHeight};
    y += m::lockupHeight + m::titleSpacing;
    l.headline = {0, y, w, headline};
    y += headline + m::capabilitiesTopPadding;
    l.capabilities = {0, y, w, m::capabilitiesHeight};
    y += m::capabilitiesHeight + space;
    l.button = {(w - button.width()) / 2, y, button.width(), button.height()};
    return l;
}

void OnboardingIntro::place() {
    const double t = time();
    const Layout l = layout();
    const IntroScene::Lockup lockup = IntroScene::lockup(t);
    // The live mark, waving, once it stands still in place; before, a drawing of it comes in.
    const bool arrived = lockup.opacity >= 1 && lockup.offsetY <= 0 && lockup.blur <= 0;
    m_lockup->setGeometry(l.lockup.toAlignedRect());
    m_lockup->setVisible(arrived && isVisible());
    m_start->setCapsuleGeometry(l.button.toAlignedRect());
    const qreal opacity = IntroScene::buttonOpacity(t);
    m_startOpacity->setOpacity(opacity);
    m_startOpacity->setEnabled(opacity < 1);
    m_start->setAttribute(Qt::WA_TransparentForMouseEvents, !IntroScene::buttonTakesClicks(t));
}

void OnboardingIntro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = time();
    const Layout l = layout();

    p.save();
    p.setTransform(
        scaledAbout(l.header.center(), IntroScene::headerScale(t), {0, IntroScene::headerOffsetY(t)}), true);
    paintBaseLine(p, l.header, t);
    paintIcons(p, l.header, t);
    p.restore();

    paintLockup(p, l.lockup, t);

    p.setOpacity(IntroScene::headlineOpacity(t));
    p.setFont(headlineFont());
    p.setPen(Theme::withOpacity(Qt::white, m::headlineOpacity));
    p.drawText(l.headline, Qt::AlignCenter, QStringLiteral("Un Dock para cada momento."));
    p.setOpacity(1);

    paintCapabilities(p, l.capabilities, t - IntroScene::capabilitiesDelay);
}

void OnboardingIntro::paintBaseLine(QPainter& p, const QRectF& canvas, double t) {
    const qreal progress = IntroScene::lineProgress(t);
    const qreal cx = canvas.center().x();
    const qreal y = canvas.top() + m::lineY * canvas.height();
    const qreal length = m::lineLength * canvas.width();
    if (progress > 0) {
        QLinearGradient shading(cx - length / 2, y, cx + length / 2, y);
        shading.setStops(Theme::glowGradient);
        const QLineF line(cx - progress * length / 2, y, cx + progress * length / 2, y);
        const auto stroke = [&](QPainter& q, qreal width) {
            QPen pen(QBrush(shading), width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            q.setPen(pen);
            q.drawLine(line);
        };
        const QString key = QStringLiteral("introLine|%1|%2").arg(progress, 0, 'f', 4).arg(length);
        const QRectF bounds(cx - length / 2 - m::lineGlowWidth, y - m::lineGlowWidth,
                            length + 2 * m::lineGlowWidth, 2 * m::lineGlowWidth);
        paintBlurred(p, key + "|glow", bounds, m::lineGlowBlur,
                     [&](QPainter& q) { stroke(q, m::lineGlowWidth); });
        p.save();
        p.setOpacity(m::lineHaloOpacity);
        paintBlurred(p, key + "|halo", bounds, m::lineHaloBlur,
                     [&](QPainter& q) { stroke(q, m::lineHaloWidth); });
        p.restore();
        stroke(p, m::lineCoreWidth);
    }
    if (const auto dot = IntroScene::dotPosition(t)) {
        const QPointF centre(cx - length / 2 + length * *dot, y);
        const QRectF halo(centre.x() - m::dotHaloWidth / 2, centre.y() - m::dotHaloHeight / 2,
                          m::dotHaloWidth, m::dotHaloHeight);
        paintBlurred(p, QStringLiteral("introDot"), halo, m::dotHaloBlur, [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(Qt::white);
            q.drawEllipse(halo);
        });
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(centre, m::dotDiameter / 2, m::dotDiameter / 2);
    }
}

QTransform OnboardingIntro::iconTransform(const IntroScene::Icon& icon, QPointF centre) {
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    // A turn about the vertical axis seen from `flipPerspective` away, so the card narrows in depth.
    const qreal angle = qDegreesToRadians(icon.angle);
    turn = QTransform(std::cos(angle), 0, -std::sin(angle) / m::flipPerspective, 0, 1, 0, 0, 0, 1) * turn;
    turn.scale(icon.scale, icon.scale);
    return turn;
}

QPainterPath OnboardingIntro::iconOutline(const IntroScene::Icon& icon, QPointF centre) {
    const qreal side = m::iconSize;
    QPainterPath square;
    square.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), side * 0.22, side * 0.22);
    return iconTransform(icon, centre).map(square);
}

void OnboardingIntro::paintIcons(QPainter& p, const QRectF& header, double t) {
    const int n = int(m_setA.size());
    if (n == 0) return;
    const qreal rowWidth = m::iconSize * n + m::iconSpacing * (n - 1);
    const qreal left = header.center().x() - rowWidth / 2;
    const qreal cy = header.center().y() - m::iconRowLift;
    for (int i = 0; i < n; ++i) {
        const IntroScene::Icon icon = IntroScene::icon(t, i, n);
        if (icon.opacity <= 0) continue;
        const DockItem& item = icon.secondFace && i < m_setB.size() ? m_setB.at(i) : m_setA.at(i);
        const QPointF centre(left + m::iconSize / 2 + i * (m::iconSize + m::iconSpacing), cy + icon.offsetY);
        p.save();
        p.setOpacity(icon.opacity);
        const QTransform turn = iconTransform(icon, centre);
        if (icon.shadowOpacity > 0.001)
            paintShadow(p, iconOutline(icon, centre),
                        Theme::withOpacity(Theme::deepViolet, icon.shadowOpacity), m::iconShadowRadius);
        p.setTransform(turn, true);
        m_images.paintCentred(p, item, m::iconSize);
        p.restore();
    }
}

void OnboardingIntro::paintLockup(QPainter& p, const QRectF& rect, double t) {
    const IntroScene::Lockup lockup = IntroScene::lockup(t);
    if (m_lockup->isVisible() || lockup.opacity <= 0) return;
    const QRectF at = rect.translated(0, lockup.offsetY);
    p.save();
    p.setOpacity(lockup.opacity);
    const auto draw = [&](QPainter& q) {
        q.save();
        q.translate(at.topLeft());
        m_lockup->render(&q, QPoint(), QRegion(), QWidget::DrawChildren);
        q.restore();
    };
    if (lockup.blur > 0.05)
        paintBlurred(p, QStringLiteral("introLockup|%1").arg(lockup.offsetY, 0, 'f', 2), at, lockup.blur,
                     draw);
    else
        draw(p);
    p.restore();
}

void OnboardingIntro::paintCapabilities(QPainter& p, const QRectF& rect, double time) {
    const auto& lines = capabilityLines();
    const QFont font = capabilityFont();
    const QFontMetricsF metrics(font);
    qreal textWidth = 0;
    for (const auto& line : lines)
        textWidth = qMax(textWidth, metrics.horizontalAdvance(line.second));
    const qreal blockWidth = m::capabilitySymbolWidth + m::capabilitySpacing + textWidth;
    const qreal rowHeight = metrics.height();
    const qreal blockHeight = lines.size() * rowHeight + (lines.size() - 1) * m::capabilitySpacing;
    const qreal left = rect.center().x() - blockWidth / 2;
    qreal y = rect.center().y() - blockHeight / 2;
    QBrush symbolBrush(Theme::accentGradient);
    for (int i = 0; i < lines.size(); ++i, y += rowHeight + m::capabilitySpacing) {
        const IntroScene::Capability c = IntroScene::capability(time, i);
        if (c.opacity <= 0) continue;
        p.save();
        p.setOpacity(c.opacity);
        p.translate(left + c.offsetX, y);
        Symbols::paint(p, {m::capabilitySymbolWidth / 2, rowHeight / 2}, lines[i].first,
                       m::capabilityTextSize, QFont::DemiBold, symbolBrush);
        p.setFont(font);
        p.setPen(Theme::withOpacity(Qt::white, m::capabilityTextOpacity));
        p.drawText(QRectF(m::capabilitySymbolWidth + m::capabilitySpacing, 0, textWidth + 1, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, lines[i].second);
        p.restore();
    }
}
