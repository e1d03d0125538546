#pragma once

#include "engine/DockItem.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class ScreenServices;
class DefaultGlyph;
class DragState;
class ProblemLine;
class QLabel;
class QuietButton;
class SimulatedDock;
class SwerlButton;

namespace Metrics::defaultDockView {
inline constexpr int inset = 28;
inline constexpr int spacing = 18;
inline constexpr int headerSpacing = 14;
inline constexpr int headingSpacing = 4;
inline constexpr int explanationSpacing = 8;
inline constexpr qreal glyphSize = 54;
inline constexpr qreal titleSize = 26;
inline constexpr qreal statusSize = 13;
inline constexpr qreal explanationSize = 13;
} // namespace Metrics::defaultDockView

// The Default screen: whether the Dock shows the Default, when it was saved and with how many apps, a
// read-only simulated Dock of its items, what the Default is for, and two actions: back to the Default
// (through the switch controller) and capturing the current Dock as the new Default (through the store).
// It keeps only the preview's copy of the items. The services are not owned and outlive it.
class DefaultDockView : public QWidget {
    Q_OBJECT
public:
    explicit DefaultDockView(ScreenServices& services, QWidget* parent = nullptr);
    ~DefaultDockView() override;

    static inline const QString title = QStringLiteral("Default");
    static inline const QString captureTitle = QStringLiteral("Capturar mi Dock actual como Default");
    static inline const QString captureHelp = QStringLiteral("Vuelve al Default para capturarlo");
    static inline const QString captureBusyHelp =
        QStringLiteral("Espera a que el Dock termine de cambiar para capturarlo");
    static inline const QString captureProblem =
        QStringLiteral("No se pudo leer tu Dock, así que el Default guardado sigue como estaba.");

    // "Todavía no se ha guardado." without a date, else "Guardado el <date> · <apps> apps"; spacers do
    // not count.
    static QString statusLine(const std::optional<QDateTime>& capturedAt, const QList<DockItem>& items);
    // The date as the status line shows it, "5 ene 2025, 14:03" in local time. Every other text of the
    // screen is Spanish, so the date is too, whatever locale the process runs under.
    static QString formatCaptureDate(const QDateTime& at);

    // The parts, for tests.
    DefaultGlyph* glyph() const { return m_glyph; }
    QLabel* statusLabel() const { return m_status; }
    SwerlButton* returnButton() const;
    QuietButton* captureButton() const { return m_capture; }
    // Shown after a capture that could not read the Dock, until the next capture.
    ProblemLine* captureProblemLine() const { return m_captureProblem; }
    SimulatedDock* preview() const { return m_preview; }
    const QList<DockItem>& previewItems() const { return m_previewItems; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isDefault() const;
    void capture();
    void returnToDefault();
    void reloadPreview();
    void updateState();
    void applyTextStyles();

    ScreenServices& m_services;
    DragState* m_drag;
    QList<DockItem> m_previewItems;
    DefaultGlyph* m_glyph = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_status = nullptr;
    // Two buttons in place of one whose label and symbol change: the style is fixed at construction.
    SwerlButton* m_active = nullptr;
    SwerlButton* m_return = nullptr;
    QWidget* m_previewRegion = nullptr;
    SimulatedDock* m_preview = nullptr;
    QList<QLabel*> m_explanations;
    QuietButton* m_capture = nullptr;
    ProblemLine* m_captureProblem = nullptr;
};
