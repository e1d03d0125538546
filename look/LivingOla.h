#pragma once

#include "look/Metrics.h"
#include "look/Theme.h"

#include <QBrush>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>

// The lifts of the four tiles at `seconds` on the wall clock: once every `every` seconds a wave runs
// through the tiles, each rising and falling within half a second, each 0.12 s after the one before.
QList<qreal> olaWaveLifts(double seconds, double every);

// The frame clock of a living mark: its timer runs at most 30 times a second, but a frame is emitted
// only while a wave moves the tiles, never between waves, and the timer stops under reduced motion, when
// the mark holds still at rest.
class OlaWave : public QObject {
    Q_OBJECT
public:
    explicit OlaWave(double every, QObject* parent = nullptr);

    // The lifts to draw now.
    QList<qreal> lifts() const;
    // Runs while the mark is on screen; reduced motion keeps it stopped.
    void setRunning(bool running);
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void frame();

private:
    void tick();

    double m_every;
    QTimer m_timer;
    QList<qreal> m_shown; // the lifts of the last frame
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
