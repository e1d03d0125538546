#include "look/WindowForm.h"

#include "look/Theme.h"
#include "platform/Desktop.h"

#include <QBitmap>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace m = Metrics::windowForm;

bool desktopBlends(const platform::Desktop* desktop) {
    return !desktop || desktop->compositing();
}

QImage opaqueForm(const QImage& drawn, const QColor& backdrop, int kept) {
    QImage source = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage form(source.size(), QImage::Format_ARGB32_Premultiplied);
    form.setDevicePixelRatio(drawn.devicePixelRatio());
    form.fill(Qt::transparent);
    const QRgb ground = backdrop.rgb();
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(form.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a < kept) continue;
            // Premultiplied: the source's colour plus what of the ground shows through it.
            const int rest = 255 - a;
            out[x] =
                qRgb(qRed(in[x]) + qRed(ground) * rest / 255, qGreen(in[x]) + qGreen(ground) * rest / 255,
                     qBlue(in[x]) + qBlue(ground) * rest / 255);
        }
    }
    return form;
}

namespace {

// From `x` on, the first pixel whose being kept (at least `kept` opaque) is `whether`; `width` if none
// is. The runs either way are long (a card's inside, the clear band about a glow): four pixels a step
// find their ends in a fraction of the time.
int runEnd(const QRgb* pixels, int x, int width, int kept, bool whether) {
#if defined(__SSE2__)
    const __m128i fainter = _mm_set1_epi32(kept - 1);
    for (; x + 4 <= width; x += 4) {
        const __m128i alphas =
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)), 24);
        auto keptOnes = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi32(alphas, fainter)));
        if (!whether) keptOnes = ~keptOnes & 0xffff;
        if (keptOnes) return x + std::countr_zero(keptOnes) / 4;
    }
#endif
    while (x < width && (qAlpha(pixels[x]) >= kept) != whether)
        ++x;
    return x;
}

} // namespace

QRegion keptRegion(const QImage& drawn, int kept) {
    const QImage source = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (drawn.devicePixelRatio() == 1) {
        // The runs of each line, a band of lines with the same runs made one: the region's own form, built
        // in one pass rather than through a bitmap, which took longer than the scan.
        QList<QRect> rects;
        QList<QRect> line;
        qsizetype band = 0; // where the rectangles of the band being grown start
        const int width = source.width();
        for (int y = 0; y < source.height(); ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            line.clear();
            for (int x = runEnd(pixels, 0, width, kept, true); x < width;
                 x = runEnd(pixels, x, width, kept, true)) {
                const int start = x;
                x = runEnd(pixels, x, width, kept, false);
                line.append(QRect(start, y, x - start, 1));
            }
            const bool sameRuns = !line.isEmpty() && rects.size() - band == line.size() &&
                                  rects.back().bottom() == y - 1 &&
                                  std::equal(line.begin(), line.end(), rects.begin() + band,
                                             [](const QRect& a, const QRect& b) {
                                                 return a.left() == b.left() && a.right() == b.right();
                                             });
            if (sameRuns) {
                for (qsizetype i = band; i < rects.size(); ++i)
                    rects[i].setBottom(y);
            } else if (!line.isEmpty()) {
                band = rects.size();
                rects.append(line);
            }
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        return region;
    }
    QImage shape(source.size(), QImage::Format_Mono);
    shape.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    shape.fill(0);
    // Bit by bit in the lines themselves: the window is shaped before each of its repaints, and a call
    // per pixel cost more than the repaint.
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* bits = shape.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) >= kept) bits[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    const qreal dpr = drawn.devicePixelRatio();
    if (dpr != 1)
        shape = shape.scaled(QSizeF(QSizeF(shape.size()) / dpr).toSize(), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    return QRegion(QBitmap::fromImage(shape));
}

void setDragImage(platform::Desktop* desktop, QDrag& drag, const QPixmap& image) {
    if (desktopBlends(desktop) || image.isNull()) {
        drag.setPixmap(image);
        return;
    }
    const QImage form = opaqueForm(image.toImage(), Theme::backdropBase, m::dragKeptAlpha);
    drag.setPixmap(QPixmap::fromImage(form));
    const QRegion shape = keptRegion(form);
    const QSize size = form.deviceIndependentSize().toSize();
    // The drag window shows once the drag runs, inside the drag's own event loop.
    QTimer::singleShot(0, &drag, [shape, size, desktop] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->type() == Qt::ToolTip &&
                window->flags().testFlag(Qt::WindowTransparentForInput) && window->size() == size)
                window->setMask(shape);
        if (desktop) desktop->sendQueuedRequests();
    });
}

namespace {

// Asks again at each show, before the window is mapped: a window manager drops the request when the
// window is withdrawn.
class TaskListExclusion : public QObject {
public:
    TaskListExclusion(platform::Desktop& desktop, QWidget& window) : QObject(&window), m_desktop(desktop) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow()) return false;
        window->winId();
        if (QWindow* handle = window->windowHandle()) m_desktop.keepOutOfTaskList(*handle);
        return false;
    }

private:
    platform::Desktop& m_desktop;
};

} // namespace

void keepOutOfTaskList(platform::Desktop* desktop, QWidget& window) {
    // Without a desktop to ask there is no task list to keep out of.
    if (desktop) new TaskListExclusion(*desktop, window);
}

WindowForm::WindowForm(QWidget& window, QColor backdrop, platform::Desktop* desktop)
    : QObject(&window), m_window(window), m_backdrop(std::move(backdrop)), m_desktop(desktop) {
    Q_ASSERT_X(window.isWindow() && window.testAttribute(Qt::WA_TranslucentBackground), "WindowForm",
               "a see-through top-level window takes a form");
    window.installEventFilter(this);
    if (m_desktop)
        connect(m_desktop, &platform::Desktop::compositingChanged, this,
                [this](bool compositing) { follow(compositing); });
    follow(desktopBlends(m_desktop));
}

void WindowForm::follow(bool blends) {
    m_shaped = !blends;
    if (m_shaped)
        reshape();
    else
        m_window.clearMask();
    m_window.update();
}

QImage WindowForm::drawn() {
    const qreal dpr = m_window.devicePixelRatioF();
    QImage image((QSizeF(m_window.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    m_rendering = true;
    m_window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    m_rendering = false;
    return image;
}

void WindowForm::reshape() {
    // A hidden window may be half built (a form is made in its constructor); it is shaped as it shows.
    if (!m_shaped || !m_window.isVisible() || m_window.size().isEmpty()) return;
    QRegion shape = m_shape ? m_shape() : keptRegion(drawn());
    // An empty mask would mean none at all, the whole window: one pixel nobody sees stands for nothing.
    if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1);
    if (shape == m_window.mask()) return;
    m_window.setMask(shape);
    if (m_desktop) m_desktop->sendQueuedRequests();
}

bool WindowForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || !m_shaped || m_rendering) return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::UpdateRequest:
        // Before the repaint, so what is painted next is inside the shape.
        reshape();
        break;
    case QEvent::Paint: {
        QPainter p(&m_window);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(m_window.rect(), m_backdrop);
        break;
    }
    default:
        break;
    }
    return false;
}
