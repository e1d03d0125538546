#pragma once

#include <QWidget>

class QLabel;

namespace Metrics::settingRow {
inline constexpr int minimumGap = 12; // between the texts and the control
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
