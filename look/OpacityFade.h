#pragma once

class QWidget;

// Draws `widget` and its children at `opacity` (limited to 0 … 1) through an opacity effect. Once the
// fade is `settled` at full opacity the effect goes, so a widget at rest paints without its extra pass.
void showAtOpacity(QWidget& widget, double opacity, bool settled = false);
// The opacity the widget is drawn at: its effect's, or 1 without one.
double shownOpacity(const QWidget& widget);
