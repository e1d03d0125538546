#pragma once

#include "engine/DockTweaks.h"
#include "look/SpringAnimation.h"
#include "look/SymbolBounce.h"

#include <QWidget>
#include <functional>

class QLabel;
class QuietButton;
class SegmentedPicker;
class SwerlController;
class ToggleSwitch;
class TweakRowSlider;

namespace Metrics::tweakRow {
inline constexpr int choiceFrame = 330;
inline constexpr int sliderWidth = 286;
inline constexpr int sliderMinimumWidth = 120; // what the slider keeps in a narrow window
inline constexpr int textsWidthAsked = 160;    // at the editor's first size, what a choice row's texts get
inline constexpr int textsLeastWidth = 130;    // and at its least size
inline constexpr int sliderLabelWidth = 36;
inline constexpr int sliderSpacing = 8;
inline constexpr int resetFrame = 104;
// The slider's position before the row reads the stored value.
inline constexpr double initialSlider = 48;
} // namespace Metrics::tweakRow

// One hidden Dock preference on the tricks screen: symbol, title, explanation, its control and, while
// the Dock's domain holds a value for the key, "Restablecer". It keeps no preference value: sync() reads
// them from the domain. A change goes to `apply` with the write that makes it, which the caller runs
// through the switch controller; neither the tweak (from DockTweak::all()), the Dock's domain nor the
// controller is owned.
class TweakRow : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(std::function<bool()> write, const QString& title)>;

    TweakRow(const DockTweak& tweak, platform::PreferencesDomain& dock, SwerlController& swerler, Apply apply,
             QWidget* parent = nullptr);

    const DockTweak& tweak() const { return m_tweak; }
    // Reads the control's state, the override and autohide from the domain, and the controller's busy
    // flag, and shows them; the dimming and "Restablecer" change with the page spring.
    void sync();
    // After a change came back from the controller: sync(), and the slider back to the stored value unless
    // the user holds it. The row stays in place, with its hover and its scroll position.
    void refresh();

    double slider() const { return m_slider; }
    bool isDimmed() const { return m_dimmed; }
    qreal opacity() const;
    QString secondLine() const;

    // The parts, for tests; null where the row's kind has none.
    ToggleSwitch* toggle() const { return m_toggle; }
    SegmentedPicker* picker() const { return m_picker; }
    TweakRowSlider* sliderControl() const { return m_sliderControl; }
    QLabel* sliderLabel() const { return m_sliderLabel; }
    QuietButton* resetButton() const { return m_reset; }
    // Whether the domain holds a value for the key; the button fades in and out after it.
    bool showsReset() const { return m_hasOverride; }
    qreal resetOpacity() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* makeControl();
    // The explanation in the secondary style of the row's palette, kept when the palette changes.
    void applyTextStyles();
    void setSlider(double value);
    void sliderEdited();
    QRectF symbolTileRect() const;
    void showFade();
    void showResetFade();

    const DockTweak& m_tweak;
    platform::PreferencesDomain& m_dock;
    SwerlController& m_swerler;
    Apply m_apply;
    double m_slider = Metrics::tweakRow::initialSlider;
    bool m_hover = false;
    bool m_dimmed = false;
    bool m_settingSlider = false;
    bool m_hasOverride = false;
    SymbolBounce m_bounce;
    // The row's opacity (dimmed or not) and the opacity of "Restablecer", both with the page spring.
    SpringAnimation m_fade;
    SpringAnimation m_resetFade;

    QWidget* m_symbolSpace = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    ToggleSwitch* m_toggle = nullptr;
    SegmentedPicker* m_picker = nullptr;
    TweakRowSlider* m_sliderControl = nullptr;
    QLabel* m_sliderLabel = nullptr;
    QuietButton* m_reset = nullptr;
};
