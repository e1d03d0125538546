/*
 * Shows a switch in a panel over the bottom band of one screen, then fades it out. show() builds
 * the panel on first use, places it and starts the model; finish() hands the outcome to the model
 * and starts the hideLater() coroutine. The two are tied by a generation number: show() raises it,
 * and a coroutine that wakes to a different one stops without touching the panel.
 */
#include "hud/SwerlHUD.h"

#include "hud/SwerlHUDView.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace m = Metrics::hud;

std::optional<qsizetype> dockScreenIndex(const QList<ScreenFrames>& screens) {
    if (screens.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect& frame = screens[i].frame;
        const QRect& available = screens[i].available;
        // Qt's y grows downwards: the usable area ending above the frame's bottom edge leaves a band.
        const int frameBottom = frame.y() + frame.height();
        // Sums rather than QRect::bottom(), which is one less than y plus height. A 1080 high
        // screen at y 0 whose usable area ends at 1040 leaves 40, which counts only when it
        // exceeds the tolerance.
        const int availableBottom = available.y() + available.height();
        if (frameBottom > availableBottom + m::reservedBandTolerance) return i;
    }
    return 0;
}

QRect hudBand(const QRect& screenFrame) {
    return {screenFrame.x(), screenFrame.y() + screenFrame.height() - m::height, screenFrame.width(),
            m::height};
}

platform::Millis hideDelay(bool withNote) {
    return withNote ? m::hideDelayWithNote : m::hideDelay;
}

qreal fadeOpacity(platform::Millis elapsed) {
    // Falls in a straight line: half the duration gives 0.5. The clamp matters because the last
    // frame may wake after the end, which would otherwise give a negative opacity.
    return qBound(0.0, 1.0 - double(elapsed.count()) / double(m::fadeDuration.count()), 1.0);
}

SwerlHUD::SwerlHUD(platform::Clock& clock, platform::Desktop* desktop, QObject* parent)
    : QObject(parent), m_clock(clock), m_desktop(desktop), m_model(clock) {}

SwerlHUD::~SwerlHUD() = default;

qreal SwerlHUD::alpha() const {
    return m_view ? m_view->alpha() : 0.0;
}

QScreen* SwerlHUD::dockScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<ScreenFrames> frames;
    for (const QScreen* screen : screens)
        frames.append({screen->geometry(), screen->availableGeometry()});
    const std::optional<qsizetype> index = dockScreenIndex(frames);
    return index ? screens[*index] : nullptr;
}

void SwerlHUD::createPanel() {
    // Out of the window manager's hands: a managed window would get a frame that takes the band's clicks,
    // and a task-list button at each switch.
    m_panel = std::make_unique<QWidget>(nullptr,
                                        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                            Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    // Without a compositor the band would show black around the card.
    m_form = new WindowForm(*m_panel, Theme::backdropBase, m_desktop);
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel->setFocusPolicy(Qt::NoFocus);
    // This size stands when no screen is reported, as show() then sets no geometry.
    m_panel->resize(m_model.size());
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SwerlHUDView(m_model, m_panel.get());
    layout->addWidget(m_view);
    m_form->setShape([view = m_view] { return view->keptShape(); });
}

void SwerlHUD::show(const QString& title, const QString& symbol, const QList<QColor>& tint) {
    QUORVANE_ASSERT_MAIN_THREAD();
    ++m_generation;
    if (!m_panel) createPanel();
    if (const QScreen* screen = dockScreen()) {
        const QRect band = hudBand(screen->geometry());
        m_model.setSize(band.size());
        m_panel->setGeometry(band);
    }
    m_model.begin(title, symbol, tint);
    // A show that interrupts a fade finds the view partly transparent.
    m_view->setAlpha(1.0);
    m_panel->show();
    m_panel->raise();
}

void SwerlHUD::finish(bool ok, const QString& note) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const bool withNote = !note.isEmpty();
    m_model.end(ok, withNote ? std::optional<QString>(note) : std::nullopt);
    m_hideTask.emplace(hideLater(QPointer<SwerlHUD>(this), m_generation, withNote));
}

QCoro::Task<> SwerlHUD::hideLater(QPointer<SwerlHUD> hud, quint64 generation, bool withNote) {
    // Taken before the first wait, while the display still exists; the clock outlives it, but hud
    // may be null after a wait.
    platform::Clock& clock = hud->m_clock;
    // The waits go with the display, so a hide still pending when the program quits leaves nothing asleep.
    if (!co_await clock.sleepWith(hideDelay(withNote), *hud)) co_return;
    auto cancelled = [&] { return !hud || hud->m_generation != generation || !hud->m_panel; };
    if (cancelled()) co_return;

    const auto fadeStart = clock.now();
    for (;;) {
        // Measured from the clock and not by counting frames, so late wake-ups do not stretch the
        // fade.
        const auto elapsed = std::chrono::duration_cast<platform::Millis>(clock.now() - fadeStart);
        hud->m_view->setAlpha(fadeOpacity(elapsed));
        if (elapsed >= m::fadeDuration) break;
        // The remaining time is above zero here, and taking the shorter wait ends the last one
        // with the fade: with 5 ms left and a longer frame, it waits 5 ms.
        if (!co_await clock.sleepWith(std::min(m::fadeFrame, m::fadeDuration - elapsed), *hud)) co_return;
        if (cancelled()) co_return;
    }
    hud->m_panel->hide();
    hud->m_model.setPhase(SwerlHUDModel::Phase::idle);
}
