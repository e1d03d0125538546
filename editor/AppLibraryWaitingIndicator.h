#pragma once

#include "platform/Timeline.h"

#include <QString>
#include <QWidget>

// A spinner and its label, while the first scan of the catalogue runs.
class AppLibraryWaitingIndicator : public QWidget {
public:
    explicit AppLibraryWaitingIndicator(QWidget* parent);
    static QString text() { return QStringLiteral("Buscando tus apps…"); }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    platform::Timeline m_turn;
};
