#pragma once

#include "look/BrandBackdrop.h"
#include "look/SpringAnimation.h"
#include "look/Theme.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>

namespace widget_testing {

// Ends every spring of `widget` and its children at its target, as if the animations had run out.
inline void settle(QWidget& widget) {
    for (SpringAnimation* a : widget.findChildren<SpringAnimation*>())
        a->finish();
}

inline void enter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&widget, &event);
}

inline void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// The widget drawn at `dpr` over `background` (transparent by default).
inline QImage render(QWidget& widget, qreal dpr = 1, QColor background = Qt::transparent) {
    widget.ensurePolished();
    if (widget.size().isEmpty()) widget.resize(widget.sizeHint());
    QImage image((QSizeF(widget.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Where looked-at images go: <build>/shots. The test programs lie in <build>/tests when the environment
// does not name the build folder.
inline QString shotsFolder() {
    const QByteArray build = qgetenv("QUORVANE_BUILD_DIR");
    const QString root =
        build.isEmpty() ? QCoreApplication::applicationDirPath() + "/.." : QString::fromLocal8Bit(build);
    const QString folder = QDir::cleanPath(root + "/shots");
    QDir().mkpath(folder);
    return folder;
}

// Mean alpha (0..1) of the image's pixels inside `rect` (device pixels).
inline double meanAlpha(const QImage& image, const QRect& rect) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++count)
            sum += qAlpha(img.pixel(x, y)) / 255.0;
    return count ? sum / count : 0;
}

} // namespace widget_testing

namespace widget_testing {

inline void press(QWidget& widget) {
    const QPointF at = QRectF(widget.rect()).center();
    QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void release(QWidget& widget) {
    const QPointF at = QRectF(widget.rect()).center();
    QMouseEvent event(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A left click at `at`, or at the centre.
inline void click(QWidget* widget, std::optional<QPointF> at = std::nullopt) {
    const QPointF p = at.value_or(QRectF(widget->rect()).center());
    QMouseEvent press(QEvent::MouseButtonPress, p, widget->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, widget->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// `view` filling a dark sheet of `size` over the brand backdrop, as its window shows it, settled and drawn
// at twice the scale; `shown` runs once the sheet is on screen. The view is given back unparented.
inline QImage renderOnBackdrop(QWidget& view, QSize size, const std::function<void()>& shown = {}) {
    QWidget sheet;
    sheet.setPalette(Theme::darkPalette());
    sheet.resize(size);
    auto* backdrop = new BrandBackdrop(&sheet);
    backdrop->setGeometry(sheet.rect());
    view.setParent(&sheet);
    view.setGeometry(sheet.rect());
    sheet.show();
    if (shown) shown();
    // The scroll bars show or hide in a queued call once the ranges are known.
    QCoreApplication::processEvents();
    settle(sheet);
    const QImage image = render(sheet, 2);
    view.setParent(nullptr);
    return image;
}

} // namespace widget_testing
