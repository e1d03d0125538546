#pragma once

#include <QWidget>

class QLabel;

namespace Metrics::settingRow {
inline constexpr int inset = 14;
inline constexpr int spacing = 14;
inline constexpr int minimumGap = 12; // between the texts and the control
inline constexpr qreal cornerRadius = 16;
inline constexpr qreal symbolTile = 36;
inline constexpr qreal symbolTileRadius = 10;
inline constexpr qreal symbolTileOpacity = 0.06;
inline constexpr qreal symbolSize = 16;
inline constexpr qreal titleSize = 14;
inline constexpr qreal detailSize = 12;
inline constexpr int textSpacing = 2;
} // namespace Metrics::settingRow

// One card of the settings screen: a symbol tile, a title over a detail line, and a control (a switch,
// a button, or several) at the trailing end. The control becomes the row's child.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    SettingRow(QString symbol, const QString& title, const QString& detail, QWidget* control,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    QString title() const;
    QString detail() const;
    QWidget* control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextStyles();

    QString m_symbol;
    QWidget* m_symbolSpace;
    QLabel* m_title;
    QLabel* m_detail;
    QWidget* m_control;
};
