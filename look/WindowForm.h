#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>

class QDrag;

namespace platform {
class Desktop;
}

namespace Metrics::windowForm {
// On a desktop that cannot blend, a pixel at least this opaque is kept and laid on the backdrop; a
// fainter one is cut away, so soft shadows and glows go rather than show as dark or light boxes.
inline constexpr int keptAlpha = 128;
// A drag image keeps fainter pixels: its rows' glass and their text's soft edges read better laid on the
// backdrop than cut.
inline constexpr int dragKeptAlpha = 24;
} // namespace Metrics::windowForm

// Whether the desktop blends see-through windows over what lies beneath them now: true unless `desktop`
// says no compositing manager runs (none: the program runs on no X desktop, which is taken to blend).
bool desktopBlends(const platform::Desktop* desktop);

// `drawn` as it must be shown where nothing blends: each pixel either fully transparent (fainter than
// `kept`) or fully opaque, laid on `backdrop`. Keeps the device pixel ratio.
QImage opaqueForm(const QImage& drawn, const QColor& backdrop, int kept = Metrics::windowForm::keptAlpha);
// The pixels opaqueForm() keeps, in `drawn`'s device-independent coordinates.
QRegion keptRegion(const QImage& drawn, int kept = Metrics::windowForm::keptAlpha);
// Gives `drag` its image as the desktop can show it: unchanged where it blends. Where nothing blends,
// the image takes its opaque form on the windows' backdrop, and the system's drag window, which lays a
// light ground under the image and loses its shape on the way to the X server, is shaped to the image
// as soon as it shows.
void setDragImage(platform::Desktop* desktop, QDrag& drag, const QPixmap& image);

// Keeps a helper window (the menu-bar panel, the stand-in strip) out of the task list and the window
// switcher each time it shows, as the desktop allows.
void keepOutOfTaskList(platform::Desktop* desktop, QWidget& window);

// Keeps a see-through top-level window legible on every desktop. Where a compositing manager blends, the
// window stays as drawn. Where none does, the X server would show its transparent pixels black, so the
// window takes the shape of what it draws (a mask recomputed before each repaint) and lies on an opaque
// `backdrop` inside that shape. It follows the desktop when a compositor starts or stops. The window
// must have Qt::WA_TranslucentBackground (a window with an alpha channel also shows its pixels as painted
// where a plain one above another of the program's windows may not) and outlives nothing: the form is
// its child. `desktop` (none: no X desktop) outlives the form.
class WindowForm : public QObject {
    Q_OBJECT
public:
    WindowForm(QWidget& window, QColor backdrop, platform::Desktop* desktop);

    // True while the window is shaped to what it draws.
    bool isShaped() const { return m_shaped; }
    // Recomputes the shape now (the window does it itself before each repaint).
    void reshape();
    // A window that knows the outline of what it draws opaque gives it here, in its own coordinates:
    // finding it otherwise takes a second full render of the window before each repaint.
    void setShape(std::function<QRegion()> shape) { m_shape = std::move(shape); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool blends);
    QImage drawn();

    QWidget& m_window;
    QColor m_backdrop;
    platform::Desktop* m_desktop;
    std::function<QRegion()> m_shape;
    bool m_shaped = false;
    bool m_rendering = false;
};
