#pragma once

#include <QImage>
#include <QString>

// A made-up application icon for the demo Mac: a rounded square in two colours taken from the bundle
// identifier, with the name's initial. Needs a QGuiApplication (for the font).
QImage drawAppIcon(const QString& name, const QString& bundleID, int size = 256);
