#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class ScreenServices;
class QLabel;
class QScrollArea;
class SwerlController;
class TweakRow;

namespace Metrics::tweaksView {
inline constexpr int inset = 28;
inline constexpr int spacing = 14;
inline constexpr int headerSpacing = 4;
inline constexpr int headerBelow = 6;
inline constexpr qreal titleSize = 26;
inline constexpr qreal subtitleSize = 13;
} // namespace Metrics::tweaksView

// The tricks screen: every hidden Dock preference as one row, in the order of DockTweak::all(). Every
// change runs through the switch controller; when it returns (run or refused) every row reads the Dock's
// domain again, so each shows what the domain holds. The services are not owned and outlive it.
class TweaksView : public QWidget {
    Q_OBJECT
public:
    explicit TweaksView(ScreenServices& services, QWidget* parent = nullptr);

    // How many changes have come back from the controller since the screen was made.
    int refresh() const { return m_refresh; }
    // The rows, in order; they live as long as the screen.
    const QList<TweakRow*>& rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scroll; }

    static inline const QString title = QStringLiteral("Trucos del Dock");
    static inline const QString subtitle =
        QStringLiteral("Ajustes escondidos de macOS. Cada cambio reinicia el Dock un instante; "
                       "«Restablecer» lo deja como venía de fábrica.");

signals:
    void refreshChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void applyTextStyles();
    void apply(std::function<bool()> write, const QString& title);
    static QCoro::Task<> runChange(QPointer<TweaksView> view, SwerlController* swerler,
                                   std::function<bool()> write, QString title);
    void changeReturned();

    ScreenServices& m_services;
    QScrollArea* m_scroll;
    QList<TweakRow*> m_rows;
    QLabel* m_subtitle = nullptr;
    int m_refresh = 0;
};
