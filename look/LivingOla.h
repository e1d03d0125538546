#pragma once

#include "look/Metrics.h"
#include "look/Theme.h"

#include "platform/AnimationDriver.h"

#include <QBrush>
#include <QList>
#include <QObject>
#include <QWidget>

// The lifts of the four tiles at `seconds` on the wall clock: once every `every` seconds a wave runs
// through the tiles, each rising and falling within half a second, each 0.12 s after the one before.
QList<qreal> olaWaveLifts(double seconds, double every);
// Seconds from `seconds` until the next wave starts.
double olaUntilNextWave(double seconds, double every);
// Whether a wave moves the tiles at `seconds`, from the instant it starts until its last tile is down.
bool olaWaveUnderWay(double seconds, double every);

// The frame clock of a living mark: while a wave moves the tiles it takes the animation driver's frames,
// at most 30 a second; between waves it asks for none until the next wave is due. Under reduced motion
// it stops, and the mark holds still at rest.
class OlaWave : public QObject, private platform::Animated {
    Q_OBJECT
public:
    explicit OlaWave(double every, QObject* parent = nullptr);

    // The lifts to draw now.
    QList<qreal> lifts() const;
    // Runs while the mark is on screen; reduced motion keeps it stopped.
    void setRunning(bool running);
    bool isRunning() const { return isTicking(); }

signals:
    void frame();

private:
    void tick(std::chrono::nanoseconds now) override;
    double wallSeconds() const;

    double m_every;
    QList<qreal> m_shown; // the lifts of the last frame
    std::chrono::nanoseconds m_nextFrame{0};
};

// The brand mark with its wave, the third tile raised, filled with `style`.
class LivingOla : public QWidget {
    Q_OBJECT
public:
    explicit LivingOla(QWidget* parent = nullptr, QBrush style = Theme::brandGradient,
                       double every = Metrics::ola::wavePeriod);

    QSize sizeHint() const override;
    const OlaWave& wave() const { return m_wave; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QBrush m_style;
    OlaWave m_wave;
};
